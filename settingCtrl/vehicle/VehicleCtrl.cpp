// Vehicle body and comfort: the controller side. The options are live: every
// read asks the common service, every write sends and waits for the
// service's notification. Only the seat-memory pair, the remote-lock status
// and the wireless-charging switch are kept here.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

// ---- Live options -----------------------------------------------------------

int CSettingCtrl::getEasyentry()
{
    zel_debug_log(2011, 8, "%s\n", "getEasyentry()");
    // The pattern for the live options: no member holds the value, so each read costs a service
    // call, and the bridge supplies a preset when there is no handle.
    return m_settingLib->getEasyentry();
}

void CSettingCtrl::setEasyentry(int iEasyentry)
{
    zel_debug_log(2011, 8, "%s, iEasyentry = %d\n", "setEasyentry()", iEasyentry);
    // Neither a member nor a signal changes here. The page learns of the new value from the
    // service's notification, so a request that has no effect leaves it showing the old one.
    m_settingLib->setEasyentry(iEasyentry);
}

int CSettingCtrl::getMemorymode()
{
    zel_debug_log(2011, 8, "%s\n", "getMemorymode()");
    // Without a handle this reads 0, while the easy-entry option above reads 1; the presets are
    // chosen for each option in the bridge.
    return m_settingLib->getMemorymode();
}

void CSettingCtrl::setMemorymode(int iMemorymode)
{
    zel_debug_log(2011, 8, "%s, iMemorymode = %d\n", "setMemorymode()", iMemorymode);
    m_settingLib->setMemorymode(iMemorymode);
}

int CSettingCtrl::getMirrorAutoFold()
{
    zel_debug_log(2011, 8, "%s\n", "getMirrorAutoFold()");
    // Its change signal comes through canState(), event 0, and not through a signal of its own
    // from the bridge.
    return m_settingLib->getMirrorAutoFold();
}

void CSettingCtrl::setMirrorAutoFold(int iMirrorAutoFold)
{
    zel_debug_log(2011, 8, "%s, iMirrorAutoFold = %d\n", "setMirrorAutoFold()", iMirrorAutoFold);
    m_settingLib->setMirrorAutoFold(iMirrorAutoFold);
}

int CSettingCtrl::getDaytimeRunning()
{
    zel_debug_log(2011, 8, "%s\n", "getDaytimeRunning()");
    // Its change signal comes through canState() as event 1.
    return m_settingLib->getDaytimeRunning();
}

void CSettingCtrl::setDaytimeRunning(int iDaytimeRunning)
{
    zel_debug_log(2011, 8, "%s, iDaytimeRunning = %d\n", "setDaytimeRunning()", iDaytimeRunning);
    m_settingLib->setDaytimeRunning(iDaytimeRunning);
}

int CSettingCtrl::getWelcomeLight()
{
    zel_debug_log(2011, 8, "%s\n", "getWelcomeLight()");
    // The bridge's preset here is 2, so this is not a plain on/off value.
    return m_settingLib->getWelcomeLight();
}

void CSettingCtrl::setWelcomeLight(int iWelcomeLight)
{
    zel_debug_log(2011, 8, "%s, iWelcomeLight = %d\n", "setWelcomeLight()", iWelcomeLight);
    m_settingLib->setWelcomeLight(iWelcomeLight);
}

int CSettingCtrl::getFollowMeHomeT()
{
    zel_debug_log(2011, 8, "%s\n", "getFollowMeHomeT()");
    return m_settingLib->getFollowMeHomeT();
}

void CSettingCtrl::setFollowMeHomeT(int iFollowMeHomeT)
{
    zel_debug_log(2011, 8, "%s, iFollowMeHomeT = %d\n", "setFollowMeHomeT()", iFollowMeHomeT);
    // The value is passed on as given, with no range check on this side.
    m_settingLib->setFollowMeHomeT(iFollowMeHomeT);
}

int CSettingCtrl::getETG()
{
    zel_debug_log(2011, 8, "%s\n", "getETG()");
    // The bridge reads this option from the service's fks sensor status.
    return m_settingLib->getETG();
}

void CSettingCtrl::setETG(int iETG)
{
    zel_debug_log(2011, 8, "%s, iETG = %d\n", "setETG()", iETG);
    m_settingLib->setETG(iETG);
}

int CSettingCtrl::getAmbient()
{
    zel_debug_log(2011, 8, "%s\n", "getAmbient()");
    return m_settingLib->getAmbient();
}

void CSettingCtrl::setAmbient(int iAmbient)
{
    zel_debug_log(2011, 8, "%s, iAmbient = %d\n", "setAmbient()", iAmbient);
    m_settingLib->setAmbient(iAmbient);
}

