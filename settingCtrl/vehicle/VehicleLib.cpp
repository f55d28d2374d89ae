// Vehicle body and comfort: the bridge side. Every option lives in the common
// service; its notifications become bridge signals that the controller
// relays as the properties' NOTIFY signals.
#include <cstring>

#include "../CommonCall.h"

#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

using commoncall::get;
using commoncall::set;

// ---- Live options -----------------------------------------------------------

int CSettingLib::getEasyentry()
{
    // The third argument is the preset that is returned while there is no service handle. Handle
    // test, error log and traces are all done in commoncall::get(), so each option differs just in
    // service function, preset and format.
    return get(m_AppCommon.load(), app_common_get_easy_entry_car_setting, 1, "getEasyentry()",
               "%s, iEasyentry = %d\n");
}

// Sends the value and returns nothing. The new state is reported by
// notifyAPPCommoneasyentryCallBack(), which makes the page read it again.
void CSettingLib::setEasyentry(int value)
{
    set(m_AppCommon.load(), app_common_set_easy_entry_car_setting, value, "setEasyentry()",
        "%s, iEasyentry = %d\n");
}

int CSettingLib::getMemorymode()
{
    // Preset 0: without a handle the option reads as 0, unlike most of its neighbours.
    return get(m_AppCommon.load(), app_common_get_memory_mode_setting, 0, "getMemorymode()",
               "%s, iMemorymode = %d\n");
}

// The change comes back through notifyAPPCommonmemorymodeCallBack().
void CSettingLib::setMemorymode(int value)
{
    set(m_AppCommon.load(), app_common_set_memory_mode_setting, value, "setMemorymode()",
        "%s, iMemorymode = %d\n");
}

int CSettingLib::getMirrorAutoFold()
{
    // Preset 1. Changes to this option are reported as a vehicle mode event, not by a callback of
    // its own.
    return get(m_AppCommon.load(), app_common_get_mirror_fold_status, 1, "getMirrorAutoFold()",
               "%s, iMirrorAutoFold = %d\n");
}

void CSettingLib::setMirrorAutoFold(int value)
{
    set(m_AppCommon.load(), app_common_set_mirror_fold_switch, value, "setMirrorAutoFold()",
        "%s, iMirrorAutoFold = %d\n");
}

int CSettingLib::getDaytimeRunning()
{
    return get(m_AppCommon.load(), app_common_get_daytime_light_status, 1, "getDaytimeRunning()",
               "%s, iDaytimeRunning = %d\n");
}

// The answer comes as a vehicle mode event, which notifyAppCommonCANCallBack() turns into event 1.
void CSettingLib::setDaytimeRunning(int value)
{
    set(m_AppCommon.load(), app_common_set_daytime_light_switch, value, "setDaytimeRunning()",
        "%s, iDaytimeRunning = %d\n");
}

int CSettingLib::getWelcomeLight()
{
    // Preset 2 for a missing handle, as for the follow-me-home time below, where the switches use
    // 0 or 1.
    return get(m_AppCommon.load(), app_common_get_welcome_light, 2, "getWelcomeLight()",
               "%s, iWelcomeLight = %d\n");
}

void CSettingLib::setWelcomeLight(int value)
{
    set(m_AppCommon.load(), app_common_set_welcome_light, value, "setWelcomeLight()",
        "%s, iWelcomeLight = %d\n");
}

int CSettingLib::getFollowMeHomeT()
{
    return get(m_AppCommon.load(), app_common_get_followmehome_time, 2, "getFollowMeHomeT()",
               "%s, iFollowMeHomeT = %d\n");
}

// The value goes to the service unchanged; notifyAppCommonFOLLOWCallBack() reports the result.
void CSettingLib::setFollowMeHomeT(int value)
{
    set(m_AppCommon.load(), app_common_set_followmehome_time, value, "setFollowMeHomeT()",
        "%s, iFollowMeHomeT = %d\n");
}

int CSettingLib::getETG()
{
    // Getter and notification both concern the fks sensor, so fksChanged is the signal that
    // belongs to this value.
    return get(m_AppCommon.load(), app_common_get_rcv_fks_sensor_status, 1, "getETG()", "%s, iETG = %d\n");
}

void CSettingLib::setETG(int value)
{
    set(m_AppCommon.load(), app_common_set_fks_sensor_switch, value, "setETG()", "%s, iETG = %d\n");
}

