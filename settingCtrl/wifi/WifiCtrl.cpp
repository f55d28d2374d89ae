// Wi-Fi station: the switch, the network list, connecting, adding a network
// by hand, the current connection, and the dispatcher of every Wi-Fi event.
// Runs on the GUI thread; network manager requests go to the worker as
// queued signals. Switch values are coded 0 = on, 1 = off.
#include <QDebug>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../ServiceBounds.h"
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "ScanList.h"
#include "WifiText.h"
#include "hmi/HmiLog.h"

namespace {

// One row of text columns, each pushed as a UTF-16 text.
CListItem* textRow(std::initializer_list<QString> columns)
{
    // The caller takes over the new item. Columns are told apart by position alone: the first text
    // in the list becomes the first column, so the order given in slot_wifiListChanged() is the
    // order readers of the model rely on.
    auto* item = new CListItem;
    for (const QString& text : columns) {
        // length() counts UTF-16 units, not characters, which matches the units utf16() points at.
        // A character outside the basic plane counts as 2.
        item->pushData(DATA_TYPE_STRING, text.utf16(), text.length());
    }
    return item;
}

// An open network's name comes with one leading character; it is dropped
// whole (a character outside the basic plane is two UTF-16 units).
QString dropFirstCharacter(const QString& name)
{
    if (name.isEmpty()) {
        return name;
    }
    // The size test comes first so that at(1) is not read on a name of one unit. "xCafe" gives
    // width 1 and "Cafe"; a surrogate pair in front gives width 2. A high surrogate without its
    // partner counts as 1, and a name of one character becomes empty.
    const int width =
        (name.size() > 1 && name.at(0).isHighSurrogate() && name.at(1).isLowSurrogate()) ? 2 : 1;
    return name.mid(width);
}

} // namespace

// ---- Properties ---------------------------------------------------------------------

int CSettingCtrl::getWifiSwitchState()
{
    // The 0 returned below is a fixed value, not the switch state, although 0 is also the code for
    // on. A caller that needs the state at once uses getWifiSwitchStateBase().
    zel_debug_log(2011, 8, "%s\n", "getWifiSwitchState()");
    emit getWifiSwitch(); // the worker answers through wifiSwiChanged
    return 0;
}

void CSettingCtrl::setWifiSwitchState(int iWifiSwitchState)
{
    zel_debug_log(2011, 8, "%s, iWifiSwitchState = %d\n", "setWifiSwitchState()", iWifiSwitchState);
    // Nothing is stored here. The bridge decides from the current station and hotspot states
    // whether the request leads to a call at all.
    emit setWifiSwitch(iWifiSwitchState);
}

int CSettingCtrl::getWifiTotalCount()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiTotalCount()");
    return m_wifiTotalCount;
}

QObject* CSettingCtrl::getWifiListModel()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiListModel()");
    return m_wifiListModel;
}

QString CSettingCtrl::getHandSetSSID()
{
    zel_debug_log(2011, 8, "%s\n", "getHandSetSSID()");
    return m_handSetSSID;
}

void CSettingCtrl::setHandSetSSID(QString handSetSSID)
{
    zel_debug_log(2011, 8, "%s, handSetSSID = %s\n", "setHandSetSSID()", handSetSSID.toUtf8().constData());
    // The member is set before the signal, so a receiver that reads the property back at once gets
    // the new name. The other setters keep this order too.
    m_handSetSSID = handSetSSID;
    emit wifiHandSetSSIDChanged();
}

QString CSettingCtrl::getHandSetAuthType()
{
    zel_debug_log(2011, 8, "%s\n", "getHandSetAuthType()");
    return m_handSetAuthType;
}

