// Driver assistance: the bridge side (blind spot, emergency brake, forward
// collision warning) and the vehicle's answers.
#include "../CommonCall.h"

#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// Every field of the EBA/FCW notification, as the callback and the bridge both trace it.
void logEbaFcw(const char* where, const app_comm_eba_fcw_chg_sts_callback_t& eba_fcw_chg_sts)
{
    // The caller's name comes first, so the trace of the C callback and that of the bridge method
    // can be told apart although they share this format.
    zel_debug_log(
        2011, 8,
        "%s, eba_fcw_chg_sts.eba_sts = %d, eba_fcw_chg_sts.eba_chg_flag = %d, eba_fcw_chg_sts.fcw_sts = "
        "%d, eba_fcw_chg_sts.fcw_chg_flag = %d, eba_fcw_chg_sts.fcw_adjust_sts = %d, "
        "eba_fcw_chg_sts.fcw_adjust_chg_flag = %d\n",
        where, eba_fcw_chg_sts.eba_sts, eba_fcw_chg_sts.eba_chg_flag, eba_fcw_chg_sts.fcw_sts,
        eba_fcw_chg_sts.fcw_chg_flag, eba_fcw_chg_sts.fcw_adjust_sts, eba_fcw_chg_sts.fcw_adjust_chg_flag);
}

} // namespace

// The preset 1 is the answer while there is no service handle. The atomic handle is loaded once
// and that one value serves the whole call.
int CSettingLib::getBsd()
{
    return commoncall::get(m_AppCommon.load(), app_common_get_bsd_status, 1, "getBsd()", "%s, iBsd = %d\n");
}

void CSettingLib::setBsd(int value)
{
    commoncall::set(m_AppCommon.load(), app_common_set_bsd_switch, value, "setBsd()", "%s, iBsd = %d\n");
}

// Here the preset is 0, so without a handle EBA reads as 0 where BSD reads as 1.
int CSettingLib::getEba()
{
    return commoncall::get(m_AppCommon.load(), app_common_get_eba_status, 0, "getEba()", "%s, iEba = %d\n");
}

void CSettingLib::setEba(int value)
{
    commoncall::set(m_AppCommon.load(), app_common_set_eba_switch, value, "setEba()", "%s, iEba = %d\n");
}

// Switch and level travel in one request. commoncall::set() carries a single value, so this goes
// through servicecall::send() instead.
void CSettingLib::setFcw(int iFCWStatus, int iFCWLevel)
{
    servicecall::send(m_AppCommon.load(), "setFcw()",
                      {2011, "setFcw()", "%s, iFCWStatus = %d,iFCWLevel = %d\n"}, app_common_fcw_setting,
                      iFCWStatus, iFCWLevel);
}

// ---- Service events (common service thread) ---------------------------------------

void CSettingLib::notifyAppCommonBSDCallBack(app_comm_can_bsd_sts_t sts, void*)
{
    zel_debug_log(2011, 8, "%s, bsd_sts = %d\n", "notifyAppCommonBSDCallBack()", sts);
    // A missing answer gets its own signal. Neither signal carries the status, so a receiver that
    // needs the value has to ask with getBsd().
    if (sts == APP_COMM_STS_NO_ANSWER) {
        emit bsdTimeout();
    } else {
        emit bsdChanged();
    }
}

// EBA first, then the FCW level, then the FCW switch.
void CSettingLib::notifyAppCommonEBAFCWCallBack(app_comm_eba_fcw_chg_sts_callback_t eba_fcw_chg_sts, void*)
{
    logEbaFcw("notifyAppCommonEBAFCWCallBack()", eba_fcw_chg_sts);
    // The three change flags are tested independently, so one notification can raise up to three
    // signals, or none when no flag is 1.
    if (eba_fcw_chg_sts.eba_chg_flag == 1) {
        if (eba_fcw_chg_sts.eba_sts == APP_COMM_STS_NO_ANSWER) {
            emit ebaTimeout();
        } else {
            // The status goes along by value. CSettingCtrl::ebaStatusEvent() takes such a value
            // and ends the pending request for 0 or 1.
            emit ebaChanged(eba_fcw_chg_sts.eba_sts);
        }
    }
    if (eba_fcw_chg_sts.fcw_adjust_chg_flag == 1) {
        // A missing answer is not split off here as it is for EBA: the raw status is passed on,
        // and CSettingCtrl::fcwLevelEvent() separates levels 0..2 from the timeout.
        emit fcwLevelChanged(eba_fcw_chg_sts.fcw_adjust_sts);
    }
    if (eba_fcw_chg_sts.fcw_chg_flag == 1) {
        // Also passed on raw; CSettingCtrl::fcwStatusEvent() does the sorting for the switch.
        emit fcwChanged(eba_fcw_chg_sts.fcw_sts);
    }
}

// ---- C callbacks of the common service ------------------------------------------------

void setting_commom_bsd_callback(app_comm_can_bsd_sts_t sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_bsd_callback()");
    // The lambda captures the parameters by reference, so it is valid only until this function
    // returns and must not be kept for later.
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonBSDCallBack(sts, user_data); });
}

void setting_commom_eba_fcw_callback(app_comm_eba_fcw_chg_sts_callback_t eba_fcw_chg_sts, void* user_data)
{
    logEbaFcw("setting_commom_eba_fcw_callback()", eba_fcw_chg_sts);
    // The whole record is captured by reference here and copied when it is passed to the bridge
    // method, which takes it by value.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonEBAFCWCallBack(eba_fcw_chg_sts, user_data); });
}