int CSettingLib::getAmbient()
{
    return get(m_AppCommon.load(), app_common_get_ambient_light_status, 1, "getAmbient()",
               "%s, iAmbient = %d\n");
}

// The result is reported by notifyAppCommonAmbientCallBack(), whose signal tells the receiver to
// read the value again.
void CSettingLib::setAmbient(int value)
{
    set(m_AppCommon.load(), app_common_set_ambient_light_switch, value, "setAmbient()",
        "%s, iAmbient = %d\n");
}

int CSettingLib::getWirelessCharg()
{
    // Preset 0. The controller also keeps its own copy of this switch, which does not depend on
    // the handle.
    return get(m_AppCommon.load(), app_common_get_wireless_charging_status, 0, "getWirelessCharg()",
               "%s, iWirelessChargSwitch = %d\n");
}

void CSettingLib::setWirelessCharg(int value)
{
    set(m_AppCommon.load(), app_common_set_wireless_charging_switch, value, "setWirelessCharg()",
        "%s, iWirelessChargSwitch = %d\n");
}

int CSettingLib::getSpeed()
{
    // The service writes the speed as uint16_t, which does not fit the int* of CommonGetter, so
    // this goes through servicecall::query(). The 0 is what comes back if nothing is written.
    uint16_t speed = 0;
    servicecall::query(m_AppCommon.load(), "getSpeed()", {2011, "getSpeed()", "%s, dspeed = %d\n"},
                       app_common_get_car_speed, speed);
    return speed;
}

// ---- Locks ----------------------------------------------------------------------

namespace {

// Traces of the lock wrappers: one property-form format per lock option,
// framing the query or the request at levels 2 and 4.
const char* lockFormat(int item)
{
    // The format must take a string and an int, in that order, because lockValue() and
    // setLockItem() both pass the method name and the value. An item not listed gets the
    // speed-lock format.
    switch (item) {
    case APP_COMM_LOCK_ITEM_DOOR:
        return "%s, iDoor = %d\n";
    case APP_COMM_LOCK_ITEM_FEEDBACK:
        return "%s, iHorn = %d\n";
    case APP_COMM_LOCK_ITEM_AUTO_UNLOCK:
        return "%s, iAutoUnlock = %d\n";
    case APP_COMM_LOCK_ITEM_AUTO_RELOCK:
        return "%s, iAutoRelock = %d\n";
    default:
        return "%s, iSpeedAutoLock = %d\n";
    }
}

// Picks the field that belongs to an item, so the five getters can share lockValue(). The cases
// must match those of lockFormat(), and here too the default stands for the speed lock.
int lockField(const app_comm_lock_setting_t& setting, int item)
{
    switch (item) {
    case APP_COMM_LOCK_ITEM_DOOR:
        return setting.lock_unlock_sts;
    case APP_COMM_LOCK_ITEM_FEEDBACK:
        return setting.lock_unlock_feedback_sts;
    case APP_COMM_LOCK_ITEM_AUTO_UNLOCK:
        return setting.auto_unlock_sts;
    case APP_COMM_LOCK_ITEM_AUTO_RELOCK:
        return setting.auto_relock_sts;
    default:
        return setting.speed_lock_sts;
    }
}

} // namespace

// Queries the whole lock record and returns one field of it. Nothing is kept between calls, so
// reading all five options takes five queries.
int CSettingLib::lockValue(int item, const char* where)
{
    app_comm_lock_setting_t setting;
    // Zeroed so that each field has a defined value: it is the answer without a handle and the
    // value in the first trace.
    std::memset(&setting, 0, sizeof(setting));
    app_common_handle_t handle = m_AppCommon.load();
    // Without a handle the service must not be called; the zeroed record then gives 0 for
    // whichever item was asked for.
    if (!servicecall::attached(handle, where)) {
        return lockField(setting, item);
    }
    // Traced before the query, so this line shows 0; the trace at level 4 below shows the value
    // the service filled in.
    zel_debug_log(2011, 2, lockFormat(item), where, lockField(setting, item));
    app_common_get_lock_setting(handle, &setting);
    const int value = lockField(setting, item);
    zel_debug_log(2011, 4, lockFormat(item), where, value);
    return value;
}

