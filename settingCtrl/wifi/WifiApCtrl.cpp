// Hotspot: the switch, the name with its 32-byte limit, the password, the
// client list and the white list. Runs on the GUI thread; the white-list
// calls go to the bridge directly, everything else through the worker.
// The hotspot password is never traced.
#include <QDebug>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../ServiceBounds.h"
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "WifiText.h"
#include "hmi/HmiLog.h"
#include "hmi/Utf8Check.h"

namespace {

constexpr int kMaxApSsidBytes = 32;
// The start-up loader reads the stored full name into a 200-byte buffer.
constexpr int kMaxStoredApSsidBytes = 199;
constexpr int kClientNameSlots = 15;

void addTextRow(CListModel* model, const QString& text, const char* where)
{
    if (!model) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiAPListModel = %d\n", where, 0);
        return;
    }
    auto* item = new CListItem;
    item->pushData(DATA_TYPE_STRING, text.utf16(), text.length());
    model->addItem(item);
}

} // namespace

void CSettingCtrl::clearWifiAPRows()
{
    if (m_wifiAPListModel) {
        m_wifiAPListModel->removeAll();
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_wifiAPListModel = %d\n",
                            "CSettingCtrl::clearWifiAPRows()", 0);
    }
}

// ---- Properties ---------------------------------------------------------------------

int CSettingCtrl::getWifiAPSwitchState()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiAPSwitchState()");
    emit getAPSwitch(); // the worker answers through apSwiChanged
    return 0;
}

void CSettingCtrl::setWifiAPSwitchState(int iWifiAPSwitchState)
{
    zel_debug_log(2011, 8, "%s, iWifiAPSwitchState = %d \n", "setWifiAPSwitchState()", iWifiAPSwitchState);
    emit setAPSwitch(iWifiAPSwitchState);
}

int CSettingCtrl::getWifiAPSwitchStateBase()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiAPSwitchStateBase()");
    return m_settingLib->getWifiAPSwitchState();
}

QString CSettingCtrl::getWifiAPSSID()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiAPSSID()");
    emit getWifiAPSSIDSingal(); // the name arrives through sSIDChanged
    return QStringLiteral("SSID");
}

// A name longer than the hotspot's limit is kept for display, as far as the
// start-up loader reads it back, and sent cut on a whole UTF-8 character.
// The name shown and its flag change only with what the store took.
void CSettingCtrl::setWifiAPSSID(QString sWifiAPSSID)
{
    const QByteArray utf8 = sWifiAPSSID.toUtf8();
    zel_debug_log(2011, 8, "%s, sWifiAPSSID = %s \n", "setWifiAPSSID()", utf8.constData());
    QString name = sWifiAPSSID;
    // The network manager counts the name in UTF-8 bytes.
    if (utf8.size() <= kMaxApSsidBytes) {
        if (settingstore::write(m_confInst, settingstore::kSettingFile,
                                {{settingstore::kSetup, "m_aPSsidOverlengthFlag", 0}})) {
            m_aPSsidOverlengthFlag = 0;
        }
    } else {
        const QString shown = QString::fromUtf8(settingstore::cutUtf8(utf8, kMaxStoredApSsidBytes));
        // The name first: a refused name leaves the flag as it was.
        if (settingstore::write(m_confInst, settingstore::kSettingFile,
                                {{settingstore::kSetup, "m_aPSsid", shown},
                                 {settingstore::kSetup, "m_aPSsidOverlengthFlag", 1}})) {
            m_aPSsidOverlengthFlag = 1;
            m_aPSsid = shown;
        }
        char buffer[300];
        std::memset(buffer, 0, sizeof(buffer));
        std::memcpy(buffer, utf8.constData(), static_cast<size_t>(qMin(utf8.size(), 299)));
        char lastByte = 0;
        FnUTF8EffectiveCheck(kMaxApSsidBytes + 1, buffer, &lastByte, 1);
        name = QString::fromUtf8(buffer);
    }
    emit setWifiAPSSIDSingal(name);
}

QString CSettingCtrl::getWifiAPPasswd()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiAPPasswd()");
    emit getWifiAPPasswdSingal(); // the password arrives through aPPasswordChanged
    return QStringLiteral("PASSWD");
}

