/*
 * Plays the service side of sound, common and telematics calls when they run automatically.
 * runAutomatic() picks a handler by service; the handler matches the function name, in most cases
 * also the argument count, stores what the matching getter shall answer and posts the notification
 * a real service would send. Most state lives in those stored answers, read back with answerOf(),
 * while telematics settings sit in one struct under netMutex(). Dimming and remote permissions can
 * also be changed from the control side, so displayMutex() and remoteMutex() each guard a whole
 * read, change and store.
 */
#include "Auto.h"

#include <QByteArray>
#include <QHash>
#include <QVariantMap>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "services/app_common.h"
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
    // Used as the key of the stored answer, so it must be spelled exactly like the getter the
    // sound shim defines.
    const char* getter;
    // Sent as the first value of the "sound" notification, followed by 0.
    int response;
};

const QHash<int, SoundParam>& soundParams()
{
    // Allocated once and never freed, so the table stays valid for threads that still run while
    // static objects are destroyed at exit. Callers get a const reference and only look things up.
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
    // The count is tested before at() is used, since at() requires an index within the list.
    if (fn == QLatin1String("app_sound_set_param_value") && args.size() == 2) {
        const auto it = soundParams().constFind(args.at(0).toInt());
        // An id without a row, such as SND_PARAM_SPEED_VOL, stores nothing and sends nothing.
        if (it == soundParams().constEnd())
            return;
        // Setting equalizer preset 4 makes the getter report 5, since 9 - 4 = 5, and preset 5 is
        // reported as 4. Other presets and other parameters are stored as passed.
        int value = args.at(1).toInt();
        // The service numbers equalizer presets 4 and 5 the other way round
        // in its reports.
        if (args.at(0).toInt() == SND_PARAM_EQ && (value == 4 || value == 5))
            value = 9 - value;
        // Stored before the post, so a callback that reads the getter on being notified finds the
        // new value.
        storeAnswer(Service::Sound, QString::fromLatin1(it->getter), value);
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
        // With no answer set, the invalid QVariant converts to 0, so the reset counts as accepted.
        if (answerOf(Service::Common, fn).toInt() != 0)
            post(Service::Common, QStringLiteral("60"), {});
        // True for a refused and an accepted reset alike: the name is dealt with and
        // commonAutomatic() stops here.
        return true;
    }
    return false;
}

// A head unit answers who it is and how warm it runs; the panel, the console
// and tests set other values as answers.
QVariant commonSystemAnswer(const QString& fn)
{
    static const QHash<QString, QVariant>* answers = new QHash<QString, QVariant>{
        {QStringLiteral("app_common_get_software_version"), QByteArray("SIM-1.4.2")},
        {QStringLiteral("app_common_get_hardware_version"), QByteArray("HW-B2")},
        {QStringLiteral("app_common_get_korvane_product_id_number"), QByteArray("SIMHU0000000001")},
        {QStringLiteral("app_diag_get_soc_temperature"), 45.0},
        {QStringLiteral("app_common_get_mdu_temperature"), 38.5},
    };
    // An unknown name gives an invalid QVariant, which callers can tell apart from a real answer
    // of 0.
    return answers->value(fn);
}

// ---- Telematics: navigation ------------------------------------------------------
// The navigation application reported ready (state 0): the common service
// then tells the head unit that navigation may be entered (event 61).
bool netNaviAutomatic(const QString& fn, const QVariantList& args)
{
    if (fn == QLatin1String("app_net_navi_start") && args.size() == 1) {
        // The event goes to the common service although the call came in on telematics. Other
        // states send nothing but still count as handled.
        if (args.at(0).toInt() == 0)
            post(Service::Common, QStringLiteral("61"), {});
        return true;
    }
    return false;
}

// ---- Common, telematics, network manager -------------------------------------
// Nothing else automatic yet beyond attach and registration, which always work.
void commonVehicleAutomatic(const QString& fn, const QVariantList& args);
void commonDisplayAutomatic(const QString& fn, const QVariantList& args);