// The request carries all five values: the four that stay are read from the
// service just before, one query each, in record order.
void CSettingLib::setLockItem(int item, int value, const char* where)
{
    // The slots follow the order of the request's fields below: door, feedback, auto unlock, auto
    // relock, speed lock.
    int values[5] = {0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i) {
        // The loop index is compared with the item constants, so these have to run from 0 to 4 in
        // slot order. With the feedback item at 1, setHorn(3) puts 3 into values[1] and queries
        // the other four slots.
        if (i == item) {
            values[i] = value;
            continue;
        }
        // Each getter makes its own service query, so one write costs four reads. Leaving a slot
        // at 0 would ask the service to change an option that the user did not touch.
        switch (i) {
        case APP_COMM_LOCK_ITEM_DOOR:
            values[i] = getDoor();
            break;
        case APP_COMM_LOCK_ITEM_FEEDBACK:
            values[i] = getHorn();
            break;
        case APP_COMM_LOCK_ITEM_AUTO_UNLOCK:
            values[i] = getAutoUnlock();
            break;
        case APP_COMM_LOCK_ITEM_AUTO_RELOCK:
            values[i] = getAutoRelock();
            break;
        default:
            values[i] = getSpeedAutoLock();
            break;
        }
    }
    app_comm_lock_setting_req_t request;
    // Clears whatever the assignments below do not set, so no stack contents travel in the
    // request.
    std::memset(&request, 0, sizeof(request));
    // Names the option that is meant to change; the other four values go along as just read.
    request.item = item;
    request.lock_unlock_sts = values[0];
    request.lock_unlock_feedback_sts = values[1];
    request.auto_unlock_sts = values[2];
    request.auto_relock_sts = values[3];
    request.speed_lock_sts = values[4];

    // Loaded after the reads, each of which loads the handle for itself. Without a handle here
    // nothing is sent, and attached() gets the setter's name for its log.
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, where)) {
        // The trace shows the value of the changed option alone, although the request holds five.
        servicecall::traced(
            {2011, where, lockFormat(item)}, [&] { app_common_set_lock_setting(handle, request); }, value);
    }
}

// The five lock getters differ only in item and trace name. setLockItem() calls them too, so their
// traces also appear in the log during a write.
int CSettingLib::getDoor()
{
    return lockValue(APP_COMM_LOCK_ITEM_DOOR, "getDoor()");
}

// A write goes through setLockItem(), which must receive the same item as the matching getter, or
// it would read one option and change another.
void CSettingLib::setDoor(int value)
{
    setLockItem(APP_COMM_LOCK_ITEM_DOOR, value, "setDoor()");
}

// Horn is the page's name for the service's lock/unlock feedback, which
// notifyAppCommonLockCallBack() also reports as the remote-lock state.
int CSettingLib::getHorn()
{
    return lockValue(APP_COMM_LOCK_ITEM_FEEDBACK, "getHorn()");
}

void CSettingLib::setHorn(int value)
{
    setLockItem(APP_COMM_LOCK_ITEM_FEEDBACK, value, "setHorn()");
}

int CSettingLib::getAutoUnlock()
{
    return lockValue(APP_COMM_LOCK_ITEM_AUTO_UNLOCK, "getAutoUnlock()");
}

void CSettingLib::setAutoUnlock(int value)
{
    setLockItem(APP_COMM_LOCK_ITEM_AUTO_UNLOCK, value, "setAutoUnlock()");
}

int CSettingLib::getAutoRelock()
{
    return lockValue(APP_COMM_LOCK_ITEM_AUTO_RELOCK, "getAutoRelock()");
}

void CSettingLib::setAutoRelock(int value)
{
    setLockItem(APP_COMM_LOCK_ITEM_AUTO_RELOCK, value, "setAutoRelock()");
}

int CSettingLib::getSpeedAutoLock()
{
    return lockValue(APP_COMM_LOCK_ITEM_SPEED_LOCK, "getSpeedAutoLock()");
}

// Once the service reports the change with the speed-lock flag set, speedAutoLockChanged tells the
// page to read the value again.
void CSettingLib::setSpeedAutoLock(int value)
{
    setLockItem(APP_COMM_LOCK_ITEM_SPEED_LOCK, value, "setSpeedAutoLock()");
}

// ---- Seat memory -------------------------------------------------------------------

