/*
 * Provides one shared transfer object, built on first use, and a process-wide atomic counter whose
 * relaxed updates order no other memory.
 */
#include "hmi/MessageTransfer.h"

#include <atomic>

namespace {
std::atomic<int> g_settingCtrlConnections{0};
} // namespace

CMessageTransfer* CMessageTransfer::instance()
{
    static CMessageTransfer transfer;
    return &transfer;
}

void CMessageTransfer::connectionSettingCtrl()
{
    g_settingCtrlConnections.fetch_add(1, std::memory_order_relaxed);
}

int CMessageTransfer::settingCtrlConnections() const
{
    return g_settingCtrlConnections.load(std::memory_order_relaxed);
}
