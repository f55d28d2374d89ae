// Screen output test, bridge side: the diagnostic tester's picture, end and
// DID requests (events 37, 36, 35) and the three answers to the common service.
//
// Threads: the requests arrive on the common service's callback thread and
// only emit; the answers are sent from the GUI thread.
#include <cstdint>

#include "../CommonCall.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

constexpr int kPictureCount = 7; // picture ids 0..6

// Traces, sends one answer, traces again; without the handle the answer is lost.
void sendAnswer(app_common_handle_t handle, const char* where, const char* format, int value,
                int (*send)(app_common_handle_t, int))
{
    zel_debug_log(2011, 2, format, where, value);
    if (!servicecall::attached(handle, where)) {
        return;
    }
    send(handle, value);
    zel_debug_log(2011, 4, format, where, value);
}

} // namespace

// ---- Requests (service thread) ---------------------------------------------------------

void screen_output_setup_callback(app_com_screen_output_kind_t kind, void* user)
{
    zel_debug_log(2011, 2, "%s\n", "screen_output_setup_callback()");
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonOutPutSetUpCallBack(kind, user); });
}

void screen_output_quit_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "screen_output_quit_callback()");
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonOutPutQuitCallBack(user); });
}

void dids_get_screen_output_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "dids_get_screen_output_callback()");
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonDIDsGetOutPutCallBack(user); });
}

void CSettingLib::notifyAppCommonOutPutSetUpCallBack(app_com_screen_output_kind_t kind, void* user)
{
    static const char* const where = "notifyAppCommonOutPutSetUpCallBack()";
    zel_debug_log(2011, 8, "%s, iocontrol_screen_output_type = %d\n", where, kind);
    zel_debug_log(2011, 8, "%s, user_data = %d\n", where, static_cast<int>(reinterpret_cast<intptr_t>(user)));
    int picId = kind;
    if (kind < 0 || kind >= kPictureCount) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, iocontrol_screen_output_type = %d\n", where, kind);
        picId = 255;
    }
    emit screenOutPutChanged(picId);
    zel_debug_log(2011, 8, "%s, PicID = %d\n", where, picId);
}

void CSettingLib::notifyAppCommonOutPutQuitCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonOutPutQuitCallBack()");
    emit screenOutPutQuitChanged();
}

void CSettingLib::notifyAppCommonDIDsGetOutPutCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonDIDsGetOutPutCallBack()");
    emit didsGetOutPutChanged();
}

// ---- Answers (GUI thread) -------------------------------------------------------------

void CSettingLib::setPic(int iPic)
{
    sendAnswer(m_AppCommon.load(), "CSettingLib::setPic()", "%s,iPic = %d\n", iPic,
               app_common_can_diagnosis_iocontrol_screen_output_setup_resp);
}

void CSettingLib::setScreenOutPutQuit(int iScreenOutPutQuit)
{
    sendAnswer(m_AppCommon.load(), "CSettingLib::setScreenOutPutQuit()", "%s,iScreenOutPutQuit = %d\n",
               iScreenOutPutQuit, app_common_can_diagnosis_iocontrol_screen_output_quit_resp);
}

void CSettingLib::setDidsGetOutPut(int iDidsGetOutPut)
{
    sendAnswer(m_AppCommon.load(), "CSettingLib::setDidsGetOutPut()", "%s,iDidsGetOutPut = %d\n",
               iDidsGetOutPut, app_common_can_diagnosis_dids_set_screen_output_resp);
}