// Runs on the GUI thread for a query from QML and on the service's thread
// for a seat-memory notification; the pair travels by value.
void CSettingLib::getseatmemoryswitch()
{
    // Both start at 1, and this pair is what gets emitted when there is no handle or the service
    // writes nothing.
    int accon = 1;
    int beltup = 1;
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, "getseatmemoryswitch()")) {
        zel_debug_log(2011, 2, "%s, accon = %d, beltup = %d\n", "getseatmemoryswitch()", accon, beltup);
        // The service fills accon first and belt-up second, the order in which the signal carries
        // them.
        app_common_get_seat_memory_status(handle, &accon, &beltup);
    }
    zel_debug_log(2011, 4, "%s, accon = %d, beltup = %d\n", "getseatmemoryswitch()", accon, beltup);
    // Emitted with or without a handle, so a caller waiting for the pair gets an answer either
    // way.
    emit seatmemoryswitchChangede(accon, beltup);
}

// The order is turned round against the query: belt-up first, then accon, as the service's setter
// is given them. The new pair is not emitted here; it follows from the seat-memory notification.
void CSettingLib::setseatmemoryswitch(int ibeltup, int iaccon)
{
    servicecall::send(m_AppCommon.load(), "setseatmemoryswitch()",
                      {2011, "setseatmemoryswitch()", "%s, ibeltup = %d, iaccon = %d\n"},
                      app_common_set_seat_memory_switch, ibeltup, iaccon);
}

// ---- Service events (common service thread) ------------------------------------------

void CSettingLib::notifyAppCommonCANCallBack(app_comm_can_mode_id_t id, app_comm_can_mode_status_t, void*)
{
    zel_debug_log(2011, 8, "%s, id = %d\n", "notifyAppCommonCANCallBack()", id);
    // Translates the service's mode ids into the small numbers that CSettingCtrl::canState()
    // switches on. The status argument is not used, so the new state has to be read again.
    switch (id) {
    case APP_COMM_CAN_MODE_MIRROR_FOLD:
        emit canStatusChanged(0);
        break;
    case APP_COMM_CAN_MODE_DAYTIME_LIGHT:
        emit canStatusChanged(1);
        break;
    // An id without a page property is logged as an error and raises no signal.
    default:
        app_errorlog_output("HMI", "LOG_ERR", "%s, id = %d\n", "notifyAppCommonCANCallBack()", id);
        break;
    }
}

void CSettingLib::notifyAppCommonFOLLOWCallBack(app_com_flm_time_flag_t flm_time_chg_flag,
                                                app_com_fomeho_lightstatus_t flm_time_sts, void*)
{
    zel_debug_log(2011, 8, "%s, flm_time_chg_flag = %d, flm_time_sts = %d\n",
                  "notifyAppCommonFOLLOWCallBack()", flm_time_chg_flag, flm_time_sts);
    // Emitted whatever the change flag says; flag and time are just traced, and the receiver reads
    // the time with getFollowMeHomeT().
    emit followMeHomeChanged();
}

void CSettingLib::notifyAppCommonWelcomeCallBack(app_com_welcome_light_t sts, void*)
{
    zel_debug_log(2011, 8, "%s, welcome_light_sts = %d\n", "notifyAppCommonWelcomeCallBack()", sts);
    // The status is not carried by the signal; getWelcomeLight() fetches it.
    emit welcomeLightChanged();
}

void CSettingLib::notifyAppCommonCarspeedCallBack(double speed, void*)
{
    zel_debug_log(2011, 8, "%s, speed = %f\n", "notifyAppCommonCarspeedCallBack()", speed);
    // The speed arrives as a double but is not passed on. A reader calls getSpeed(), which queries
    // it as a whole number.
    emit speedChanged();
}

void CSettingLib::notifyAppCommonLockCallBack(app_comm_get_lock_info_t lock_info, void*)
{
    zel_debug_log(2011, 8, "%s,lock_info = %d\n", "notifyAppCommonLockCallBack()", lock_info.lock_unlock_sts);
    // Each option has its own change flag, so one notification can raise several signals, and
    // options without a flag cause no needless query.
    if (lock_info.lock_unlock_chg_flag == 1) {
        emit doorChanged();
    }
    if (lock_info.lock_unlock_feedback_chg_flag == 1) {
        emit hornChanged();
    }
    if (lock_info.auto_unlock_chg_flag == 1) {
        emit autoUnlockChanged();
    }
    if (lock_info.auto_relock_chg_flag == 1) {
        emit autoRelockChanged();
    }
    if (lock_info.speed_lock_chg_flag == 1) {
        emit speedAutoLockChanged();
    }
    // The feedback value serves twice: hornChanged above depends on the change flag, while the
    // remote-lock status is relayed on each notification.
    const int feedback = lock_info.lock_unlock_feedback_sts;
    // Passes 0 to 3 with their value; 4 or -1, for example, is dropped, so the controller keeps
    // its last remote-lock status.
    if (feedback >= 0 && feedback <= 3) {
        emit remoteLockChanged(feedback);
    }
}

