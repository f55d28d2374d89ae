// Thermal monitoring: the SOC and display unit (MDU) temperatures, and the
// records of the last high-temperature events in hmi_setting.conf (written
// only, for other readers of the file). GUI thread only.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

using namespace settingstore;

double CSettingCtrl::getSOCTemperature()
{
    zel_debug_log(2005, 8, "%s\n", "getSOCTemperature()");
    return m_settingLib->getSOCTemperature();
}

double CSettingCtrl::getMDUTemperature()
{
    zel_debug_log(2005, 8, "%s\n", "getMDUTemperature()");
    return m_settingLib->getMDUTemperature();
}

// A fresh SOC reading as text: %g with six significant digits (45.5, 100,
// 1.5e+07).
QString CSettingCtrl::getStringSOCTemperature()
{
    zel_debug_log(2005, 8, "%s\n", "getSOCTemperature()");
    return QString::number(m_settingLib->getSOCTemperature(), 'g', 6);
}

// QML reports an MDU high temperature with 1; other values are ignored. Only
// the last event is kept, and the status is never reset here.
void CSettingCtrl::setMduhighTmpTime(int MduhighTmpStatus)
{
    zel_debug_log(2005, 8, "%s, MduhighTmpStatus = %d\n", "setMduhighTmpTime()", MduhighTmpStatus);
    if (MduhighTmpStatus != 1) {
        return;
    }
    const QString time = highTimeChange();
    write(m_confInst, kSettingFile, {{kSetup, "m_mduHighTmpTime", time}, {kSetup, "m_mduHighTmpStatus", 1}});
}

void CSettingCtrl::setWaringFalse()
{
    emit warningFalse();
}

// The common service reported a SOC high temperature: keep its time and a
// fresh reading, over the previous record.
void CSettingCtrl::socHIghTempSlot()
{
    zel_debug_log(2005, 8, "%s\n", "socHIghTempSlot()");
    const QString time = highTimeChange();
    const QString temperature = getStringSOCTemperature();
    write(m_confInst, kSettingFile, {{kSetup, "m_socHighTmpTime", time}, {kSetup, "m_socTemp", temperature}});
}
