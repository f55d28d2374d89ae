// System information and factory reset: version texts, product identifier,
// battery, car type, the factory-reset request and the flags that other
// subsystems consult while a reset or a system update runs. The Bluetooth
// states are set by the host process. GUI thread only.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "SettingCtrlPlugin.h"
#include "hmi/HmiLog.h"

using namespace settingstore;

int CSettingCtrl::getVehicleResetFlag()
{
    zel_debug_log(2011, 8, "%s,iVehicleResetFlag=%d\n", "getVehicleResetFlag()", m_vehicleResetFlag);
    return m_vehicleResetFlag;
}

void CSettingCtrl::setVehicleResetFlag(int iVehicleResetFlag)
{
    zel_debug_log(2011, 8, "%s,iVehicleResetFlag=%d\n", "setVehicleResetFlag()", iVehicleResetFlag);
    m_vehicleResetFlag = iVehicleResetFlag;
    m_settingLib->setVehicleResetFlag(iVehicleResetFlag);
    emit vehicleResetFlagChanged();
}

int CSettingCtrl::getLanguageFlag()
{
    zel_debug_log(2011, 8, "%s,iLanguageFlag=%d\n", "getLanguageFlag()", m_languageFlag);
    return m_languageFlag;
}

void CSettingCtrl::setLanguageFlag(int iLanguageFlag)
{
    zel_debug_log(2011, 8, "%s,iLanguageFlag=%d\n", "setLanguageFlag()", iLanguageFlag);
    m_languageFlag = iLanguageFlag;
    emit languageFlagChanged();
}

QString CSettingCtrl::getSoftwareVersion()
{
    const QString software = m_settingLib->getSoftwareVersion();
    zel_debug_log(2011, 8, "%s%s\n",
                  "CSettingCtrl::getSoftwareVersion()==software===", software.toLatin1().constData());
    return software;
}

QString CSettingCtrl::getHardwareVersion()
{
    const QString hardware = m_settingLib->getHardwareVersion();
    zel_debug_log(2011, 8, "%s%s\n",
                  "CSettingCtrl::getHardwareVersion()==hardware===", hardware.toLatin1().constData());
    return hardware;
}

QString CSettingCtrl::getKorvanProductID()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::getKorvanProductID()");
    return m_settingLib->getKorvanProductID();
}

int CSettingCtrl::getBatteryvalue()
{
    zel_debug_log(2011, 8, "%s\n", "getBatteryvalue()");
    return m_settingLib->getBatteryvalue();
}

int CSettingCtrl::getCarType()
{
    m_carType = 1;
    zel_debug_log(2011, 8, "%s, m_carType = %d\n", "getCarType()", m_carType);
    return m_carType;
}

void CSettingCtrl::requestMHURecovery()
{
    zel_debug_log(2011, 8, "%s\n", "requestMHURecovery()");
    m_settingLib->requestMHURecovery();
}

void CSettingCtrl::setSocMcuUpdateFlag(int iSocMcuUpdateFlag)
{
    zel_debug_log(2011, 8, "%s,iSocMcuUpdateFlag=%d\n", "setSocMcuUpdateFlag()", iSocMcuUpdateFlag);
    m_settingLib->setSocMcuUpdateFlag(iSocMcuUpdateFlag);
    emit socMcuUpdateFlagChanged();
}

void CSettingCtrl::requesPictureDefault()
{
    zel_debug_log(2011, 8, "%s\n", "requesPictureDefault()");
    emit pictureDefaultChanged();
}

void CSettingCtrl::setpSleepFlag(int flag)
{
    zel_debug_log(2011, 8, "%s,flag = %d\n", "setpSleepFlag()", flag);
    storeSetting("m_pSleepFlag", flag);
    m_pSleepFlag = flag;
}

int CSettingCtrl::getpSleepFlag()
{
    zel_debug_log(2011, 8, "%s,m_pSleepFlag = %d\n", "getpSleepFlag()", m_pSleepFlag);
    return m_pSleepFlag;
}

// ---- Host process ---------------------------------------------------------------
// Both states are stored inverted: 0 = on, 1 = off.

void CSettingCtrl::setBTSwitchStatus(bool status)
{
    const int state = status ? 0 : 1;
    zel_debug_log(2011, 8, "%s, status = %d, m_BTPowerState = %d\n", "setBTSwitchStatus()", status, state);
    storeSetting("m_BTPowerState", state);
    m_BTPowerState = state;
}

void CSettingCtrl::setBTAutoSwitchState(bool state)
{
    const int stored = state ? 0 : 1;
    zel_debug_log(2011, 8, "%s, state = %d, m_BTAutoSwitchState = %d\n", "setBTAutoSwitchState()", state,
                  stored);
    storeSetting("m_BTAutoSwitchState", stored);
    m_BTAutoSwitchState = stored;
}

// For hosts that cannot see the class: looked up by name with dlsym. Called on
// the host's GUI thread, like every other entry into the controller.
extern "C" {

void settingCtrl_host_setBTSwitchStatus(int status)
{
    CMultileton<CSettingCtrl>::instance()->setBTSwitchStatus(status != 0);
}

void settingCtrl_host_setBTAutoSwitchState(int state)
{
    CMultileton<CSettingCtrl>::instance()->setBTAutoSwitchState(state != 0);
}
}