// An open network ("0") needs no key: the request goes out at once.
void CSettingCtrl::setHandSetAuthType(QString handSetAuthType)
{
    zel_debug_log(2011, 8, "%s, handSetAuthType = %s\n", "setHandSetAuthType()",
                  handSetAuthType.toUtf8().constData());
    m_handSetAuthType = handSetAuthType;
    // The name must be set before the type: with "0" the request leaves from inside this setter
    // and takes whatever m_handSetSSID holds at that moment. For the other types the key is still
    // to come, and requestHandSet() is called separately afterwards.
    if (m_handSetAuthType == QLatin1String("0")) {
        requestHandSet();
    } else {
        emit wifiHandSetAuthTypeChanged();
    }
}

QString CSettingCtrl::getHandSetPasswd()
{
    zel_debug_log(2011, 8, "%s\n", "getHandSetPasswd()");
    return m_handSetPasswd;
}

void CSettingCtrl::setHandSetPasswd(QString handSetPasswd)
{
    zel_debug_log(2011, 8, "%s\n", "setHandSetPasswd()"); // the key is not traced
    m_handSetPasswd = handSetPasswd;
    emit wifiHandSetPasswdChanged();
}

bool CSettingCtrl::getCurrConnState()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrConnState()");
    return m_currConnState;
}

QString CSettingCtrl::getCurrConnSSID()
{
    zel_debug_log(2011, 8, "%s, m_currConnSSID = %s\n", "getCurrConnSSID()",
                  m_currConnSSID.toUtf8().constData());
    return m_currConnSSID;
}

QString CSettingCtrl::getCurrConnBSSID()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrConnBSSID()");
    return m_currConnBSSID;
}

int CSettingCtrl::getCurrConnAuthType()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrConnAuthType()");
    return m_currConnAuthType;
}

int CSettingCtrl::getCurrConnSignalLevel()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrConnSignalLevel()");
    return m_currConnSignalLevel;
}

QString CSettingCtrl::getReqConnSSID()
{
    zel_debug_log(2011, 8, "%s\n", "getReqConnSSID()");
    return m_reqConnSSID;
}

QString CSettingCtrl::getRenameInput()
{
    zel_debug_log(2011, 8, "%s\n", "getRenameInput()");
    return m_renameInput;
}

void CSettingCtrl::setRenameInput(QString qRenameInput)
{
    zel_debug_log(2011, 8, "%s, qRenameInput = %s\n", "setRenameInput()", qRenameInput.toUtf8().constData());
    m_renameInput = qRenameInput;
    emit renameInputChanged();
}

// ---- Invokables ------------------------------------------------------------------------

int CSettingCtrl::getWifiSwitchStateBase()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiSwitchStateBase()");
    // Asks the network manager directly on the calling thread instead of going through the worker.
    // The answer is 1, off, when the bridge has no network manager handle.
    return m_settingLib->getWifiSwitchState();
}

int CSettingCtrl::getWifiSwitchState1()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiSwitchState1()");
    return m_settingLib->getWifiSwitchState();
}

void CSettingCtrl::getWifiList()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiList()");
    // Only places the request. The rows arrive later, when slot_wifiListChanged() gets the scan
    // result.
    emit getWifiListSignal();
}

void CSettingCtrl::setConnWifiInfo(QString ssid, QString authType)
{
    zel_debug_log(2011, 8, "%s, ssid = %s\n", "setConnWifiInfo()", ssid.toUtf8().constData());
    zel_debug_log(2011, 8, "%s, authType = %s\n", "setConnWifiInfo()", authType.toUtf8().constData());
    // Remembers the target for reqConnWifi(), which is given the key alone. Name and type are
    // replaced together, so that a new name is not sent with the type of the network chosen
    // before.
    m_reqConnSSID = ssid;
    m_reqConnAuthType = authType;
    emit reqConnSSIDChanged();
}

void CSettingCtrl::reqConnWifi(QString reqPasswd)
{
    zel_debug_log(2011, 8, "%s\n", "reqConnWifi()"); // the key is not traced
    // Needs setConnWifiInfo() first, otherwise the request goes to the previous target or to an
    // empty name. The order is name, type, key. All three are QString, so the compiler would not
    // notice a swap.
    emit reqConnWifiSignal(m_reqConnSSID, m_reqConnAuthType, reqPasswd);
}