void CSettingLib::notifyAppCommonWirelessChargCallBack(app_com_wireless_charging_t wlc_sts, void*)
{
    zel_debug_log(2011, 8, "%s,wlc_sts = %d\n", "notifyAppCommonWirelessChargCallBack()", wlc_sts);
    // Passed on unfiltered, with the value. CSettingCtrl::wirelessChargEvent() accepts 0 and 1 and
    // drops the rest.
    emit wirelessChargChanged(wlc_sts);
}

void CSettingLib::notifyAppCommonAmbientCallBack(app_com_ambient_light_t ambient_light_info, void*)
{
    zel_debug_log(2011, 8, "%s,ambient_light_info = %d\n", "notifyAppCommonAmbientCallBack()",
                  ambient_light_info);
    // Carries no value, so the receiver asks getAmbient() for the new state.
    emit ambientChanged();
}

void CSettingLib::notifyAppCommonMSDCallBack(app_com_urgency_note_status_t msd_sts, void*)
{
    zel_debug_log(2011, 8, "%s,msd_sts = %d\n", "notifyAppCommonMSDCallBack()", msd_sts.msd_sts);
    // The status is traced but not carried by the signal.
    emit msdChanged();
}

void CSettingLib::notifyAppCommonFKSCallBack(app_com_rcv_fks_sensor_status_t fks_sensor_sts, void*)
{
    zel_debug_log(2011, 8, "%s, fks_sensor_sts = %d\n", "notifyAppCommonFKSCallBack()", fks_sensor_sts);
    // Tells the receiver to read the sensor option again, which is done with getETG().
    emit fksChanged();
}

// The payload only says that something changed: the pair is queried again.
void CSettingLib::notifyAPPCommonseatmemoryswitchCallBack(
    app_comm_seat_memory_chg_sts_callback_t seat_memory_info, void* user_data)
{
    zel_debug_log(2011, 8, "%s, seat_memory_info = %d,user_data = %d\n",
                  "notifyAPPCommonseatmemoryswitchCallBack()", seat_memory_info.seat_memory_info,
                  int(reinterpret_cast<intptr_t>(user_data)));
    // Called directly on the service's thread, so the query and the signal with the pair both
    // happen there and not on the GUI thread.
    getseatmemoryswitch();
}

void CSettingLib::notifyAPPCommoneasyentryCallBack(app_com_easy_entry_t easy_entry_info, void*)
{
    zel_debug_log(2011, 8, "%s, easy_entry_info = %d\n", "notifyAPPCommoneasyentryCallBack()",
                  easy_entry_info);
    // The reported state is left out of the signal, so a read after it goes back to the service
    // through getEasyentry().
    emit easyentryChanged();
}

void CSettingLib::notifyAPPCommonmemorymodeCallBack(app_com_memory_mode_setting_t memory_mode_info, void*)
{
    zel_debug_log(2011, 8, "%s, memory_mode_info = %d\n", "notifyAPPCommonmemorymodeCallBack()",
                  memory_mode_info);
    // Works like the easy-entry event: the page reads the mode again with getMemorymode().
    emit memorymodeChanged();
}

// ---- C callbacks of the common service --------------------------------------------------

static int userData(void* user_data)
{
    // Made for the %d of the traces. The pointer is narrowed to int, so on a 64-bit platform the
    // upper half may be lost, and the result must not be turned back into a pointer.
    return int(reinterpret_cast<intptr_t>(user_data));
}

void setting_commom_can_callback(app_comm_can_mode_id_t id, app_comm_can_mode_status_t status,
                                 void* user_data)
{
    zel_debug_log(2011, 8, "%s, id = %d\n", "setting_commom_can_callback()", id);
    // Plain C functions have no object, so deliver() supplies the bridge. The lambda holds
    // references to this function's parameters and must not outlive the call.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonCANCallBack(id, status, user_data); });
}

