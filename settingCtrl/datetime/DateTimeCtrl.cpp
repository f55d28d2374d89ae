// Date and time: clock setting and formats.
#include "../SettingCtrl.h"
#include "hmi/HmiLog.h"

int CSettingCtrl::getHourMode()
{
    zel_debug_log(2003, 8, "%s, m_hourMode = %d\n", "getHourMode()", m_hourMode);
    return m_hourMode;
}

int CSettingCtrl::getAMPM()
{
    zel_debug_log(2003, 8, "%s, m_ampm = %d\n", "getAMPM()", m_ampm);
    return m_ampm;
}