void CSettingCtrl::requestDisConnectWifi()
{
    zel_debug_log(2011, 8, "%s\n", "requestDisConnectWifi()");
    // Name and BSSID are those of the last reported connection, so both are empty once event 5 has
    // cleared them.
    emit reqDisConnWifiSignal(m_currConnSSID, m_currConnBSSID);
}

void CSettingCtrl::requestHandSet()
{
    zel_debug_log(2011, 8, "%s\n", "requestHandSet()");
    if (m_handSetAuthType == QLatin1String("0")) {
        // Overwrites any key typed before, so that a key meant for another network does not go out
        // with an open one.
        m_handSetPasswd = QStringLiteral("NONE");
    }
    // The key comes before the type here, as in CSettingLib::requestHandSet(), while the connect
    // request has the type before the key.
    emit requestHandSetSingal(m_handSetSSID, m_handSetPasswd, m_handSetAuthType);
}

void CSettingCtrl::setLineConnWifiInfo(QString ssid, int lineDiagWifiState)
{
    zel_debug_log(2011, 8, "%s, ssid = %s\n", "setLineConnWifiInfo()", ssid.toUtf8().constData());
    // Starts no scan and checks nothing yet. The next scan result is searched for this name, and
    // only while the state is 1.
    m_lineConnSSID = ssid;
    m_lineDiagWifiState = lineDiagWifiState;
}

void CSettingCtrl::getWifiCurrConnSSID()
{
    zel_debug_log(2011, 8, "%s, m_currConnSSID = %s\n", "getWifiCurrConnSSID()",
                  m_currConnSSID.toUtf8().constData());
    // The answer comes back through wifiClientConnSSIDEvent(). The name traced above is the one
    // known before the query.
    emit getConnSSID();
}

void CSettingCtrl::getWifiCurrConnBSSID()
{
    zel_debug_log(2011, 8, "%s, m_currConnSSID = %s\n", "getWifiCurrConnBSSID()",
                  m_currConnSSID.toUtf8().constData());
    emit getConnBSSID();
}

// ---- Events ------------------------------------------------------------------------------