void CSettingCtrl::setWifiAPPasswd(QString sWifiAPPasswd)
{
    zel_debug_log(2011, 8, "%s\n", "setWifiAPPasswd()");
    emit setWifiAPPasswdSingal(sWifiAPPasswd);
}

QObject* CSettingCtrl::getWifiAPListModel()
{
    zel_debug_log(2011, 8, "%s\n", "getWifiAPListModel()");
    return m_wifiAPListModel;
}

int CSettingCtrl::getWifiAPConnCount()
{
    zel_debug_log(2011, 8, "%s, m_wifiAPConnCount = %d\n", "getWifiAPConnCount()", m_wifiAPConnCount);
    return m_wifiAPConnCount;
}

int CSettingCtrl::getMiwen()
{
    zel_debug_log(2011, 8, "%s\n", "getMiwen()");
    return m_miwen;
}

void CSettingCtrl::setMiwen(int iMiwen)
{
    zel_debug_log(2011, 8, "%s, iMiwen = %d \n", "setMiwen()", iMiwen);
    m_miwen = iMiwen;
    emit miwenChanged();
}

QObject* CSettingCtrl::getWhiteListModel()
{
    zel_debug_log(2011, 8, "%s\n", "getWhiteListModel()");
    return m_whiteListModel;
}

int CSettingCtrl::getWhiteListTotalCount()
{
    zel_debug_log(2011, 8, "%s\n", "getWhiteListTotalCount()");
    return m_whiteListTotalCount;
}

int CSettingCtrl::getWhiteListSwiState()
{
    zel_debug_log(2011, 8, "%s\n", "getWhiteListSwiState()");
    return m_settingLib->getWhiteListSwiState();
}

void CSettingCtrl::setWhiteListSwiState(int iWhiteListSwiState)
{
    zel_debug_log(2011, 8, "%s, iWhiteListSwiState = %d\n", "setWhiteListSwiState()", iWhiteListSwiState);
    m_settingLib->setWhiteListSwiState(iWhiteListSwiState);
}

// ---- Invokables ------------------------------------------------------------------------

void CSettingCtrl::getWifiAPList()
{
    zel_debug_log(2011, 8, "%s, m_apListState = %d\n", "getWifiAPList()", m_apListState);
    emit getAPListSignal(m_apListState);
}

void CSettingCtrl::getWhiteList()
{
    static const char* const where = "CSettingCtrl::getWhiteList()";
    if (m_whiteListModel && m_whiteListModel->rowCount() != 0) {
        m_whiteListModel->removeAll();
    }
    // m_pWhiteListData is the gate of the query; the entries stay in the bridge's array.
    ap_bw_list_info_t* list = nullptr;
    int count = 0;
    if (m_pWhiteListData) {
        count = m_settingLib->getWhiteList(&list);
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_pWhiteListData = %d\n", where, 0);
    }
    m_whiteListTotalCount = count;
    zel_debug_log(2011, 8, "%s, count = %d\n", where, count);
    zel_debug_log(2011, 8, "%s, m_whiteListTotalCount = %d\n", where, m_whiteListTotalCount);
    if (!m_pWhiteListData) {
        return;
    }
    if (!list) {
        count = 0;
    }
    // The format takes an int: the pointer's low 32 bits, the whole pointer
    // on a 32-bit target.
    app_errorlog_output(
        "HMI", "LOG_ERR", "%s, m_pWhiteListData = %d\n", where,
        static_cast<int>(static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(m_pWhiteListData))));
    for (int i = 0; i < count; ++i) {
        const QByteArray bssid = wifitext::fieldBytes(list[i].bssid, sizeof(list[i].bssid));
        zel_debug_log(2011, 8, "%s, i = %d\n", where, i);
        zel_debug_log(2011, 8, "%s, bssid = %s\n", where, bssid.constData());
        if (m_whiteListModel) {
            const QString text = QString::fromUtf8(bssid);
            auto* item = new CListItem;
            item->pushData(DATA_TYPE_STRING, text.utf16(), text.length());
            m_whiteListModel->addItem(item);
        }
    }
    emit whiteListTotalCountChanged();
    emit whiteListChanged();
}

void CSettingCtrl::changeWhiteList(QString bssid, int reqType)
{
    zel_debug_log(2011, 8, "%s, bssid = %s\n", "changeWhiteList()", bssid.toUtf8().constData());
    zel_debug_log(2011, 8, "%s, reqType = %d\n", "changeWhiteList()", reqType);
    m_settingLib->changeWhiteList(bssid, reqType);
}

