#include "Auto.h"

#include <QHash>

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

// ---- Common: system information ------------------------------------------------
// A factory reset that the service refuses (a non-zero result answered for
// the request) is reported with event 60; an accepted one shows as the reset
// itself, so nothing comes back.
bool commonSystemAutomatic(const QString& fn, const QVariantList&)
{
    if (fn == QLatin1String("app_common_req_restore_factory_settings")) {
        if (answerOf(Service::Common, fn).toInt() != 0)
            post(Service::Common, QStringLiteral("60"), {});
        return true;
    }
    return false;
}

// ---- Telematics: navigation ------------------------------------------------------
// The navigation application reported ready (state 0): the common service
// then tells the head unit that navigation may be entered (event 61).
bool netNaviAutomatic(const QString& fn, const QVariantList& args)
{
    if (fn == QLatin1String("app_net_navi_start") && args.size() == 1) {
        if (args.at(0).toInt() == 0)
            post(Service::Common, QStringLiteral("61"), {});
        return true;
    }
    return false;
}

// ---- Common, telematics, network manager -------------------------------------
// Nothing else automatic yet beyond attach and registration, which always work.
void commonAutomatic(const QString& fn, const QVariantList& args)
{
    if (commonSystemAutomatic(fn, args))
        return;
}
void netAutomatic(const QString& fn, const QVariantList& args)
{
    if (netNaviAutomatic(fn, args))
        return;
}
void wifiAutomatic(const QString&, const QVariantList&) {}

// The process manager's automatic start lives with its state (Core.cpp).
void processAutomatic(const QString&, const QVariantList&) {}

} // namespace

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