void CSettingCtrl::wifiClientStateEvent(int eventid)
{
    static const char* const where = "wifiClientStateEvent()";
    zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
    qDebug() << "CSettingCtrl::wifiClientStateEvent eventid" << eventid;
    // The numbers are the event ids that wifiEventId() in WifiLib.cpp makes from the network
    // manager's state codes; state 7, for example, becomes event 2. A new event needs an entry in
    // that table and a case here, or it ends in the error log.
    switch (eventid) {
    case 0: // station switched on
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiSwitchStateChanged(true);
        emit wifiAPSwitchStateChanged();
        break;
    case 1: // Wi-Fi switched off
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        // Cleared before the signals go out, so that a receiver calling getCurrConnState() already
        // reads false.
        m_currConnState = false;
        emit connStateChanged();
        emit wifiSwitchStateChanged(false);
        emit wifiAPSwitchStateChanged();
        emit wifiDisConnectOK();
        break;
    case 2: // connected: fetch the details
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        // A connection is not announced yet. The record has to be fetched first, and
        // wifiClientConnEvent() announces it once the name is known.
        emit getCurrConnWifiInfoSingal();
        break;
    case 3:
        zel_debug_log(2011, 8, "%s, eventid = %d \n",
                      "CSettingCtrl::wifiClientStateEvent()-------->HMI_WIFI_CONNECT_FAIL_BY_ERR_KEY",
                      eventid);
        // A wrong key has its own signal, apart from the general failure of event 4, so that a
        // receiver can tell the two apart.
        emit wifiConnectNGByErrorKey();
        break;
    case 4:
        zel_debug_log(2011, 8, "%s, eventid = %d \n",
                      "CSettingCtrl::wifiClientStateEvent()----------->HMI_WIFI_CONNECT_FAIL", eventid);
        emit wifiConnectNG();
        break;
    case 5: // disconnected
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        m_currConnState = false;
        // With name and BSSID empty, the next scan no longer takes the former network for the
        // connected one and leaves it in scan order.
        m_currConnSSID.clear();
        m_currConnBSSID.clear();
        emit connStateChanged();
        emit wifiDisConnectOK();
        // Ends a name query still under way; without this the ticks would go on asking for the
        // name of a connection that is gone.
        m_pConnSSIDTimer->stop();
        break;
    case 6:
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiDisConnectNG();
        break;
    case 7:
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiAPSSIDChanged();
        emit wifiApSSIDorPasswdSuccess();
        break;
    case 8:
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiAPSSIDSetFailed();
        // Goes out after a failure as well as after a success, here and for the password, so it
        // tells that the attempt is over and not how it ended. The signal before it carries the
        // result.
        emit wifiApSSIDorPasswdSuccess();
        break;
    case 9:
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiAPPasswdChanged();
        emit wifiApSSIDorPasswdSuccess();
        break;
    case 10:
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit wifiAPPasswdSetFailed();
        emit wifiApSSIDorPasswdSuccess();
        break;
    case 11: // station dropped; the hotspot switch changed
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        m_currConnState = false;
        emit connStateChanged();
        emit wifiAPSwitchStateChanged();
        break;
    case 12: // client list changed: provisional rows from the stored names
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        // The state is set before the list is asked for, so that it already holds when
        // getWifiAPList() runs. Events 12, 13 and 16 set 0, 1 and 2.
        m_apListState = 0;
        getWifiAPList();
        break;
    case 13: // client count changed
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        m_apListState = 1;
        getWifiAPList();
        break;
    case 14:
        zel_debug_log(2002, 8, "%s, eventid = %d \n",
                      "wifiClientStateEvent()-->CSettingLib::HMI_WIFI_SET_DNS_SUCCESS", eventid);
        getInternetDNS(); // the DNS value is read again
        break;
    case 16: // the full client list follows through the list callback
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        m_apListState = 2;
        break;
    case 17: // scan results ready
        zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
        emit reqWifiListChangedOK();
        break;
    default:
        app_errorlog_output("HMI", "LOG_ERR", "%s, eventid = %d\n", where, eventid);
        break;
    }
}

void CSettingCtrl::wifiClientConnEvent(wpa_bss_info_t wifiInfo)
{
    static const char* const where = "wifiClientConnEvent()";
    // sizeof is taken on the record's own array and gives the length of the whole field. On a
    // plain pointer it would give the size of the pointer.
    const QByteArray ssid = wifitext::fieldBytes(wifiInfo.ssid, sizeof(wifiInfo.ssid));
    const QByteArray bssid = wifitext::fieldBytes(wifiInfo.bssid, sizeof(wifiInfo.bssid));
    zel_debug_log(2011, 8, "%s, wifiInfo = %s \n", where, ssid.constData());
    zel_debug_log(2011, 8, "%s, strlen_ssid = %d\n", where, ssid.size());

    // All four values are stored before the first signal, so a receiver never sees the new name
    // beside the old BSSID or type.
    m_currConnSSID = QString::fromUtf8(ssid);
    m_currConnBSSID = QString::fromUtf8(bssid);
    m_currConnAuthType = wifiInfo.auth_type;
    m_currConnSignalLevel = wifiInfo.signal_level;
    zel_debug_log(2011, 8, "%s, m_currConnBSSID = %s \n", where, bssid.constData());
    zel_debug_log(2011, 8, "%s, strlen m_currConnBSSID before = %d\n", where, bssid.size());

    emit connAuthTypeChanged();
    // An empty name also comes from a record the bridge could not fill. In that case wifiConnectOK
    // waits for wifiClientConnSSIDEvent(), so that success is not shown without a name.
    if (m_currConnSSID.isEmpty()) {
        // The name is not known yet: ask for it now and every 200 ms.
        getWifiCurrConnSSID();
        // Each new connection gets a full round of queries: one now, then ticks at 200, 400 and so
        // on up to 1200 ms. Without the reset, a count left over from an earlier round would cut
        // this one short.
        m_connSSIDRetryCount = 0;
        m_pConnSSIDTimer->start(200);
    } else {
        m_currConnState = true;
        emit connStateChanged();
        emit connSSIDChanged();
        emit wifiConnectOK();
    }

    zel_debug_log(2011, 8, "%s, strlen m_currConnBSSID after = %d\n", where, m_currConnBSSID.toUtf8().size());
    getWifiList(); // a new scan puts the connected network on top
}