void setting_commom_follow_callback(app_com_flm_time_flag_t flm_time_chg_flag,
                                    app_com_fomeho_lightstatus_t flm_time_sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_follow_callback()");
    // Both values are forwarded although the bridge method uses them just for its trace.
    CSettingLib::deliver([&](CSettingLib* bridge) {
        bridge->notifyAppCommonFOLLOWCallBack(flm_time_chg_flag, flm_time_sts, user_data);
    });
}

void setting_commom_welcome_callback(app_com_welcome_light_t sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_welcome_callback()");
    // The callbacks hold no logic of their own: they trace and forward, and the choice of signal
    // is left to the bridge method.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonWelcomeCallBack(sts, user_data); });
}

void setting_commom_carspeed_callback(double speed, void* user_data)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_carspeed_callback()");
    // user_data is handed on for the sake of the signature; the speed method ignores it.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonCarspeedCallBack(speed, user_data); });
}

void setting_commom_lock_callback(app_comm_get_lock_info_t lock_info, void* user_data)
{
    zel_debug_log(2011, 8, "%s,lock_info = %d\n", "setting_commom_lock_callback()",
                  lock_info.lock_unlock_sts);
    // The whole record is forwarded, as the bridge method needs all the change flags and not just
    // the traced lock state.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonLockCallBack(lock_info, user_data); });
}

void setting_commom_wireless_charging_callback(app_com_wireless_charging_t wlc_sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s,wlc_sts = %d\n", "setting_commom_wireless_charging_callback()", wlc_sts);
    // The raw status goes through unchecked, here and in the bridge method; the range test comes
    // in the controller.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonWirelessChargCallBack(wlc_sts, user_data); });
}

void setting_commom_ambient_callback(app_com_ambient_light_t ambient_light_info, void* user_data)
{
    zel_debug_log(2011, 8, "%s,ambient_light_info = %d\n", "setting_commom_ambient_callback()",
                  ambient_light_info);
    // The reference to ambient_light_info ends with this call; the bridge method receives its own
    // copy.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonAmbientCallBack(ambient_light_info, user_data); });
}

void setting_commom_msd_callback(app_com_urgency_note_status_t msd_sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s,msd_sts = %d\n", "setting_commom_msd_callback()", msd_sts.msd_sts);
    // msd_sts is a struct, so the trace has to name its field while the complete struct is passed
    // on.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonMSDCallBack(msd_sts, user_data); });
}

// The user pointer is unnamed and therefore not available in the lambda; nullptr takes its place,
// which is harmless as notifyAppCommonFKSCallBack() ignores that argument.
void setting_commom_fks_callback(app_com_rcv_fks_sensor_status_t fks_sensor_sts, void*)
{
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonFKSCallBack(fks_sensor_sts, nullptr); });
}

void setting_commom_seatmemoryswitch_callback(app_comm_seat_memory_chg_sts_callback_t seat_memory_info,
                                              void* user_data)
{
    zel_debug_log(2011, 8, "%s, seat_memory_info = %d\n", "setting_commom_seatmemoryswitch_callback()",
                  seat_memory_info.seat_memory_info);
    // Here the user pointer matters a little more: the bridge method prints it in its trace before
    // it queries the pair again.
    CSettingLib::deliver([&](CSettingLib* bridge) {
        bridge->notifyAPPCommonseatmemoryswitchCallBack(seat_memory_info, user_data);
    });
}

void setting_commom_easyentry_callback(app_com_easy_entry_t easy_entry_info, void* user_data)
{
    zel_debug_log(2011, 8, "%s, easy_entry_info = %d,user_data = %d\n", "setting_commom_easyentry_callback()",
                  easy_entry_info, userData(user_data));
    // The trace above prints user_data through userData(), while the pointer itself is forwarded
    // unchanged.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAPPCommoneasyentryCallBack(easy_entry_info, user_data); });
}

void setting_commom_memorymode_callback(app_com_memory_mode_setting_t memory_mode_info, void* user_data)
{
    zel_debug_log(2011, 8, "%s, memory_mode_info = %d,user_data = %d\n",
                  "setting_commom_memorymode_callback()", memory_mode_info, userData(user_data));
    // Ends in memorymodeChanged; the mode passed along here is used for the trace and is not
    // stored in the bridge.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAPPCommonmemorymodeCallBack(memory_mode_info, user_data); });
}
