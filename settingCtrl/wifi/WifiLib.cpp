// Wi-Fi: the bridge side of the network manager.
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

#include <cstdlib>

void CSettingLib::notifyAppWifiCallBack(net_operate_stat_t stat)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiCallBack()", stat);
}

void CSettingLib::notifyAppWifiApListCallBack(net_operate_stat_t stat, station_info_t* list)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiApListCallBack()", stat);
    // A client list delivered as the station list belongs to the receiver;
    // nothing keeps it yet.
    if (stat == HMI_WIFI_AP_STATION_LIST) {
        std::free(list);
    }
}