void CSettingCtrl::wifiClientConnLevelEvent(int level)
{
    zel_debug_log(2011, 8, "%s, level = %d \n", "wifiClientConnLevelEvent()", level);
    m_currConnSignalLevel = level;
}

// At most seven name queries: one at the start, six on the ticks.
void CSettingCtrl::getConnSSIDSlot()
{
    zel_debug_log(2011, 8, "%s, m_connSSIDRetryCount = %d\n", "getConnSSIDSlot()", m_connSSIDRetryCount);
    // The count is tested before it is raised, so the values 0 to 5 ask and 6 and above do not.
    // The timer itself is stopped elsewhere: by a name arriving, by event 5 or by the switch going
    // off.
    if (m_connSSIDRetryCount <= 5) {
        getWifiCurrConnSSID();
    }
    ++m_connSSIDRetryCount;
}

void CSettingCtrl::wifiClientConnSSIDEvent(QString ssid)
{
    zel_debug_log(2011, 8, "%s, ssid = %s\n", "wifiClientConnSSIDEvent()", ssid.toUtf8().constData());
    m_currConnSSID = ssid;
    // An empty answer leaves the timer running, so the next tick asks again. The first real name
    // ends the round and reports the connection that wifiClientConnEvent() held back.
    if (!ssid.isEmpty()) {
        m_pConnSSIDTimer->stop();
        emit wifiConnectOK();
    }
    emit connSSIDChanged();
}

void CSettingCtrl::slot_wifiSwitchChanged(int iWifiSwitch)
{
    zel_debug_log(2011, 8, "%s,iWifiSwitch = %d\n", "CSettingCtrl::slot_wifiSwitchChanged()", iWifiSwitch);
    // 1 is off: no name is worth asking for any more, and without a BSSID no scan row can count as
    // the connected one.
    if (iWifiSwitch == 1) {
        m_pConnSSIDTimer->stop();
        m_currConnBSSID.clear();
    }
    emit wifiSwiChanged(iWifiSwitch);
}

