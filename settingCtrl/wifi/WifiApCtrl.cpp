// Hotspot: name, password, clients and white list.
#include "../SettingCtrl.h"
#include "hmi/HmiLog.h"

int CSettingCtrl::getWifiAPConnCount()
{
    zel_debug_log(2011, 8, "%s, m_wifiAPConnCount = %d\n", "getWifiAPConnCount()", m_wifiAPConnCount);
    return m_wifiAPConnCount;
}