// ---- Events ------------------------------------------------------------------------------

void CSettingCtrl::slot_apSwitchChanged(int iAPSwitch)
{
    zel_debug_log(2011, 8, "%s,iAPSwitch = %d\n", "CSettingCtrl::slot_apSwitchChanged()", iAPSwitch);
    emit apSwiChanged(iAPSwitch);
    if (iAPSwitch == 1) {
        m_wifiAPConnCount = 0;
        emit wifiAPConnCountChanged();
        clearWifiAPRows();
    } else {
        m_pConnSSIDTimer->stop();
    }
}

// Client count. After a list change (state 0) the rows are rebuilt from the
// stored names, the newest client (last row) still without one.
void CSettingCtrl::slot_apListChanged(int iCount)
{
    static const char* const where = "CSettingCtrl::slot_apListChanged()";
    zel_debug_log(2011, 8, "%s, m_wifiAPConnCount = %d\n", where, m_wifiAPConnCount);
    m_wifiAPConnCount =
        servicebounds::bound(where, "iCount", iCount, servicebounds::kMaxHotspotClients, SIZE_MAX);
    if (m_apListState != 0) {
        return;
    }
    clearWifiAPRows();
    for (int i = 0; i < m_wifiAPConnCount; ++i) {
        const bool known = i != m_wifiAPConnCount - 1 && i < kClientNameSlots;
        addTextRow(m_wifiAPListModel, known ? m_wifiAPNames[i] : QString(), where);
    }
    emit wifiAPConnCountChanged();
    emit wifiAPListChanged();
}

// The full client list, shown last element first. The array is the
// controller's from now on and is kept until the next one arrives.

void CSettingCtrl::slot_apListChangedSuccess(station_info_t* apList)
{
    static const char* const where = "CSettingCtrl::slot_apListChangedSuccess()";
    zel_debug_log(2011, 8, "%s, m_wifiAPConnCount = %d\n", where, m_wifiAPConnCount);
    clearWifiAPRows();
    for (QString& name : m_wifiAPNames) {
        name.clear();
    }
    if (!apList) {
        qDebug() << "slot_apListChangedSuccess ------->apList == NULL";
        return;
    }
    // The list carries its length only in its first element: a count beyond
    // what any hotspot can hold, or beyond the elements that came, is cut
    // there.
    const size_t held = servicebounds::heldRecords(apList, sizeof(station_info_t));
    const int count = held == 0 ? 0
                                : servicebounds::bound(where, "station_count", apList[0].station_count,
                                                       servicebounds::kMaxHotspotClients, held);
    m_wifiAPConnCount = count;
    for (int k = 0; k < count; ++k) {
        const station_info_t& client = apList[count - 1 - k];
        const QString name = wifitext::fieldText(client.device_name, sizeof(client.device_name));
        if (k < kClientNameSlots) {
            m_wifiAPNames[k] = name;
        }
        if (m_wifiAPListModel) {
            addTextRow(m_wifiAPListModel, name, where);
        }
    }
    if (m_pStationList && m_pStationList != apList) {
        std::free(m_pStationList);
    }
    m_pStationList = apList;
    emit wifiAPConnCountChanged();
    emit wifiAPListChanged();
}

void CSettingCtrl::slot_apListClear()
{
    zel_debug_log(2011, 8, "%s, m_wifiAPConnCount = %d\n", "CSettingCtrl::slot_apListClear()",
                  m_wifiAPConnCount);
    clearWifiAPRows();
    for (QString& name : m_wifiAPNames) {
        name.clear();
    }
    m_wifiAPConnCount = 0;
    emit wifiAPConnCountChanged();
    emit wifiAPListChanged();
}

void CSettingCtrl::slot_apSSIDChanged(QString sAPSSID)
{
    zel_debug_log(2011, 8, "%s,sAPSSID = %s\n", "CSettingCtrl::slot_apSSIDChanged()",
                  sAPSSID.toUtf8().constData());
    emit sSIDChanged(m_aPSsidOverlengthFlag != 0 ? m_aPSsid : sAPSSID);
}

void CSettingCtrl::slot_wifiAPPasswdChanged(QString sAPPasswd)
{
    emit aPPasswordChanged(sAPPasswd);
}
