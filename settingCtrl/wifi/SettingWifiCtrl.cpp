// Wi-Fi worker: each slot calls the matching bridge wrapper on the worker
// thread and, for queries, answers with a signal that the controller receives
// on the GUI thread.
#include "SettingWifiCtrl.h"

#include <QDebug>
#include <QEvent>
#include <cstdlib>

#include "../HandOff.h"
#include "../SettingLib.h"
#include "ScanList.h"
#include "hmi/HmiLog.h"

// Built without a parent because Qt refuses to move an object that has one to another thread.
CSettingWifiCtrl::CSettingWifiCtrl() : QObject(nullptr), m_settingLib(CSettingLib::instance())
{
    // Neither block is filled or read in this class; only whether the pointer is null matters. If
    // malloc fails here, slot_reqWifiListChangedOK() or slot_getAPiList() skips its query and
    // reports an empty result.
    m_pListData = std::malloc(sizeof(wpa_bss_info_t));
    m_wifiAPListData = std::malloc(sizeof(station_info_t));
}

CSettingWifiCtrl::~CSettingWifiCtrl()
{
    static const char* const where = "CSettingWifiCtrl::~CSettingWifiCtrl()";
    // Nothing between constructor and destructor reassigns the pointer, so null here means the
    // allocation failed at construction.
    if (m_pListData) {
        std::free(m_pListData);
        m_pListData = nullptr;
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_pListData = %d\n", where, 0);
    }
    if (m_wifiAPListData) {
        std::free(m_wifiAPListData);
        m_wifiAPListData = nullptr;
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiAPListData = %d\n", where, 0);
    }
}

bool CSettingWifiCtrl::event(QEvent* e)
{
    // Qt delivers a queued slot call as a MetaCall event. received() has to come before
    // QObject::event(), because that call runs the slot and reads the arguments stored by the
    // sending thread.
    if (e->type() == QEvent::MetaCall) {
        handoff::received();
    }
    return QObject::event(e);
}

void CSettingWifiCtrl::slot_setWifiSwitchState(int iWifiSwitchState)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_setWifiSwitchState()");
    // Setters emit nothing. A caller that wants the resulting state queues
    // slot_getWifiSwitchState() afterwards, which runs once this call has returned.
    m_settingLib->setWifiSwitchState(iWifiSwitchState);
}

void CSettingWifiCtrl::slot_getWifiSwitchState()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getWifiSwitchState()");
    const int wifiSwitch = m_settingLib->getWifiSwitchState();
    qDebug() << "CSettingWifiCtrl::slot_getWifiSwitchState wifiSwitch" << wifiSwitch;
    emit wifiSwitchChanged(wifiSwitch);
}

void CSettingWifiCtrl::slot_setAPSwitchState(int iAPSwitchState)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_setAPSwitchState()");
    m_settingLib->setWifiAPSwitchState(iAPSwitchState);
}

void CSettingWifiCtrl::slot_getAPSwitchState()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getAPSwitchState()");
    const int apSwitch = m_settingLib->getWifiAPSwitchState();
    zel_debug_log(2011, 8, "%s, apSwitch = %d\n", "CSettingCtrl::slot_getAPSwitchState()", apSwitch);
    emit apSwitchChanged(apSwitch);
}

void CSettingWifiCtrl::slot_getWifiList()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getWifiList()");
    // Only issues the request. The records go out later, when slot_reqWifiListChangedOK() runs and
    // emits wifiListChanged.
    m_settingLib->reqGetWifiList();
}

// The argument is not used: every state queries the count the same way.
void CSettingWifiCtrl::slot_getAPiList(int)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getAPiList()");
    int count = 0;
    if (m_wifiAPListData) {
        count = m_settingLib->getWifiAPList();
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiAPListData = %d\n",
                            "CSettingCtrl::slot_getAPiList()", 0);
    }
    // Emitted on both paths, so without the gate block the receiver gets a count of 0 instead of
    // no answer.
    emit apListChanged(count);
}

void CSettingWifiCtrl::slot_reqConnWifi(QString reqConnSSID, QString reqConnAuthType, QString reqPasswd)
{
    // The UTF-8 copies serve the trace only; the wrapper gets the original strings. The password
    // is kept out of the trace.
    const QByteArray ssid = reqConnSSID.toUtf8();
    const QByteArray authType = reqConnAuthType.toUtf8();
    zel_debug_log(2011, 8, "%s, reqConnSSID = %s\n", "CSettingWifiCtrl::slot_reqConnWifi()",
                  ssid.constData());
    zel_debug_log(2011, 8, "%s, reqConnAuthType = %s\n", "CSettingWifiCtrl::slot_reqConnWifi()",
                  authType.constData());
    qDebug() << "CSettingWifiCtrl::slot_reqConnWifi" << reqConnSSID << reqConnAuthType;
    m_settingLib->requestConnectWifi(reqConnSSID, reqConnAuthType, reqPasswd);
}

