// Remote-control permissions: the controller keeps a copy of each state for
// the page, refreshed by a query or by the service's notification.
#include <mutex>

#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

// The getters here return the copy that applyRemoteStates() last wrote. They do not query the
// service; getRemote() starts a refresh.
int CSettingCtrl::getRemoteLight()
{
    zel_debug_log(2011, 8, "%s,m_rlight =  %d\n", "getRemoteLight()", m_rlight);
    return m_rlight;
}

// Has the same value as getRemoteLight() after each refresh, because both members are filled from
// one position of the record.
int CSettingCtrl::getRemoteHorn()
{
    zel_debug_log(2011, 8, "%s,m_rhorn =  %d\n", "getRemoteHorn()", m_rhorn);
    return m_rhorn;
}

int CSettingCtrl::getRemoteEngines()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteEngines()");
    return m_rengines;
}

int CSettingCtrl::getRemoteAir()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteAir()");
    return m_rair;
}

int CSettingCtrl::getRemoteSeat()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteSeat()");
    return m_rseat;
}

int CSettingCtrl::getRemoteEnginelock()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteEnginelock()");
    return m_renginelock;
}

int CSettingCtrl::getRemoteDoor()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteDoor()");
    return m_rdoor;
}

int CSettingCtrl::getRemoteWindow()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteWindow()");
    return m_rwindow;
}

int CSettingCtrl::getRemoteSunRoof()
{
    zel_debug_log(2011, 8, "%s\n", "getRemoteSunRoof()");
    return m_rsunroof;
}

// The fault state arrives in the same record as the permissions and is refreshed together with
// them.
int CSettingCtrl::getFault()
{
    zel_debug_log(2011, 8, "%s\n", "getFault()");
    return m_rfault;
}

int CSettingCtrl::getVehicle()
{
    zel_debug_log(2011, 8, "%s\n", "getVehicle()");
    return m_rvehicle;
}

// Returns nothing. The bridge answers by emitting its record, and the members change when
// remoteFromGetChangedEvent() receives it.
void CSettingCtrl::getRemote()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::getRemote()");
    m_settingLib->getRemote();
}

// Item and state are composed by the page and passed through unmapped; the
// new state comes back by notification.
void CSettingCtrl::setRemote(int iRemoteM, int iRemoteS)
{
    zel_debug_log(2011, 8, "%s, iRemoteM = %d, iRemoteS = %d\n", "setRemote()", iRemoteM, iRemoteS);
    m_settingLib->setRemote(iRemoteM, iRemoteS);
}

// Position 3 feeds both light and horn; 2 and 9..11 are not used.
void CSettingCtrl::applyRemoteStates(const int (&states)[APP_COMM_REMOTE_POS_COUNT], const char* where)
{
    // All eleven members are written before the first signal, so a handler that reads several
    // getters sees one consistent set and not a mix of old and new states.
    m_rfault = states[APP_COMM_REMOTE_POS_FAULT];
    m_rvehicle = states[APP_COMM_REMOTE_POS_VEHICLE];
    // Light and horn share one permission: a 1 at this position sets both m_rlight and m_rhorn to
    // 1.
    m_rlight = states[APP_COMM_REMOTE_POS_LIGHT_HORN];
    m_rhorn = states[APP_COMM_REMOTE_POS_LIGHT_HORN];
    m_rengines = states[APP_COMM_REMOTE_POS_ENGINE];
    m_rair = states[APP_COMM_REMOTE_POS_AIR];
    m_rseat = states[APP_COMM_REMOTE_POS_SEAT];
    m_renginelock = states[APP_COMM_REMOTE_POS_ENGINE_LOCK];
    m_rdoor = states[APP_COMM_REMOTE_POS_DOOR];
    m_rwindow = states[APP_COMM_REMOTE_POS_WINDOW];
    m_rsunroof = states[APP_COMM_REMOTE_POS_SUNROOF];

    // The signals go out on each refresh without comparing old and new values, so a handler may
    // run although its state is unchanged.
    emit faultChanged();
    emit vehicleChanged();
    emit remoteLightChanged();
    emit remoteHornChanged();
    emit remoteEnginesChanged();
    emit remoteAirChanged();
    emit remoteSeatChanged();
    emit remoteEnginelockChanged();
    emit remoteDoorChanged();
    emit remoteWindowChanged();
    emit remoteSunRoofChanged();

    // These traces use the caller's name, which shows whether a query or a notification brought
    // the states.
    zel_debug_log(2011, 4, "%s, m_rfault ============= %d\n", where, m_rfault);
    zel_debug_log(2011, 4, "%s, m_rvehicle ============= %d\n", where, m_rvehicle);
    zel_debug_log(2011, 4, "%s, m_rlight ============= %d\n", where, m_rlight);
    zel_debug_log(2011, 4, "%s, m_rhorn ============= %d\n", where, m_rhorn);
    zel_debug_log(2011, 4, "%s, m_rengines ============= %d\n", where, m_rengines);
    zel_debug_log(2011, 4, "%s, m_rair ============= %d\n", where, m_rair);
    zel_debug_log(2011, 4, "%s, m_rseat ============= %d\n", where, m_rseat);
    zel_debug_log(2011, 4, "%s, m_renginelock ============= %d\n", where, m_renginelock);
    zel_debug_log(2011, 4, "%s, m_rdoor ============= %d\n", where, m_rdoor);
    zel_debug_log(2011, 4, "%s, m_rwindow ============= %d\n", where, m_rwindow);
    zel_debug_log(2011, 4, "%s, m_rsunroof ============== %d\n", where, m_rsunroof);
}