void commonAutomatic(const QString& fn, const QVariantList& args)
{
    if (commonSystemAutomatic(fn, args))
        return;
    // Both handlers run for each remaining call. The names they react to do not overlap, so at
    // most one of them acts; a new name must be added to just one.
    commonVehicleAutomatic(fn, args);
    commonDisplayAutomatic(fn, args);
}
// ---- Telematics ----------------------------------------------------------------
// Settings of the simulated telematics service (SimControl.h).
struct NetSettings
{
    // Sent together with totalMb in the answer to a flow query.
    double usedMb = 0.0;
    double totalMb = 0.0;
    QByteArray password; // the account password; never journaled
    // Any code other than OK makes netPasswordCheck() report that code instead of the outcome of
    // the comparison.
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

// Copies the settings under the lock, so the caller can build and post its message after the lock
// is released, from values that belong together.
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
    // The receiver gets message id, code and a map, in this order; the text is found in the map
    // under "text".
    post(Service::Net, QStringLiteral("net"), {messageId, code, netText(text)});
}

void netAutomatic(const QString& fn, const QVariantList& args)
{
    // A navigation call ends here, whether or not it led to a notification.
    if (netNaviAutomatic(fn, args)) {
        return;
    }
    if (fn == QLatin1String("app_net_flow_alert_set")) {
        postNet(APP_NET_FLOW_ALERT_SET_RESULT, APP_NET_HTTP_RETUN_OK, QStringLiteral("success"));
    } else if (fn == QLatin1String("app_net_flow_disconnect_set")) {
        postNet(APP_NET_FLOW_DISCONNECT_SET_RESULT, APP_NET_HTTP_RETUN_OK, QStringLiteral("success"));
    } else if (fn == QLatin1String("app_net_flow_query_request")) {
        const NetSettings s = netSnapshot();
        // With 512.5 MB used of 2048 the text is "512.5,x,2048". QString::number() writes six
        // significant digits by default, so 1234.567 appears as 1234.57.
        postNet(APP_NET_FLOW_QUERY_RESULT, APP_NET_HTTP_RETUN_OK,
                QStringLiteral("%1,x,%2").arg(QString::number(s.usedMb), QString::number(s.totalMb)));
    } else if (fn == QLatin1String("app_net_emergency_contact_query")) {
        postNet(APP_NET_EMERGENCY_CONTACT_RESULT, APP_NET_HTTP_RETUN_OK, netSnapshot().emergencyContact);
    } else if (fn == QLatin1String("app_net_send2car_switch_set") && args.size() == 1) {
        // Only the getter's answer changes. The reply to the setter travels through the result
        // pointer in the shim, so no notification is posted.
        storeAnswer(Service::Net, QStringLiteral("app_net_send2car_switch_get"), args.at(0).toInt());
    }
    // The password check is answered by netPasswordCheck(), which sees the password.
}

// ---- Common ----------------------------------------------------------------------
// A set call changes what its query answers and, when the value changed, sends
// the notification of its kind on the service's thread. A set that repeats the
// current value stays silent, as on the vehicle: a screen that writes back
// what it was told does not start an endless echo. Without an answer the
// service's value is unknown, so every value is a change.

bool changes(const QString& getter, int value)
{
    const QVariant current = answerOf(Service::Common, getter);
    // With 0 stored, a request for 0 is no change. With nothing stored the same request is one,
    // which is why validity is tested before toInt() turns a missing answer into 0.
    return !current.isValid() || current.toInt() != value;
}

// Rebuilds a plain C record from the bytes of a stored answer. T must be trivially copyable, as
// the bytes are copied straight over it. A missing answer gives a record of zeros, so callers that
// must tell the two apart check isValid() themselves.
template <class T> T recordFrom(const QVariant& value)
{
    T out;
    std::memset(&out, 0, sizeof(out));
    const QByteArray bytes = value.toByteArray();
    // Copies no more than either side holds: an answer of 8 bytes fills the first 8 bytes of a
    // larger record and leaves the rest zero, and surplus bytes are dropped.
    std::memcpy(&out, bytes.constData(), size_t(qMin(int(sizeof(T)), bytes.size())));
    return out;
}