// Rebuilds the network list from a scan. `pList` is the copy the worker made
// for this notification (ScanList.h); it is released here.
void CSettingCtrl::slot_wifiListChanged(int iCount, wpa_bss_info_t* pList)
{
    static const char* const where = "CSettingCtrl::slot_wifiListChanged()";
    // Never more rows than the list holds records.
    iCount =
        servicebounds::bound(where, "iCount", iCount, servicebounds::kMaxScanEntries,
                             pList ? servicebounds::heldRecords(pList, sizeof(wpa_bss_info_t)) : SIZE_MAX);
    // The old rows go before the new list is looked at, so they also disappear when the scan
    // brought nothing or a null list.
    if (m_wifiListModel) {
        if (m_wifiListModel->rowCount() != 0) {
            m_wifiListModel->removeAll();
        }
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiListModel = %d\n", where, 0);
    }
    m_wifiTotalCount = iCount;
    // With no list there is nothing to read or release, so the function may leave here. Any return
    // added further down has to release the copy first.
    if (!pList) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, pList = %d\n", where, 0);
        return;
    }

    bool lineMatch = false;
    QString lineMatchType;
    const QByteArray connBssid = m_currConnBSSID.toUtf8();
    for (int i = 0; i < iCount; ++i) {
        const wpa_bss_info_t& entry = pList[i];
        // A record without a name gets no row, since there would be nothing to show or to connect
        // to.
        if (entry.ssid[0] == '\0') {
            zel_debug_log(2011, 8, "SSID is NULL!!!!!!!!!!!!!\n");
            continue;
        }
        QString name = wifitext::fieldText(entry.ssid, sizeof(entry.ssid));
        const QByteArray bssidBytes = wifitext::fieldBytes(entry.bssid, sizeof(entry.bssid));
        const QString bssid = QString::fromUtf8(bssidBytes);
        const QString auth = QString::number(entry.auth_type);
        const QString level = QString::number(entry.signal_level);
        // Every row gets "0" in this column, the connected one included; that one stands out by
        // its place at the top.
        const QString state = QStringLiteral("0");
        m_currConnSignalLevel = entry.signal_level;
        // The name is shortened before the comparisons below, so they see the same text as the row
        // shows.
        if (auth == QLatin1String("0")) {
            name = dropFirstCharacter(name);
        }
        // Compares by name alone. If several access points share the name, the type of the last
        // one in the scan is kept.
        if (m_lineDiagWifiState == 1 && name == m_lineConnSSID) {
            lineMatch = true;
            lineMatchType = auth;
        }

        zel_debug_log(2011, 8, "%s, i = %d\n", where, i);
        zel_debug_log(2011, 8, "%s, ssid = %s\n", where, name.toUtf8().constData());
        zel_debug_log(2011, 8, "%s, bssid = %s\n", where, bssidBytes.constData());
        zel_debug_log(2011, 8, "%s, authType = %s\n", where, auth.toUtf8().constData());
        zel_debug_log(2011, 8, "%s, signalLevel = %s\n", where, level.toUtf8().constData());
        zel_debug_log(2011, 8, "%s, connState = %s\n", where, state.toUtf8().constData());
        // This comparison is only traced; the place of the row is decided by the test on name and
        // BSSID further down.
        zel_debug_log(2011, 8, "%s, strcmp = %d\n", where,
                      std::strcmp(bssidBytes.constData(), connBssid.constData()));
        zel_debug_log(2011, 8, "m_wifiTotalCount = %d\n", m_wifiTotalCount);

        // The loop goes on without a model, because the search for the line network above needs
        // none.
        if (!m_wifiListModel) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiListModel = %d\n", where, 0);
            continue;
        }
        CListItem* item = textRow({name, auth, level, state, bssid});
        zel_debug_log(2011, 8, "%s, m_wifiListModel = %p\n", where, static_cast<void*>(m_wifiListModel));
        // Both must match: another access point of the same network has the same name but a
        // different BSSID, and stays in scan order.
        if (name == m_currConnSSID && bssid == m_currConnBSSID) {
            m_wifiListModel->insertItem(0, item);
            emit connSignalLevelChanged();
        } else {
            m_wifiListModel->addItem(item);
        }
    }
    // The loop above was the last to read the records. What is used from here on, such as
    // lineMatchType, is a QString of its own.
    scanlist::release(pList);

    if (lineMatch) {
        emit lineConnSSIDCheckOK();
        // Makes the network that was found the target of reqConnWifi(), with the type the scan
        // reported; only the key is missing then.
        setConnWifiInfo(m_lineConnSSID, lineMatchType);
    } else {
        // Also sent when no check was asked for, because with m_lineDiagWifiState other than 1 no
        // row can match.
        emit lineConnSSIDCheckNG();
    }
    emit wifiTotalCountChanged();
    emit wifiListChanged();
    // Without a connection there is no level to ask for, so the request is left out.
    if (m_currConnState) {
        emit getConnWifiLevelSignal();
    }
}