// Path of the query started by getRemote(). The record comes by value, so no lock is needed.
// Without a service handle the bridge sends a zeroed record, and all the states become 0.
void CSettingCtrl::remoteFromGetChangedEvent(app_comm_remote_setting_sts_info_t statRemote)
{
    static const char* const where = "remoteFromGetChangedEvent()";
    zel_debug_log(2011, 2, "%s\n", where);
    int states[APP_COMM_REMOTE_POS_COUNT];
    // Copies the full record into plain ints, the form that lets both event paths share
    // applyRemoteStates().
    for (int i = 0; i < APP_COMM_REMOTE_POS_COUNT; ++i) {
        states[i] = statRemote.sts[i];
    }
    applyRemoteStates(states, where);
}

// The record belongs to the bridge and a later notification may overwrite it:
// it is read under the bridge's lock, and the bytes are unsigned.
void CSettingCtrl::remoteFromCallBackChangedEvent(hmi_remote_t* CurrRemote)
{
    static const char* const where = "remoteFromCallBackChangedEvent()";
    zel_debug_log(2011, 2, "%s\n", where);
    // Tested before the lock and the first read; on null the members keep their states and no
    // signal is emitted.
    if (!CurrRemote) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, CurrRemote = %d\n", where, 0);
        return;
    }
    // Ten positions feed the eleven members, as light and horn share one. A new state has to be
    // added here, in applyRemoteStates() and in the positions the bridge copies, or it would stay
    // 0 on this path.
    static const int kUsed[] = {APP_COMM_REMOTE_POS_FAULT,       APP_COMM_REMOTE_POS_VEHICLE,
                                APP_COMM_REMOTE_POS_LIGHT_HORN,  APP_COMM_REMOTE_POS_ENGINE,
                                APP_COMM_REMOTE_POS_AIR,         APP_COMM_REMOTE_POS_SEAT,
                                APP_COMM_REMOTE_POS_ENGINE_LOCK, APP_COMM_REMOTE_POS_DOOR,
                                APP_COMM_REMOTE_POS_WINDOW,      APP_COMM_REMOTE_POS_SUNROOF};
    // Starts at zero so that positions outside kUsed have a defined value.
    int states[APP_COMM_REMOTE_POS_COUNT] = {};
    {
        // Guards against the service thread writing the record during the copy. If two
        // notifications arrive before the first event runs, both events read the newer states. The
        // lock ends with this block, so the signal handlers run without it and cannot hold up the
        // service thread.
        std::lock_guard<std::mutex> lock(m_settingLib->remoteMutex());
        for (int position : kUsed) {
            // Keeps a byte above 127 positive where char is signed: 0xFF becomes 255, not -1.
            states[position] = static_cast<unsigned char>(CurrRemote->sts[position]);
        }
    }
    applyRemoteStates(states, where);
}
