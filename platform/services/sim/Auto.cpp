#include "Auto.h"

#include <QHash>
#include <QVariantMap>

#include <mutex>

#include "services/app_net.h"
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
// ---- Telematics ----------------------------------------------------------------
// Settings of the simulated telematics service (SimControl.h).
struct NetSettings
{
    double usedMb = 0.0;
    double totalMb = 0.0;
    QByteArray password; // the account password; never journaled
    int passwordCode = APP_NET_HTTP_RETUN_OK;
    QString emergencyContact;
};

std::mutex& netMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

NetSettings& netSettings() // guarded by netMutex()
{
    static NetSettings* settings = new NetSettings;
    return *settings;
}

NetSettings netSnapshot()
{
    std::lock_guard<std::mutex> lock(netMutex());
    return netSettings();
}

QVariantMap netText(const QString& text)
{
    return QVariantMap{{QStringLiteral("text"), text}};
}

void postNet(int messageId, int code, const QString& text)
{
    post(Service::Net, QStringLiteral("net"), {messageId, code, netText(text)});
}

void netAutomatic(const QString& fn, const QVariantList& args)
{
    if (netNaviAutomatic(fn, args)) {
        return;
    }
    if (fn == QLatin1String("app_net_flow_alert_set")) {
        postNet(APP_NET_FLOW_ALERT_SET_RESULT, APP_NET_HTTP_RETUN_OK, QStringLiteral("success"));
    } else if (fn == QLatin1String("app_net_flow_disconnect_set")) {
        postNet(APP_NET_FLOW_DISCONNECT_SET_RESULT, APP_NET_HTTP_RETUN_OK, QStringLiteral("success"));
    } else if (fn == QLatin1String("app_net_flow_query_request")) {
        const NetSettings s = netSnapshot();
        postNet(APP_NET_FLOW_QUERY_RESULT, APP_NET_HTTP_RETUN_OK,
                QStringLiteral("%1,x,%2").arg(QString::number(s.usedMb), QString::number(s.totalMb)));
    } else if (fn == QLatin1String("app_net_emergency_contact_query")) {
        postNet(APP_NET_EMERGENCY_CONTACT_RESULT, APP_NET_HTTP_RETUN_OK, netSnapshot().emergencyContact);
    } else if (fn == QLatin1String("app_net_send2car_switch_set") && args.size() == 1) {
        storeAnswer(Service::Net, QStringLiteral("app_net_send2car_switch_get"), args.at(0).toInt());
    }
    // The password check is answered by netPasswordCheck(), which sees the password.
}

void wifiAutomatic(const QString&, const QVariantList&) {}

// The process manager's automatic start lives with its state (Core.cpp).
void processAutomatic(const QString&, const QVariantList&) {}

} // namespace

void netPasswordCheck(const char* password)
{
    if (!autoMode(Service::Net))
        return;
    int code = APP_NET_HTTP_RETUN_OK;
    bool match = false;
    {
        std::lock_guard<std::mutex> lock(netMutex());
        const NetSettings& s = netSettings();
        code = s.passwordCode;
        match = password != nullptr && s.password == QByteArray(password);
    }
    if (code != APP_NET_HTTP_RETUN_OK) {
        postNet(APP_NET_SECURITY_PASSWORD_CHECK_RESULT, code, QString());
        return;
    }
    postNet(APP_NET_SECURITY_PASSWORD_CHECK_RESULT, code,
            match ? QStringLiteral("success") : QStringLiteral("fail"));
}

void resetAutomatic()
{
    std::lock_guard<std::mutex> lock(netMutex());
    netSettings() = NetSettings();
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

void setNetDataPlan(double usedMb, double totalMb)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    core::netSettings().usedMb = usedMb;
    core::netSettings().totalMb = totalMb;
}

void setNetAccountPassword(const QString& password)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    core::netSettings().password = password.toUtf8();
}

void setNetPasswordCheckCode(int responseCode)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    core::netSettings().passwordCode = responseCode;
}

void setNetEmergencyContact(const QString& text)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    core::netSettings().emergencyContact = text;
}

} // namespace simsvc