int CSettingCtrl::getSpeed()
{
    zel_debug_log(2011, 8, "%s\n", "getSpeed()");
    // Read-only: there is no setter. The bridge returns a whole number, 0 when no speed could be
    // read.
    return m_settingLib->getSpeed();
}

// ---- Locks ----------------------------------------------------------------------

int CSettingCtrl::getDoor()
{
    zel_debug_log(2011, 8, "%s\n", "getDoor()");
    // The service keeps the five lock options in one record. Each lock getter here causes a query
    // of that record and picks out its own field.
    return m_settingLib->getDoor();
}

void CSettingCtrl::setDoor(int iDoor)
{
    zel_debug_log(2011, 8, "%s, iDoor = %d\n", "setDoor()", iDoor);
    // Changing one lock option makes the bridge read the other four first, because the request
    // carries all five. One call here therefore costs several service calls.
    m_settingLib->setDoor(iDoor);
}

int CSettingCtrl::getHorn()
{
    zel_debug_log(2011, 8, "%s\n", "getHorn()");
    // Reads the lock/unlock feedback field of the lock record.
    return m_settingLib->getHorn();
}

void CSettingCtrl::setHorn(int iHorn)
{
    zel_debug_log(2011, 8, "%s, iHorn = %d\n", "setHorn()", iHorn);
    m_settingLib->setHorn(iHorn);
}

int CSettingCtrl::getAutoUnlock()
{
    zel_debug_log(2011, 8, "%s\n", "getAutoUnlock()");
    // As with the other lock options, the answer is 0 while there is no service handle.
    return m_settingLib->getAutoUnlock();
}

void CSettingCtrl::setAutoUnlock(int iAutoUnlock)
{
    zel_debug_log(2011, 8, "%s, iAutoUnlock = %d\n", "setAutoUnlock()", iAutoUnlock);
    m_settingLib->setAutoUnlock(iAutoUnlock);
}

int CSettingCtrl::getAutoRelock()
{
    zel_debug_log(2011, 8, "%s\n", "getAutoRelock()");
    return m_settingLib->getAutoRelock();
}

void CSettingCtrl::setAutoRelock(int iAutoRelock)
{
    zel_debug_log(2011, 8, "%s, iAutoRelock = %d\n", "setAutoRelock()", iAutoRelock);
    m_settingLib->setAutoRelock(iAutoRelock);
}

int CSettingCtrl::getSpeedAutoLock()
{
    zel_debug_log(2011, 8, "%s\n", "getSpeedAutoLock()");
    // The last of the five lock options; its value is fetched again whenever another of them is
    // written.
    return m_settingLib->getSpeedAutoLock();
}

void CSettingCtrl::setSpeedAutoLock(int iSpeedAutoLock)
{
    zel_debug_log(2011, 8, "%s, iSpeedAutoLock = %d\n", "setSpeedAutoLock()", iSpeedAutoLock);
    m_settingLib->setSpeedAutoLock(iSpeedAutoLock);
}

// Answers from the member and not from the service, unlike the lock options above;
// remoteLockChangedEvent() fills it.
int CSettingCtrl::getRemoteLockSwitch()
{
    zel_debug_log(2011, 8, "%s, m_remoteLockSwitch = %d\n", "getRemoteLockSwitch()", m_remoteLockSwitch);
    return m_remoteLockSwitch;
}

void CSettingCtrl::remoteLockChangedEvent(int rlcSts)
{
    zel_debug_log(2011, 8, "%s,rlcSts = %d\n", "remoteLockChangedEvent()", rlcSts);
    // Not filtered here: the bridge emits its remote-lock signal just for feedback values 0 to 3.
    // The member is set before the signal so that a handler reads the new state.
    m_remoteLockSwitch = rlcSts;
    emit remoteLockChanged();
}

// ---- Seat memory -------------------------------------------------------------------

int CSettingCtrl::getAcconSwitch()
{
    zel_debug_log(2011, 8, "%s, m_accon = %d\n", "getAcconSwitch()", m_accon);
    return m_accon;
}

// Belongs to the same pair as getAcconSwitch(); slot_seatMemorySwitchEvent() sets both together.
int CSettingCtrl::getBeltupSwitch()
{
    zel_debug_log(2011, 8, "%s, m_beltup = %d\n", "getBeltupSwitch()", m_beltup);
    return m_beltup;
}

// Despite its name it returns nothing. The bridge emits the pair, and the values are then read
// with getAcconSwitch() and getBeltupSwitch().
void CSettingCtrl::getseatmemoryswitch()
{
    zel_debug_log(2011, 8, "%s\n", "getseatmemoryswitch()");
    m_settingLib->getseatmemoryswitch();
}