void CSettingWifiCtrl::slot_reqDisConnWifi(QString currConnSSID)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_reqDisConnWifi()");
    m_settingLib->requestDisConnectWifi(currConnSSID);
}

void CSettingWifiCtrl::slot_requestHandSet(QString handSetSSID, QString handSetPasswd,
                                           QString handSetAuthType)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_requestHandSet()");
    // The password comes before the authentication type here, the reverse of slot_reqConnWifi().
    // All three are QString, so swapped arguments would compile without a warning.
    m_settingLib->requestHandSet(handSetSSID, handSetPasswd, handSetAuthType);
}

void CSettingWifiCtrl::slot_getCurrConnWifiInfo()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getCurrConnWifiInfo()");
    // No signal is emitted from this slot, and nothing the wrapper may return is used.
    m_settingLib->getCurrConnWifiInfo();
}

void CSettingWifiCtrl::slot_getCurrConnWifiLevel()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getCurrConnWifiLevel()");
    m_settingLib->getCurrConnWifiLevel();
}

void CSettingWifiCtrl::slot_setWifiAPSSID(QString sWifiAPSSID)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_setWifiAPSSID()");
    m_settingLib->setWifiAPSSID(sWifiAPSSID);
}

void CSettingWifiCtrl::slot_setWifiAPPasswd(QString sWifiAPPasswd)
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_setWifiAPPasswd()");
    m_settingLib->setWifiAPPasswd(sWifiAPPasswd);
}

void CSettingWifiCtrl::slot_getWifiAPSSID()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getWifiAPSSID()");
    emit apSSIDChanged(m_settingLib->getWifiAPSSID());
}

void CSettingWifiCtrl::slot_WifiAPPasswd()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_WifiAPPasswd()");
    // Unlike the DNS slot below, this one does not trace the value it emits.
    emit aPPasswdChanged(m_settingLib->getWifiAPPasswd());
}

void CSettingWifiCtrl::slot_disableWifi()
{
    m_settingLib->disableWifi();
}

void CSettingWifiCtrl::slot_recoveryWifi()
{
    m_settingLib->recoveryWifi();
}

void CSettingWifiCtrl::slot_getInternetDNS()
{
    const QString dns = m_settingLib->getInternetDNS();
    // The temporary from toUtf8() lives until the end of this statement, which keeps constData()
    // valid during the call; a pointer saved for later use would dangle.
    zel_debug_log(2002, 2, "%s,sDNS = %s\n", "CSettingCtrl::slot_getInternetDNS()", dns.toUtf8().constData());
    emit internetDNSChanged(dns);
}

void CSettingWifiCtrl::slot_setInternetDNS(QString internetDNS)
{
    m_settingLib->setInternetDNS(internetDNS);
}

// The scan array belongs to the bridge and changes with the next query on this
// thread; the controller reads the list later on the GUI thread. So every
// notification carries a copy of its own, which the controller frees once it
// has built its rows.
void CSettingWifiCtrl::slot_reqWifiListChangedOK()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_reqWifiListChangedOK()");
    if (!m_pListData) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_pListData = %d\n",
                            "CSettingCtrl::slot_reqWifiListChangedOK()", 0);
        // The receiver is still notified, with no records. It may pass the null pointer to
        // scanlist::release(), which ignores it.
        handoff::queued([&] { emit wifiListChanged(0, nullptr); });
        return;
    }
    wpa_bss_info_t* list = nullptr;
    // The wrapper points list at the bridge's own array, so this slot must not free it and has to
    // copy it before another query runs.
    const int count = m_settingLib->getWifiList(&list);
    wpa_bss_info_t* copy = scanlist::copy(list, count);
    // A null list also gives a null copy, but that is not an allocation failure, so only a list
    // that could not be copied is logged.
    if (list && !copy) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, pList = %d\n", "CSettingCtrl::slot_reqWifiListChangedOK()",
                            0);
    }
    // The count is sent only along with a copy: with 12 records and a failed copy, the receiver
    // gets 0 and null. With a count of 0 and a non-null list, copy() still allocates one record,
    // so the receiver must release the pointer even when there are no rows to build. The lambda
    // captures locals by reference and therefore must run before this slot returns.
    handoff::queued([&] { emit wifiListChanged(copy ? count : 0, copy); });
}

void CSettingWifiCtrl::slot_getConnSSID()
{
    zel_debug_log(2011, 8, "%s\n", "CSettingCtrl::slot_getConnSSID()");
    qDebug() << "CSettingWifiCtrl::slot_getConnSSID slot_getConnSSID slot_getConnSSID ";
    m_settingLib->getCurrConnWifiSSID();
}
