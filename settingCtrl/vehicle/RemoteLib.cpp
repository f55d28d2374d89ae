// Remote-control permissions: the bridge side. The query answers on the GUI
// thread with the record by value; a notification is copied into the bridge's
// record under its mutex and its address travels to the GUI thread.
#include <cstring>
#include <mutex>

#include "../CommonCall.h"
#include "../HandOff.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// Positions copied from a notification: 0..8, 12 and 13; 9..11 are never
// written or read.
constexpr int kCopiedPositions[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 12, 13};

} // namespace

void CSettingLib::getRemote()
{
    app_comm_remote_setting_sts_info_t record;
    std::memset(&record, 0, sizeof(record));
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, "getRemote()")) {
        servicecall::traced({2011, "getRemote()", "%s\n"},
                            [&] { app_common_get_remote_setting_sts(handle, &record); });
    }
    emit remoteFromGetChanged(record);
}

void CSettingLib::setRemote(int iRemoteM, int iRemoteS)
{
    servicecall::send(m_AppCommon.load(), "setRemote()",
                      {2011, "setRemote()", "%s, iRemoteM = %d, iRemoteS = %d\n"},
                      app_common_set_remote_setting, iRemoteM, iRemoteS);
}

// Service thread.
void CSettingLib::notifyAppCommonRemoteCallBack(app_comm_remote_setting_info_t remote, void*)
{
    zel_debug_log(2011, 2, "%s\n", "CSettingLib::notifyAppCommonRemoteCallBack()");
    if (!m_PCurrRemote) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_PCurrRemote = %d\n",
                            "CSettingLib::notifyAppCommonRemoteCallBack()", 0);
        return;
    }
    auto* current = static_cast<hmi_remote_t*>(m_PCurrRemote);
    {
        std::lock_guard<std::mutex> lock(m_remoteMutex);
        for (int position : kCopiedPositions) {
            current->sts[position] = remote.sts[position];
        }
    }
    handoff::queued([&] { emit remoteFromCallBackChanged(current); });
}

void setting_commom_remote_callback(app_comm_remote_setting_info_t remote, void* user_data)
{
    zel_debug_log(2011, 2, "%s\n", "setting_commom_remote_callback()");
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonRemoteCallBack(remote, user_data); });
}