// The members change only when the service reports the new pair.
void CSettingCtrl::setseatmemoryswitch(int ibeltup, int iaccon)
{
    zel_debug_log(2011, 8, "%s, ibeltup = %d, iaccon = %d\n", "setseatmemoryswitch()", ibeltup, iaccon);
    // Mind the order: belt-up comes first here, while the event below takes accon first. Both are
    // ints, so a swap would compile without complaint.
    m_settingLib->setseatmemoryswitch(ibeltup, iaccon);
}

void CSettingCtrl::slot_seatMemorySwitchEvent(int accon, int beltup)
{
    zel_debug_log(2011, 8, "%s, accon = %d, beltup = %d\n", "slot_seatMemorySwitchEvent()", accon, beltup);
    // Both members are set before the one signal, so a handler never reads a new accon beside an
    // old belt-up.
    m_accon = accon;
    m_beltup = beltup;
    emit seatMemorySwitchChangede();
}

// ---- Wireless charging ---------------------------------------------------------------

int CSettingCtrl::getWirelessCharg()
{
    // The live state from the service; getWirelessChargSwitch() returns the stored one, and the
    // two can differ while a request is pending.
    zel_debug_log(2011, 8, "%s\n", "getWirelessCharg()");
    return m_settingLib->getWirelessCharg();
}

void CSettingCtrl::setWirelessCharg(int iWirelessChargSwitch)
{
    zel_debug_log(2011, 8, "%s, iWirelessChargSwitch = %d\n", "setWirelessCharg()", iWirelessChargSwitch);
    // File and member take the requested value before the service is asked. If the vehicle then
    // reports another state, wirelessChargEvent() overwrites both.
    storeSetting("m_wirelessChargSwitch", iWirelessChargSwitch);
    m_wirelessChargSwitch = iWirelessChargSwitch;
    m_settingLib->setWirelessCharg(iWirelessChargSwitch);
}

int CSettingCtrl::getWirelessChargSwitch()
{
    zel_debug_log(2011, 8, "%s, m_wirelessChargSwitch = %d\n", "getWirelessChargSwitch()",
                  m_wirelessChargSwitch);
    return m_wirelessChargSwitch;
}

// Records the switch state in the file and the member without sending a request and without a
// signal, unlike setWirelessCharg().
void CSettingCtrl::setWirelessChargFlag(int iWirelessChargSwitchFlag)
{
    zel_debug_log(2011, 8, "%s, iWirelessChargSwitchFlag = %d\n", "setWirelessChargFlag()",
                  iWirelessChargSwitchFlag);
    storeSetting("m_wirelessChargSwitch", iWirelessChargSwitchFlag);
    m_wirelessChargSwitch = iWirelessChargSwitchFlag;
}

// Only 0 and 1 are switch states; anything else is dropped.
void CSettingCtrl::wirelessChargEvent(int wlcSts)
{
    zel_debug_log(2011, 8, "%s,wlcSts = %d\n", "wirelessChargEvent()", wlcSts);
    // The bridge passes each status on unfiltered, so this is where others stop: a status of 2,
    // say, changes neither the file nor the member and leaves the clamp status pending.
    if (wlcSts != 0 && wlcSts != 1) {
        return;
    }
    storeSetting("m_wirelessChargSwitch", wlcSts);
    m_wirelessChargSwitch = wlcSts;
    emit wirelessChargChanged();
    // Entry 2 is the wireless-charging request. It is cleared after the signal, so a handler
    // called directly still sees the request pending.
    setClampStatus(2, 0);
}

// ---- Vehicle mode events ---------------------------------------------------------------

// Fans the vehicle mode events out into the NOTIFY signals of their pages.
void CSettingCtrl::canState(int eventid)
{
    zel_debug_log(2011, 8, "%s, eventid = %d\n", "canState()", eventid);
    // The bridge translates its mirror and daytime-light modes to 0 and 1 for this switch, so the
    // numbers must agree on both sides.
    switch (eventid) {
    case 0:
        emit mirrorAutoFoldChanged();
        break;
    case 1:
        emit daytimeRunningChanged();
        break;
    case 3:
        emit receiveChanged();
        break;
    case 4:
        emit transferChanged();
        break;
    case 5:
        emit mobileDataChanged();
        break;
    case 6:
        emit autoDisChanged();
        break;
    case 7:
        emit smsChanged();
        break;
    // Known events with no signal here. Listing them keeps them out of the error log below.
    case 8:
    case 9:
        break;
    default: // 2 and anything unlisted
        app_errorlog_output("HMI", "LOG_ERR", "%s, eventid = %d\n", "canState()", eventid);
        break;
    }
}
