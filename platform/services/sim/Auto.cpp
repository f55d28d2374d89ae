#include "Auto.h"

#include <QByteArray>
#include <QHash>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "services/app_common.h"
#include "services/app_sound.h"
#include "simsvc/SimCore.h"

namespace simsvc {
namespace core {

namespace {

// ---- Sound -------------------------------------------------------------------
// Parameter id of app_sound_set_param_value() -> the getter that reports it
// and the response code of the confirmation.
struct SoundParam
{
    const char* getter;
    int response;
};

const QHash<int, SoundParam>& soundParams()
{
    static const QHash<int, SoundParam>* table = new QHash<int, SoundParam>{
        {SND_PARAM_EQ, {"app_sound_get_eq", SND_RESP_EQ}},
        {SND_PARAM_BALANCE, {"app_sound_get_balance", SND_RESP_BALANCE}},
        {SND_PARAM_FADER, {"app_sound_get_fader", SND_RESP_FADER}},
        {SND_PARAM_BASS, {"app_sound_get_bass", SND_RESP_BASS}},
        {SND_PARAM_TREBLE, {"app_sound_get_treble", SND_RESP_TREBLE}},
        {SND_PARAM_NAVI_TTS_VOL, {"app_sound_get_navitts_vol", SND_RESP_NAVI_TTS_VOL}},
        {SND_PARAM_HFT_TALK_VOL, {"app_sound_get_hft_talk_vol", SND_RESP_HFT_TALK_VOL}},
        {SND_PARAM_ENT_VOL, {"app_sound_get_ent_vol", SND_RESP_ENT_VOL}},
        {SND_PARAM_AUTO_VOL, {"app_sound_get_autovol", SND_RESP_AUTO_VOL}},
        {SND_PARAM_MIDDLE, {"app_sound_get_middle", SND_RESP_MIDDLE}},
        {SND_PARAM_ICALL_ECALL_VOL, {"app_sound_get_icallecall_vol", SND_RESP_ICALL_ECALL_VOL}},
        {SND_PARAM_LIMIT_VOL, {"app_sound_get_limit_vol", SND_RESP_LIMIT_VOL}},
        {SND_PARAM_BTA_VOL, {"app_sound_get_bta_vol", SND_RESP_BTA_VOL}},
        {SND_PARAM_EQ_BAND_1, {"app_sound_get_eq_band_1", SND_RESP_EQ_BAND_1}},
        {SND_PARAM_EQ_BAND_2, {"app_sound_get_eq_band_2", SND_RESP_EQ_BAND_2}},
        {SND_PARAM_EQ_BAND_3, {"app_sound_get_eq_band_3", SND_RESP_EQ_BAND_3}},
        {SND_PARAM_EQ_BAND_4, {"app_sound_get_eq_band_4", SND_RESP_EQ_BAND_4}},
        {SND_PARAM_EQ_BAND_5, {"app_sound_get_eq_band_5", SND_RESP_EQ_BAND_5}},
        {SND_PARAM_CARPLAY_VR_VOL, {"app_sound_get_carplay_vr_vol", SND_RESP_CARPLAY_VR_VOL}},
        // SND_PARAM_SPEED_VOL has no getter and no confirmation.
    };
    return *table;
}

void soundAutomatic(const QString& fn, const QVariantList& args)
{
    if (fn == QLatin1String("app_sound_set_param_value") && args.size() == 2) {
        const auto it = soundParams().constFind(args.at(0).toInt());
        if (it == soundParams().constEnd())
            return;
        storeAnswer(Service::Sound, QString::fromLatin1(it->getter), args.at(1).toInt());
        post(Service::Sound, QStringLiteral("sound"), {it->response, 0});
    } else if (fn == QLatin1String("app_sound_set_beep_setting") && args.size() == 1) {
        storeAnswer(Service::Sound, QStringLiteral("app_sound_get_beep_setting"), args.at(0).toInt());
        post(Service::Sound, QStringLiteral("sound"), {int(SND_RESP_BEEP), 0});
    }
}

// ---- Common: display and time ---------------------------------------------------
// The vehicle's dimming state (levels, offsets and the position light, which
// selects day or night) is what app_common_get_dimming_setting() answers; a
// set call changes it and notifies what changed with kind 27. The backlight
// step and the HUD angle are what their getters answer.
std::mutex& displayMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

template <class T> T recordAnswer(const QString& fn, const T& preset)
{
    const QVariant answer = storedAnswer(Service::Common, fn);
    if (answer.type() != QVariant::ByteArray) {
        return preset;
    }
    const QByteArray bytes = answer.toByteArray();
    T value;
    std::memset(&value, 0, sizeof(value));
    std::memcpy(&value, bytes.constData(), std::min<size_t>(size_t(bytes.size()), sizeof(value)));
    return value;
}

template <class T> QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

const QString kDimmingQuery = QStringLiteral("app_common_get_dimming_setting");

app_comm_dimming_setting_t dimmingState()
{
    return recordAnswer(kDimmingQuery, app_comm_dimming_setting_t{7, 4, 7, 7, 7, 7, 0});
}

app_comm_dimming_mhu_callback_t dimmingNotification(const app_comm_dimming_setting_t& s)
{
    app_comm_dimming_mhu_callback_t n;
    std::memset(&n, 0, sizeof(n));
    n.dimming_vehicle_ipc_darkoff = s.dimmingVehicleDarkoff;
    n.dimming_vehicle_ipc_darkon = s.dimmingVehicleDarkon;
    n.stat_ipc_brightness_offset_darkoff = s.dimmingIpcDarkoff;
    n.stat_ipc_brightness_offset_darkon = s.dimmingIpcDarkon;
    n.stat_hud_brightness_offset_darkoff = s.dimmingHudDarkoff;
    n.stat_hud_brightness_offset_darkon = s.dimmingHudDarkon;
    n.stat_positionlight = s.dayNightStatus;
    return n;
}

// Vehicle level 16 and offset 15 leave a value unchanged.
void setDimming(const QVariantList& args)
{
    std::lock_guard<std::mutex> lock(displayMutex());
    const app_comm_dimming_setting_t old = dimmingState();
    app_comm_dimming_setting_t now = old;
    auto take = [&args](int index, int unchanged, int32_t current) {
        const int v = args.at(index).toInt();
        return v == unchanged ? current : v;
    };
    now.dimmingVehicleDarkoff = take(0, 16, old.dimmingVehicleDarkoff);
    now.dimmingVehicleDarkon = take(1, 16, old.dimmingVehicleDarkon);
    now.dimmingHudDarkoff = take(2, 15, old.dimmingHudDarkoff);
    now.dimmingHudDarkon = take(3, 15, old.dimmingHudDarkon);
    now.dimmingIpcDarkoff = take(4, 15, old.dimmingIpcDarkoff);
    now.dimmingIpcDarkon = take(5, 15, old.dimmingIpcDarkon);
    storeAnswer(Service::Common, kDimmingQuery, bytesOf(now));

    app_comm_dimming_mhu_callback_t n = dimmingNotification(now);
    n.dimmingVehicleDarkoffChange = now.dimmingVehicleDarkoff != old.dimmingVehicleDarkoff;
    n.dimmingVehicleDarkonChange = now.dimmingVehicleDarkon != old.dimmingVehicleDarkon;
    n.dimmingIpcDarkoffChange = now.dimmingIpcDarkoff != old.dimmingIpcDarkoff;
    n.dimmingIpcDarkonChange = now.dimmingIpcDarkon != old.dimmingIpcDarkon;
    n.dimmingHudDarkoffChange = now.dimmingHudDarkoff != old.dimmingHudDarkoff;
    n.dimmingHudDarkonChange = now.dimmingHudDarkon != old.dimmingHudDarkon;
    // Nothing changed, nothing to tell: a write-back of the same level ends here.
    if (n.dimmingVehicleDarkoffChange || n.dimmingVehicleDarkonChange || n.dimmingIpcDarkoffChange ||
        n.dimmingIpcDarkonChange || n.dimmingHudDarkoffChange || n.dimmingHudDarkonChange) {
        post(Service::Common, QString::number(APP_COMM_EVT_DIMMING), {bytesOf(n)});
    }
}

int backlightStep()
{
    const QVariant answer = storedAnswer(Service::Common, QStringLiteral("app_common_get_LCD_backlight"));
    return answer.isValid() ? answer.toInt() : 3;
}

void commonAutomatic(const QString& fn, const QVariantList& args)
{
    if (fn == QLatin1String("app_common_set_dimming_setting") && args.size() == 6) {
        setDimming(args);
    } else if (fn == QLatin1String("app_common_set_car_backlight_setting") && args.size() == 3) {
        const int step = args.at(2).toInt();
        storeAnswer(Service::Common, QStringLiteral("app_common_get_LCD_backlight"), step);
        post(Service::Common, QString::number(APP_COMM_EVT_MHU_SET), {step});
    } else if (fn == QLatin1String("app_common_set_car_backlight_getting")) {
        post(Service::Common, QString::number(APP_COMM_EVT_MHU_GET), {backlightStep()});
    } else if (fn == QLatin1String("app_common_hud_angle_setting") && args.size() == 3) {
        const int angle = args.at(0).toInt() & 0xff;
        storeAnswer(Service::Common, QStringLiteral("app_common_get_rcv_stat_hud_level"), angle);
        post(Service::Common, QString::number(APP_COMM_EVT_HUD_ANGLE), {angle});
    } else if (fn == QLatin1String("app_common_set_time") && args.size() == 2) {
        // The service's clock moves (it has no getter of its own) and says so.
        post(Service::Common, QString::number(APP_COMM_EVT_SYSTIME), {});
    }
}

// ---- Telematics, network manager -------------------------------------------------
// Nothing automatic yet beyond attach and registration, which always work.
void netAutomatic(const QString&, const QVariantList&) {}
void wifiAutomatic(const QString&, const QVariantList&) {}

// The process manager's automatic start lives with its state (Core.cpp).
void processAutomatic(const QString&, const QVariantList&) {}

} // namespace

void switchPositionLight(int light)
{
    app_comm_dimming_mhu_callback_t n;
    {
        std::lock_guard<std::mutex> lock(displayMutex());
        app_comm_dimming_setting_t s = dimmingState();
        const bool changed = s.dayNightStatus != light;
        s.dayNightStatus = light;
        storeAnswer(Service::Common, kDimmingQuery, bytesOf(s));
        if (!changed || !autoMode(Service::Common)) {
            return;
        }
        n = dimmingNotification(s);
        n.dayNightStatusChange = 1;
    }
    post(Service::Common, QString::number(APP_COMM_EVT_DIMMING), {bytesOf(n)});
}

void runAutomatic(Service service, const QString& fn, const QVariantList& args)
{
    switch (service) {
    case Service::Sound:
        soundAutomatic(fn, args);
        break;
    case Service::Common:
        commonAutomatic(fn, args);
        break;
    case Service::Net:
        netAutomatic(fn, args);
        break;
    case Service::Wifi:
        wifiAutomatic(fn, args);
        break;
    case Service::Process:
        processAutomatic(fn, args);
        break;
    }
}

} // namespace core
} // namespace simsvc