template <class T> QVariant bytesOf(const T& value)
{
    // The counterpart of recordFrom(). QByteArray copies the bytes here, so a local record may go
    // out of scope once it has been posted or stored.
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

// Single-value switches: setter -> getter, notification kind and, for the
// vehicle mode notification, the mode id sent before the value (-1: none).
struct CommonSwitch
{
    const char* getter;
    // The notification kind as decimal text, which is the channel name post() is given.
    const char* event;
    // Any value from 0 up is sent ahead of the switch value. Mirror folding set to 1 posts
    // {APP_COMM_CAN_MODE_MIRROR_FOLD, 1}, while the welcome light set to 1 posts just {1}.
    int leading;
};

const QHash<QString, CommonSwitch>& commonSwitches()
{
    static const QHash<QString, CommonSwitch>* table = new QHash<QString, CommonSwitch>{
        {QStringLiteral("app_common_set_easy_entry_car_setting"),
         {"app_common_get_easy_entry_car_setting", "43", -1}},
        {QStringLiteral("app_common_set_memory_mode_setting"),
         {"app_common_get_memory_mode_setting", "44", -1}},
        {QStringLiteral("app_common_set_mirror_fold_switch"),
         {"app_common_get_mirror_fold_status", "13", APP_COMM_CAN_MODE_MIRROR_FOLD}},
        {QStringLiteral("app_common_set_daytime_light_switch"),
         {"app_common_get_daytime_light_status", "13", APP_COMM_CAN_MODE_DAYTIME_LIGHT}},
        {QStringLiteral("app_common_set_welcome_light"), {"app_common_get_welcome_light", "10", -1}},
        // The follow-me-home notification carries the change flag first.
        {QStringLiteral("app_common_set_followmehome_time"), {"app_common_get_followmehome_time", "11", 1}},
        {QStringLiteral("app_common_set_fks_sensor_switch"),
         {"app_common_get_rcv_fks_sensor_status", "26", -1}},
        {QStringLiteral("app_common_set_ambient_light_switch"),
         {"app_common_get_ambient_light_status", "42", -1}},
        {QStringLiteral("app_common_set_wireless_charging_switch"),
         {"app_common_get_wireless_charging_status", "38", -1}},
        {QStringLiteral("app_common_set_bsd_switch"), {"app_common_get_bsd_status", "14", -1}},
    };
    return *table;
}

void lockAutomatic(const QVariantList& args)
{
    const QString getter = QStringLiteral("app_common_get_lock_setting");
    const QVariant previous = answerOf(Service::Common, getter);
    // Read before the new setting is stored; afterwards the old values would be gone and no change
    // flag could be worked out.
    const auto before = recordFrom<app_comm_lock_setting_t>(previous);
    // The request, the stored setting and the notification are three different record types, so
    // values are carried over field by field and not by copying bytes.
    const auto request = recordFrom<app_comm_lock_setting_req_t>(args.value(0));
    app_comm_lock_setting_t setting;
    std::memset(&setting, 0, sizeof(setting));
    setting.lock_unlock_sts = request.lock_unlock_sts;
    setting.lock_unlock_feedback_sts = request.lock_unlock_feedback_sts;
    setting.auto_unlock_sts = request.auto_unlock_sts;
    setting.auto_relock_sts = request.auto_relock_sts;
    setting.speed_lock_sts = request.speed_lock_sts;
    // Stored even if nothing differs, so the getter has a valid answer from the first request on.
    storeAnswer(Service::Common, getter, bytesOf(setting));

    app_comm_get_lock_info_t info;
    std::memset(&info, 0, sizeof(info));
    info.lock_unlock_sts = setting.lock_unlock_sts;
    info.lock_unlock_feedback_sts = setting.lock_unlock_feedback_sts;
    info.auto_unlock_sts = setting.auto_unlock_sts;
    info.auto_relock_sts = setting.auto_relock_sts;
    info.speed_lock_sts = setting.speed_lock_sts;
    // One change flag per value that differs from what the service held.
    const bool known = previous.isValid();
    // If auto_unlock_sts goes from 1 to 0 and the rest stays, only auto_unlock_chg_flag is set.
    // Without a previous answer all five flags are set, even for values of 0 that equal the zeroed
    // record.
    info.lock_unlock_chg_flag = !known || before.lock_unlock_sts != setting.lock_unlock_sts;
    info.lock_unlock_feedback_chg_flag =
        !known || before.lock_unlock_feedback_sts != setting.lock_unlock_feedback_sts;
    info.auto_unlock_chg_flag = !known || before.auto_unlock_sts != setting.auto_unlock_sts;
    info.auto_relock_chg_flag = !known || before.auto_relock_sts != setting.auto_relock_sts;
    info.speed_lock_chg_flag = !known || before.speed_lock_sts != setting.speed_lock_sts;
    // A request that repeats all five values ends here without a notification.
    if (!(info.lock_unlock_chg_flag || info.lock_unlock_feedback_chg_flag || info.auto_unlock_chg_flag ||
          info.auto_relock_chg_flag || info.speed_lock_chg_flag))
        return;
    post(Service::Common, QStringLiteral("18"), {bytesOf(info)});
}

void remoteAutomatic(const QVariantList& args)
{
    QVariant report;
    // The report is filled only when changeRemotePermission() returns true, so it must not be
    // posted otherwise.
    if (changeRemotePermission(args.value(0).toInt(), args.value(1).toInt(), &report))
        post(Service::Common, QStringLiteral("40"), {report});
}

void commonVehicleAutomatic(const QString& fn, const QVariantList& args)
{
    const auto sw = commonSwitches().constFind(fn);
    // The table covers switches that differ only in names and numbers; settings with records or
    // several values have their own branches below.
    if (sw != commonSwitches().constEnd() && args.size() == 1) {
        const int value = args.at(0).toInt();
        const QString getter = QString::fromLatin1(sw->getter);
        // The return is what stops an echo: a screen writing back the value it was just told finds
        // it already stored.
        if (!changes(getter, value))
            return;
        storeAnswer(Service::Common, getter, value);
        // Tests for 0 and up, not for non-zero, so a mode id of 0 would still be sent in front of
        // the value.
        if (sw->leading >= 0)
            post(Service::Common, QString::fromLatin1(sw->event), {sw->leading, value});
        else
            post(Service::Common, QString::fromLatin1(sw->event), {value});
    } else if (fn == QLatin1String("app_common_set_lock_setting") && args.size() == 1) {
        lockAutomatic(args);
    } else if (fn == QLatin1String("app_common_set_seat_memory_switch") && args.size() == 2) {
        // The getter reports the pair in the opposite order to the setter: a call with beltup 1
        // and accon 0 is stored as {0, 1}. The comparison below uses the stored order too.
        const int beltup = args.at(0).toInt();
        const int accon = args.at(1).toInt();
        const QVariant current =
            answerOf(Service::Common, QStringLiteral("app_common_get_seat_memory_status"));
        if (current.isValid() && current.toList() == QVariantList{accon, beltup})
            return;
        storeAnswer(Service::Common, QStringLiteral("app_common_get_seat_memory_status"),
                    QVariantList{accon, beltup});
        // The notification says only that the seat memory changed; the new values have to be read
        // through the getter.
        app_comm_seat_memory_chg_sts_callback_t change;
        std::memset(&change, 0, sizeof(change));
        change.seat_memory_info = 1;
        post(Service::Common, QStringLiteral("41"), {bytesOf(change)});
    } else if (fn == QLatin1String("app_common_set_eba_switch") && args.size() == 1) {
        const int value = args.at(0).toInt();
        if (!changes(QStringLiteral("app_common_get_eba_status"), value))
            return;
        storeAnswer(Service::Common, QStringLiteral("app_common_get_eba_status"), value);
        app_comm_eba_fcw_chg_sts_callback_t change;
        std::memset(&change, 0, sizeof(change));
        change.eba_sts = value;
        change.eba_chg_flag = 1;
        post(Service::Common, QStringLiteral("24"), {bytesOf(change)});
    } else if (fn == QLatin1String("app_common_fcw_setting") && args.size() == 2) {
        app_comm_eba_fcw_chg_sts_callback_t change;
        std::memset(&change, 0, sizeof(change));
        // Kind 24 covers both functions in one record, so the current EBA state is sent along with
        // its change flag left at 0. An unknown state is sent as 0.
        change.eba_sts = answerOf(Service::Common, QStringLiteral("app_common_get_eba_status")).toInt();
        change.fcw_sts = args.at(0).toInt();
        // Nothing is stored for this setting, so there is no earlier value to compare with and
        // both change flags are set on each call.
        change.fcw_chg_flag = 1;
        change.fcw_adjust_sts = args.at(1).toInt();
        change.fcw_adjust_chg_flag = 1;
        post(Service::Common, QStringLiteral("24"), {bytesOf(change)});
    } else if (fn == QLatin1String("app_common_set_remote_setting") && args.size() == 2) {
        remoteAutomatic(args);
    } else if (fn == QLatin1String("app_common_req_common_reset")) {
        post(Service::Common, QStringLiteral("22"), {0}); // the audio reset succeeded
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

// Reads a record that has a meaningful starting state. Unlike recordFrom(), a missing answer gives
// the preset and not zeros.
template <class T> T recordAnswer(const QString& fn, const T& preset)
{
    const QVariant answer = answerOf(Service::Common, fn);
    // Only a byte array can hold a record; an answer of another type, such as a number, is treated
    // like a missing one.
    if (answer.type() != QVariant::ByteArray) {
        return preset;
    }
    const QByteArray bytes = answer.toByteArray();
    T value;
    // Zeroed first because the answer may be shorter than the record; fields beyond its end then
    // read 0, not the preset.
    std::memset(&value, 0, sizeof(value));
    std::memcpy(&value, bytes.constData(), std::min<size_t>(size_t(bytes.size()), sizeof(value)));
    return value;
}

// Reads and writes of the dimming state share this key; with two spellings a set call would not be
// seen by the next read.
const QString kDimmingQuery = QStringLiteral("app_common_get_dimming_setting");

app_comm_dimming_setting_t dimmingState()
{
    // The state until something has been stored. The first store writes the complete record, so
    // from then on the preset is no longer used.
    return recordAnswer(kDimmingQuery, app_comm_dimming_setting_t{7, 4, 7, 7, 7, 7, 0});
}

app_comm_dimming_mhu_callback_t dimmingNotification(const app_comm_dimming_setting_t& s)
{
    app_comm_dimming_mhu_callback_t n;
    // Clears the change flags along with the values. This function sets none of them, so each
    // caller marks what it changed.
    std::memset(&n, 0, sizeof(n));
    n.dimming_vehicle_ipc_darkoff = s.dimmingVehicleDarkoff;
    n.dimming_vehicle_ipc_darkon = s.dimmingVehicleDarkon;
    n.stat_ipc_brightness_offset_darkoff = s.dimmingIpcDarkoff;
    n.stat_ipc_brightness_offset_darkon = s.dimmingIpcDarkon;
    n.stat_hud_brightness_offset_darkoff = s.dimmingHudDarkoff;
    n.stat_hud_brightness_offset_darkon = s.dimmingHudDarkon;
    // The position light is always reported, but whether it changed is for switchPositionLight()
    // to say.
    n.stat_positionlight = s.dayNightStatus;
    return n;
}

// Stores `now` as the dimming state and gives the notification of the change
// from `old`, the change flag set for each value that differs; returns
// whether any did. Called with displayMutex() held.
bool storeDimming(const app_comm_dimming_setting_t& old, const app_comm_dimming_setting_t& now,
                  app_comm_dimming_mhu_callback_t* n)
{
    storeAnswer(Service::Common, kDimmingQuery, bytesOf(now));
    *n = dimmingNotification(now);
    // Vehicle, IPC and HUD values are compared one by one. The position light is left out, as
    // neither caller of this function alters it.
    n->dimmingVehicleDarkoffChange = now.dimmingVehicleDarkoff != old.dimmingVehicleDarkoff;
    n->dimmingVehicleDarkonChange = now.dimmingVehicleDarkon != old.dimmingVehicleDarkon;
    n->dimmingIpcDarkoffChange = now.dimmingIpcDarkoff != old.dimmingIpcDarkoff;
    n->dimmingIpcDarkonChange = now.dimmingIpcDarkon != old.dimmingIpcDarkon;
    n->dimmingHudDarkoffChange = now.dimmingHudDarkoff != old.dimmingHudDarkoff;
    n->dimmingHudDarkonChange = now.dimmingHudDarkon != old.dimmingHudDarkon;
    return n->dimmingVehicleDarkoffChange || n->dimmingVehicleDarkonChange || n->dimmingIpcDarkoffChange ||
           n->dimmingIpcDarkonChange || n->dimmingHudDarkoffChange || n->dimmingHudDarkonChange;
}

// Vehicle level 16 and offset 15 leave a value unchanged.
void setDimming(const QVariantList& args)
{
    // Held from reading the old state to storing the new one. Without it, a change made at the
    // same moment by switchPositionLight() or changeVehicleDimming() could be overwritten.
    std::lock_guard<std::mutex> lock(displayMutex());
    const app_comm_dimming_setting_t old = dimmingState();
    app_comm_dimming_setting_t now = old;
    // Picks the argument or the current value. With a current vehicle level of 7, argument 9 gives
    // 9 and argument 16 gives 7. The marker differs by kind, so 15 is an ordinary vehicle level.
    auto take = [&args](int index, int unchanged, int32_t current) {
        const int v = args.at(index).toInt();
        return v == unchanged ? current : v;
    };
    now.dimmingVehicleDarkoff = take(0, 16, old.dimmingVehicleDarkoff);
    now.dimmingVehicleDarkon = take(1, 16, old.dimmingVehicleDarkon);
    // The arguments arrive as vehicle, HUD, IPC. changeVehicleDimming() takes its levels as
    // vehicle, IPC, HUD, so the indexes cannot be carried over from one to the other.
    now.dimmingHudDarkoff = take(2, 15, old.dimmingHudDarkoff);
    now.dimmingHudDarkon = take(3, 15, old.dimmingHudDarkon);
    now.dimmingIpcDarkoff = take(4, 15, old.dimmingIpcDarkoff);
    now.dimmingIpcDarkon = take(5, 15, old.dimmingIpcDarkon);
    // Nothing changed, nothing to tell: a write-back of the same level ends here.
    app_comm_dimming_mhu_callback_t n;
    if (storeDimming(old, now, &n)) {
        post(Service::Common, QString::number(APP_COMM_EVT_DIMMING), {bytesOf(n)});
    }
}

int backlightStep()
{
    const QVariant answer = answerOf(Service::Common, QStringLiteral("app_common_get_LCD_backlight"));
    // Step 3 stands in until a step has been set.
    return answer.isValid() ? answer.toInt() : 3;
}

void commonDisplayAutomatic(const QString& fn, const QVariantList& args)
{
    if (fn == QLatin1String("app_common_set_dimming_setting") && args.size() == 6) {
        setDimming(args);
    } else if (fn == QLatin1String("app_common_set_car_backlight_setting") && args.size() == 3) {
        // Only the third argument is used. The step is confirmed on each call, including one that
        // repeats the current step.
        const int step = args.at(2).toInt();
        storeAnswer(Service::Common, QStringLiteral("app_common_get_LCD_backlight"), step);
        post(Service::Common, QString::number(APP_COMM_EVT_MHU_SET), {step});
    } else if (fn == QLatin1String("app_common_set_car_backlight_getting")) {
        // The answer to this request is a notification with the current step, not a return value.
        post(Service::Common, QString::number(APP_COMM_EVT_MHU_GET), {backlightStep()});
    } else if (fn == QLatin1String("app_common_hud_angle_setting") && args.size() == 3) {
        // Keeps the low 8 bits: 300 becomes 44 and -1 becomes 255. The getter and the notification
        // both carry the reduced value.
        const int angle = args.at(0).toInt() & 0xff;
        storeAnswer(Service::Common, QStringLiteral("app_common_get_rcv_stat_hud_level"), angle);
        post(Service::Common, QString::number(APP_COMM_EVT_HUD_ANGLE), {angle});
    } else if (fn == QLatin1String("app_common_set_time") && args.size() == 2) {
        // The service's clock moves (it has no getter of its own) and says so.
        post(Service::Common, QString::number(APP_COMM_EVT_SYSTIME), {});
    }
}

// Empty because the functions in zel_net.cpp call the simulated network manager themselves after
// call(); they hold the output pointers and the real password, which are not in this argument
// list.
void wifiAutomatic(const QString&, const QVariantList&) {}

// The process manager's automatic start lives with its state (Core.cpp).
void processAutomatic(const QString&, const QVariantList&) {}

} // namespace

// Switches between day and night from the control side. The new state is stored in any case, but
// the notification goes out only if the light changed and the common service runs automatically.
void switchPositionLight(int light)
{
    app_comm_dimming_mhu_callback_t n;
    {
        std::lock_guard<std::mutex> lock(displayMutex());
        app_comm_dimming_setting_t s = dimmingState();
        const bool changed = s.dayNightStatus != light;
        // Changes one field of the full record, so the levels and offsets set earlier are kept.
        s.dayNightStatus = light;
        storeAnswer(Service::Common, kDimmingQuery, bytesOf(s));
        if (!changed || !autoMode(Service::Common)) {
            return;
        }
        n = dimmingNotification(s);
        // The only change flag set here, because the levels are the ones already known to the
        // receiver.
        n.dayNightStatusChange = 1;
    }
    // Posted after the block has released displayMutex(); the notification was completed under the
    // lock and is a local copy.
    post(Service::Common, QString::number(APP_COMM_EVT_DIMMING), {bytesOf(n)});
}

// The permissions change from both sides at once (the vehicle's through the
// control API, the plug-in's set calls on its threads): each change reads,
// changes and stores the 14 states under this lock, so none is lost. Taken
// before the core's lock, never while it is held.
namespace {
std::mutex& remoteMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}
} // namespace

bool changeRemotePermission(int item, int value, QVariant* report)
{
    // The item is used as an array index below, so anything outside 0 to APP_COMM_REMOTE_POS_COUNT
    // - 1 is refused, and *report stays untouched.
    if (item < 0 || item >= APP_COMM_REMOTE_POS_COUNT)
        return false;
    std::lock_guard<std::mutex> lock(remoteMutex());
    const QString getter = QStringLiteral("app_common_get_remote_setting_sts");
    const QVariant previous = answerOf(Service::Common, getter);
    auto states = recordFrom<app_comm_remote_setting_sts_info_t>(previous);
    // A repeated value is no change, but only if an answer exists. With none stored, setting an
    // item to 0 is still stored and reported, although the zeroed record already holds 0.
    if (previous.isValid() && states.sts[item] == value)
        return false;
    states.sts[item] = value;
    storeAnswer(Service::Common, getter, bytesOf(states));

    app_comm_remote_setting_info_t payload;
    // The notification carries all states, not just the changed one, each narrowed to 8 bits: a
    // state of 256 would be sent as 0 while the stored record keeps 256.
    for (int i = 0; i < APP_COMM_REMOTE_POS_COUNT; ++i)
        payload.sts[i] = uint8_t(states.sts[i]);
    *report = bytesOf(payload);
    return true;
}

// Sets all six levels at once, in the order vehicle, IPC, HUD, each as darkoff then darkon. The
// caller must supply six values, since an array parameter is only a pointer. There is no marker
// for "unchanged" here: 16 is stored as 16.
bool changeVehicleDimming(const int levels[6], QVariant* report)
{
    std::lock_guard<std::mutex> lock(displayMutex());
    const app_comm_dimming_setting_t old = dimmingState();
    app_comm_dimming_setting_t now = old;
    now.dimmingVehicleDarkoff = levels[0];
    now.dimmingVehicleDarkon = levels[1];
    now.dimmingIpcDarkoff = levels[2];
    now.dimmingIpcDarkon = levels[3];
    now.dimmingHudDarkoff = levels[4];
    now.dimmingHudDarkon = levels[5];
    app_comm_dimming_mhu_callback_t n;
    // *report is filled whether or not anything changed, so the return value has to decide if it
    // is worth sending.
    const bool changed = storeDimming(old, now, &n);
    *report = bytesOf(n);
    return changed;
}

QList<int> remotePermissionStates()
{
    // Without a stored answer the record is all zeros, so the list still has one entry per
    // permission, each 0.
    const auto states = recordFrom<app_comm_remote_setting_sts_info_t>(
        answerOf(Service::Common, QStringLiteral("app_common_get_remote_setting_sts")));
    QList<int> out;
    for (int i = 0; i < APP_COMM_REMOTE_POS_COUNT; ++i)
        out << int(states.sts[i]);
    return out;
}

// Gives the levels in the order changeVehicleDimming() expects, so a caller can read the list,
// alter one entry and pass the six values back.
QList<int> vehicleDimmingLevels()
{
    std::lock_guard<std::mutex> lock(displayMutex());
    const app_comm_dimming_setting_t s = dimmingState();
    return {s.dimmingVehicleDarkoff, s.dimmingVehicleDarkon, s.dimmingIpcDarkoff,
            s.dimmingIpcDarkon,      s.dimmingHudDarkoff,    s.dimmingHudDarkon};
}

void netPasswordCheck(const char* password)
{
    // Tested here because the shim calls this function directly, not by way of runAutomatic().
    if (!autoMode(Service::Net))
        return;
    int code = APP_NET_HTTP_RETUN_OK;
    bool match = false;
    {
        // Only the comparison happens under the lock; the result is kept in two locals and posted
        // after the lock is released.
        std::lock_guard<std::mutex> lock(netMutex());
        const NetSettings& s = netSettings();
        code = s.passwordCode;
        // A null password never matches. It is tested first because QByteArray would turn it into
        // an empty array, equal to an account password that was not set.
        match = password != nullptr && s.password == QByteArray(password);
    }
    // A configured error code wins over the comparison: even the right password is then answered
    // with that code and no text.
    if (code != APP_NET_HTTP_RETUN_OK) {
        postNet(APP_NET_SECURITY_PASSWORD_CHECK_RESULT, code, QString());
        return;
    }
    // A wrong password is still answered with the OK code, so the receiver has to read the text to
    // learn the outcome.
    postNet(APP_NET_SECURITY_PASSWORD_CHECK_RESULT, code,
            match ? QStringLiteral("success") : QStringLiteral("fail"));
}

void resetAutomatic()
{
    std::lock_guard<std::mutex> lock(netMutex());
    // Replaces all telematics settings by their defaults in one step. Stored answers, which hold
    // the sound and common state, are not touched here.
    netSettings() = NetSettings();
}

QVariant automaticAnswer(Service service, const QString& fn)
{
    // Only the common service has built-in answers; for the others the invalid QVariant means
    // there is none.
    return service == Service::Common ? commonSystemAnswer(fn) : QVariant();
}

void runAutomatic(Service service, const QString& fn, const QVariantList& args)
{
    // Hands the call on without checking the mode; that is up to the caller. A function name that
    // a handler does not know has no effect.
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
    // Both amounts change under one lock, so a flow query never combines the used amount of one
    // plan with the total of another. Nothing is posted; the next query shows the new plan.
    std::lock_guard<std::mutex> lock(core::netMutex());
    core::netSettings().usedMb = usedMb;
    core::netSettings().totalMb = totalMb;
}

void setNetAccountPassword(const QString& password)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    // Kept as UTF-8 bytes because netPasswordCheck() compares it byte by byte with the C string
    // from the caller. Non-ASCII passwords match only if that string is UTF-8 as well.
    core::netSettings().password = password.toUtf8();
}

void setNetPasswordCheckCode(int responseCode)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    // Takes effect at the next check and stays until it is set again or resetAutomatic() runs.
    core::netSettings().passwordCode = responseCode;
}

void setNetEmergencyContact(const QString& text)
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    // Sent unaltered as the text of the next emergency contact answer.
    core::netSettings().emergencyContact = text;
}

NetServiceSettings netServiceSettings()
{
    std::lock_guard<std::mutex> lock(core::netMutex());
    // A reference into the shared struct, valid to read only while the lock above is held; the
    // values are therefore copied into out.
    const core::NetSettings& n = core::netSettings();
    NetServiceSettings out;
    out.usedMb = n.usedMb;
    out.totalMb = n.totalMb;
    out.passwordCheckCode = n.passwordCode;
    out.emergencyContact = n.emergencyContact;
    // The password itself does not leave this struct; the caller learns only whether one is set.
    out.accountPasswordSet = !n.password.isEmpty();
    return out;
}

} // namespace simsvc
