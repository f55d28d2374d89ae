// Telematics: T-Box account check, messaging switches, keyboard flags and DNS.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

// Gives the GUI its T-Box and DNS options, which live in different places. Receive and SMS are
// asked of the bridge on each read and sent through it on each write. The transfer and DNS
// switches are members that are also stored as settings, while the two keyboard flags and the sDNS
// text are members only. The password check and the internet DNS value are asynchronous: the call
// here only starts them and the answer arrives through an event or a signal.
int CSettingCtrl::getReceive()
{
    zel_debug_log(2011, 8, "%s\n", "getReceive()");
    return m_settingLib->getReceive();
}

// Announced by the bridge's receiveSuccess() when the service took the value.
void CSettingCtrl::setReceive(int iReceive)
{
    zel_debug_log(2011, 8, "%s, iReceive = %d\n", "setReceive()", iReceive);
    m_settingLib->setReceive(iReceive);
}

// Serves the member, without asking the bridge as getReceive() does.
int CSettingCtrl::getTransfer()
{
    zel_debug_log(2011, 8, "%s, m_send2MobileSwitch = %d\n", "getTransfer()", m_send2MobileSwitch);
    return m_send2MobileSwitch;
}

void CSettingCtrl::setTransfer(int iTransfer)
{
    zel_debug_log(2011, 8, "%s, iTransfer = %d\n", "setTransfer()", iTransfer);
    // Stored and assigned before the signal, so a slot that calls getTransfer() in response reads
    // the new value. The signal is sent even when the value is the same as before.
    storeSetting("m_send2MobileSwitch", iTransfer);
    m_send2MobileSwitch = iTransfer;
    emit transferChanged();
}

int CSettingCtrl::getSms()
{
    zel_debug_log(2011, 8, "%s, m_tboxsmsSwitch = %d\n", "getSms()", m_tboxsmsSwitch);
    // The result comes from the service through the bridge; m_tboxsmsSwitch is the value served by
    // getTboxKeyboard().
    return m_settingLib->getSms();
}

// No change signal here: smsChanged comes with the vehicle state.
void CSettingCtrl::setSms(int iSms)
{
    zel_debug_log(2011, 8, "%s, iSms = %d\n", "setSms()", iSms);
    m_settingLib->setSms(iSms);
}

int CSettingCtrl::getTboxKeyboard()
{
    zel_debug_log(2011, 8, "%s, m_tboxsmsSwitch = %d\n", "getTboxKeyboard()", m_tboxsmsSwitch);
    return m_tboxsmsSwitch;
}

void CSettingCtrl::setTboxKeyboard(int iTboxKeyboard)
{
    zel_debug_log(2011, 8, "%s, iTboxKeyboard = %d\n", "setTboxKeyboard()", iTboxKeyboard);
    // Held in memory only, under a member whose name differs from the property; the setting store
    // is not touched.
    m_tboxsmsSwitch = iTboxKeyboard;
    emit tboxKeyboardChanged();
}

int CSettingCtrl::gettBoxVehicleKeybord()
{
    zel_debug_log(2011, 8, "%s, m_tBoxVehicleKeybord = %d \n", "gettBoxVehicleKeybord()",
                  m_tBoxVehicleKeybord);
    return m_tBoxVehicleKeybord;
}

void CSettingCtrl::settBoxVehicleKeybord(int tBoxVehicleKeybord)
{
    zel_debug_log(2011, 8, "%s, tBoxVehicleKeybord = %d \n", "settBoxVehicleKeybord()", tBoxVehicleKeybord);
    // Not stored either, unlike the transfer switch.
    m_tBoxVehicleKeybord = tBoxVehicleKeybord;
    emit tBoxVehicleKeybordChanged();
}

// Starts a password check; the answer comes back as telematics event 4, 6 or 7.
// The password itself never reaches a trace.
void CSettingCtrl::setTboxSMSPasswd(QString passwd)
{
    zel_debug_log(2011, 8, "%s\n", "setTboxSMSPasswd()");
    m_settingLib->setTboxSMSPasswd(passwd);
}

int CSettingCtrl::getInternetDNSSwitch()
{
    zel_debug_log(2011, 8, "%s, m_internetDNSSwitch = %d\n", "getInternetDNSSwitch()", m_internetDNSSwitch);
    return m_internetDNSSwitch;
}

void CSettingCtrl::setInternetDNSSwitch(int internetDNSSwitch)
{
    zel_debug_log(2011, 8, "%s,internetDNSSwitch = %d\n", "setInternetDNSSwitch()", internetDNSSwitch);
    // The key in the store is the member's own name, so renaming the key would lose track of
    // values already saved.
    storeSetting("m_internetDNSSwitch", internetDNSSwitch);
    m_internetDNSSwitch = internetDNSSwitch;
    emit internetDNSSwitchChanged();
}

QString CSettingCtrl::getsDNS()
{
    zel_debug_log(2011, 8, "%s\n", "getsDNS()");
    return m_sDNS;
}

void CSettingCtrl::setsDNS(QString sDNS)
{
    const QByteArray utf8 = sDNS.toUtf8();
    zel_debug_log(2011, 8, "%s, sDNS = %s\n", "setsDNS()", utf8.constData());
    // Changes just the text held here; setInternetDNS() is the path that passes a DNS value on to
    // others.
    m_sDNS = sDNS;
    emit sDNSChanged();
}

bool CSettingCtrl::getPasswdOrNetFail()
{
    zel_debug_log(2011, 8, "%s, m_passwdOrNetFail = %d\n", "getPasswdOrNetFail()", int(m_passwdOrNetFail));
    // Tells the two failures of a password check apart: appnetInfoEvent() sets it to true when
    // event 4 comes without "success", and to false when event 7 reports a network failure.
    return m_passwdOrNetFail;
}

bool CSettingCtrl::getServerAccessStatus()
{
    zel_debug_log(2011, 8, "%s, m_ServerAccessStatus = %d\n", "getServerAccessStatus()",
                  int(m_ServerAccessStatus));
    // Set to false by telematics event 6, the password check that failed for a reason other than
    // the network.
    return m_ServerAccessStatus;
}

// The Wi-Fi worker reads the network manager's DNS value and answers with
// internetDNSChanged(QString).
void CSettingCtrl::getInternetDNS()
{
    zel_debug_log(2002, 8, "%s\n", "getInternetDNS()");
    emit getInternetDNSSignal();
}

void CSettingCtrl::setInternetDNS(QString internetDNS)
{
    const QByteArray utf8 = internetDNS.toUtf8();
    zel_debug_log(2002, 2, "%s,internetDNS = %s\n", "setInternetDNS()", utf8.constData());
    // Only forwards the value by signal; m_sDNS and the stored switch stay as they are.
    emit setInternetDNSSignal(internetDNS);
}
