// Wi-Fi: the bridge side of the network manager.
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

void CSettingLib::notifyAppWifiCallBack(net_operate_stat_t stat)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiCallBack()", stat);
}

void CSettingLib::notifyAppWifiApListCallBack(net_operate_stat_t stat, station_info_t*)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiApListCallBack()", stat);
}
