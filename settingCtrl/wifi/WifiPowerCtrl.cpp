// Wi-Fi power handling, controller side: the radio goes off completely for
// the pseudo-sleep and comes back as it was on wake-up; across a battery
// disconnect the pair saved in hmi_setting.conf is handed to the bridge, which
// restores it at the end of the network manager registration. The network
// manager calls run on the Wi-Fi worker (or the registration thread); this
// side runs on the GUI thread. Switch values: 0 = on, 1 = off.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

using namespace settingstore;

// ---- Flags kept for the Wi-Fi screens --------------------------------------------------

bool CSettingCtrl::getDisconnectwififlag()
{
    zel_debug_log(2005, 8, "%s, m_Disconnectwififlag = %d \n", "getDisconnectwififlag()",
                  m_Disconnectwififlag);
    return m_Disconnectwififlag;
}

void CSettingCtrl::setDisconnectwififlag(bool iDisconnectwififlag)
{
    zel_debug_log(2005, 8, "%s, iDisconnectwififlag = %d\n", "setDisconnectwififlag()", iDisconnectwififlag);
    m_Disconnectwififlag = iDisconnectwififlag;
    emit DisconnectwififlagChanged();
}

bool CSettingCtrl::getwifiswitchflag()
{
    zel_debug_log(2005, 8, "%s, m_wifiswitchflag = %d \n", "getwifiswitchflag()", m_wifiswitchflag);
    return m_wifiswitchflag;
}

void CSettingCtrl::setwifiswitchflag(bool iwifiswitchflag)
{
    zel_debug_log(2005, 8, "%s, iwifiswitchflag = %d\n", "setwifiswitchflag()", iwifiswitchflag);
    m_wifiswitchflag = iwifiswitchflag;
    storeSetting("m_wifiswitchflag", iwifiswitchflag ? 1 : 0);
    emit WifiswitchflagChanged();
}

// ---- Pseudo-sleep ---------------------------------------------------------------------------

// Going to sleep: the flag is stored first; the worker then saves the current
// pair (reported back through disableWifiFlagEvent) and switches both off.
void CSettingCtrl::disableWifi()
{
    zel_debug_log(2011, 8, "%s\n", "disableWifi()");
    setpSleepFlag(1);
    emit disableWifiSignal();
}

// Waking up: the radio is restored only after a switch-off for the sleep.
void CSettingCtrl::recoveryWifi()
{
    zel_debug_log(2011, 8, "%s, m_pSleepFlag = %d\n", "recoveryWifi()", m_pSleepFlag);
    if (m_pSleepFlag != 1) {
        return;
    }
    setpSleepFlag(0);
    emit recoveryWifiSignal();
}

// After a battery disconnect: the stored pair and sleep flag go to the bridge,
// which restores the pair once when the network manager registration ends
// after this call. The stored flag is cleared at once.
void CSettingCtrl::battOnRecoveryWifi()
{
    zel_debug_log(2011, 8, "%s,m_wifiConfig = %d,m_wifiAPConfig = %d,m_pSleepFlag = %d\n",
                  "battOnRecoveryWifi()", m_wifiConfig, m_wifiAPConfig, m_pSleepFlag);
    m_settingLib->battOnRecoveryWifi(m_wifiConfig, m_wifiAPConfig, m_pSleepFlag);
    storeSetting("m_pSleepFlag", 0);
    m_pSleepFlag = 0;
}

// The pair the worker read before switching off, stored for the restore after
// a power loss.
void CSettingCtrl::disableWifiFlagEvent(int wifiConfig, int wifiAPConfig)
{
    zel_debug_log(2011, 8, "%s, wifiConfig = %d, wifiAPConfig = %d\n", "disableWifiFlagEvent()", wifiConfig,
                  wifiAPConfig);
    write(m_confInst, kSettingFile,
          {{kSetup, "m_wifiConfig", wifiConfig}, {kSetup, "m_wifiAPConfig", wifiAPConfig}});
    m_wifiConfig = wifiConfig;
    m_wifiAPConfig = wifiAPConfig;
}
