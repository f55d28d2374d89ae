// Wi-Fi: the bridge side of the network manager. The only code of the plug-in
// that calls libzel-net. Most wrappers run on the Wi-Fi worker thread, the
// white-list ones and the synchronous switch reads on the GUI thread; the
// notify methods on the network manager's callback thread.
//
// Keys and the hotspot password never reach a trace or the error log: where a
// trace line would carry one, it carries the method name only.
#include <QDebug>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "../CommonCall.h"
#include "../HandOff.h"
#include "../ServiceBounds.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "WifiText.h"
#include "hmi/HmiLog.h"

namespace {

// Authentication type text from QML ("0" to "4") as the network manager's code.
int authTypeCode(const QString& authType)
{
    // The place in the array is the code: "3" is found at index 3 and gives 3. Any other text, an
    // empty one included, ends at the final return and gives 0, the same as "0". The loop bound
    // has to follow the length of this array.
    static const char* const codes[] = {"0", "1", "2", "3", "4"};
    for (int i = 0; i < 5; ++i) {
        if (authType == QLatin1String(codes[i])) {
            return i;
        }
    }
    return 0;
}

// The network manager's station and hotspot switches, traced under `name`;
// the out variables keep their presets when it answers nothing.
void queryOnOff(wifi_net_t handle, int& switchValue, int& apswitchValue,
                const char* name = "zel_net_get_total_on_off_state()")
{
    // The presets decide what silence means. The switch reads preset (1, 1), so no answer reads as
    // both off; disableWifi() presets the saved pair, so no answer keeps what was saved.
    servicecall::traced(
        {2011, name, "%s,switchValue = %d,apswitchValue = %d\n"},
        [&] { zel_net_get_total_on_off_state(handle, &switchValue, &apswitchValue); }, switchValue,
        apswitchValue);
}

// Network manager state code -> Wi-Fi event id of the controller; -1 for none.
int wifiEventId(net_operate_stat_t stat)
{
    struct Entry
    {
        int stat;
        int eventId;
    };
    // Left is the network manager's code, right the event id that wifiClientStateEvent() switches
    // on: 7 becomes 2 and 48 becomes 3. Each code occurs once, so the order of the entries does
    // not matter.
    static const Entry table[] = {
        {2, 0},  {4, 1},   {7, 2},  {48, 3},  {8, 4},   {11, 5},  {12, 6},  {37, 7},  {38, 8},
        {41, 9}, {42, 10}, {3, 11}, {45, 12}, {46, 13}, {13, 14}, {14, 15}, {47, 16}, {49, 17},
    };
    for (const Entry& e : table) {
        if (e.stat == stat) {
            return e.eventId;
        }
    }
    // 0 is a real event id, station switched on, so the mark for "none" has to be negative.
    return -1;
}

} // namespace

// ---- Callbacks (network manager's thread) ---------------------------------------

void CSettingLib::notifyAppWifiCallBack(net_operate_stat_t stat)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiCallBack()", stat);
    const int eventId = wifiEventId(stat);
    // A state code without an entry is logged and goes no further; the controller hears only of
    // codes in the table.
    if (eventId < 0) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, stat = %d\n", "notifyAppWifiCallBack()", stat);
    } else {
        if (stat == WIFI_SCAN_RESULTS_SUCCESS) {
            qDebug() << "WIFI_SCAN_RESULTS_SUCCESS WIFI_SCAN_RESULTS_SUCCESS WIFI_SCAN_RESULTS_SUCCESS";
        }
        emit wifiClientStateChanged(eventId);
    }
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiCallBack()", stat);
}

void CSettingLib::notifyAppWifiApListCallBack(net_operate_stat_t stat, station_info_t* list)
{
    zel_debug_log(2011, 2, "%s, stat = %d\n", "notifyAppWifiApListCallBack()", stat);
    // A null list means no clients, whatever the state code says, and there is nothing to free.
    if (!list) {
        emit apListClear();
        return;
    }
    // This has to come before the first use of list->station_count, which would otherwise be read
    // from a block too small to hold it.
    if (servicebounds::heldRecords(list, sizeof(station_info_t)) == 0) {
        // Not even the first element, which carries the count, came.
        app_errorlog_output("HMI", "LOG_ERR", "%s, list = %p\n", "notifyAppWifiApListCallBack()",
                            static_cast<void*>(list));
        // Only under this state code does the array belong to the plug-in. Under any other code it
        // is neither freed nor passed on.
        if (stat == HMI_WIFI_AP_STATION_LIST) {
            std::free(list); // handed over to the plug-in
            emit apListClear();
        }
        return;
    }
    zel_debug_log(2011, 8, "%s, station_count = %d\n", "notifyAppWifiApListCallBack()", list->station_count);
    // Under other codes the count is traced and the array left alone. Passing it on would make the
    // controller free memory it does not own.
    if (stat == HMI_WIFI_AP_STATION_LIST) {
        // The array now belongs to the controller, which frees it when the next one arrives.
        handoff::queued([&] { emit apListChangedSuccess(list); });
    }
}

// The common service reports a Wi-Fi name and password; nothing uses them.
void CSettingLib::notifyAppCommonWifiCallBack(app_comm_wifi_name_and_pw_t namePw)
{
    const QByteArray name = wifitext::fieldBytes(namePw.wifi_name, sizeof(namePw.wifi_name));
    zel_debug_log(2011, 8, "%s, wifi_name = %s\n", "notifyAppCommonWifiCallBack()", name.constData());
    // namePw is this method's own copy, passed by value. Clearing it leaves the caller's copy as
    // it was, so the callback below clears that one itself.
    wifitext::wipe(namePw.wifi_pw, sizeof(namePw.wifi_pw));
}

void setting_commom_wifi_name_pw_callback(app_comm_wifi_name_and_pw_t name_pw, void*)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_wifi_name_pw_callback()");
    // The lambda refers to name_pw instead of copying it, so it is valid only while this function
    // runs. The wipe has to stay after the delivery, or the bridge would get a password already
    // cleared.
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonWifiCallBack(name_pw); });
    wifitext::wipe(name_pw.wifi_pw, sizeof(name_pw.wifi_pw));
}

// ---- Switches -------------------------------------------------------------------

int CSettingLib::readCombinedStatus(wifi_net_t handle)
{
    // Folds the two switches, 0 for on and 1 for off, into one number: (0, 1) is 1, station only;
    // (1, 0) is 2, hotspot only. The presets make an unanswered query count as all off. The status
    // columns of the two row tables below use these numbers.
    int switchValue = 1;
    int apswitchValue = 1;
    queryOnOff(handle, switchValue, apswitchValue);
    if (switchValue == 0 && apswitchValue == 1) {
        return 1;
    }
    if (switchValue == 1 && apswitchValue == 0) {
        return 2;
    }
    return 0; // all off, or the unexpected pair (0, 0)
}

void CSettingLib::totalOnOff(wifi_net_t handle, int switchValue, int apswitchValue)
{
    // One call sets both switches, so the caller has to state the one it does not mean to change
    // as well: (0, 1) is station on and hotspot off. The handle is not tested here; the callers do
    // that first.
    servicecall::traced({2011, "zel_net_total_on_off()", "%s\n"},
                        [&] { zel_net_total_on_off(handle, switchValue, apswitchValue); });
}

int CSettingLib::getWifiSwitchState()
{
    int switchValue = 1;
    int apswitchValue = 1;
    // The member is loaded once into a local, so that the test and the call use the same handle
    // even if another thread changes the member in between. The other methods that test a handle
    // first do the same.
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getWifiSwitchState()")) {
        return 1;
    }
    queryOnOff(handle, switchValue, apswitchValue, "CSettingLib::getWifiSwitchState()");
    // Only 1 counts as off; any other value is reported as 0, on.
    return switchValue == 1 ? 1 : 0;
}

int CSettingLib::getAPSwitchStatus()
{
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getAPSwitchStatus()")) {
        return 0;
    }
    // The result is the combined status, 0 to 2, and not the 0 = on, 1 = off coding of the other
    // switch reads. Without a handle it is 0, the same as all off.
    return readCombinedStatus(handle);
}

// Station switch: the rows are tested in order, each reading the combined
// status afresh; the first match makes the one call.
void CSettingLib::setWifiSwitchState(int iWifiSwitchState)
{
    zel_debug_log(2011, 8, "%s, iWifiSwitchState = %d\n", "CSettingLib::setWifiSwitchState()",
                  iWifiSwitchState);
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::setWifiSwitchState()")) {
        return;
    }
    struct Row
    {
        int request, status, switchValue, apswitchValue;
    };
    // Columns are request, status, then the pair to send. With only the hotspot on (status 2), a
    // request for 0 skips the first row and meets the third, which sends (0, 1): station on,
    // hotspot off. Switching off acts only from status 1, so it does not touch a running hotspot.
    static const Row rows[] = {{0, 0, 0, 1}, {1, 1, 1, 1}, {0, 2, 0, 1}};
    for (const Row& row : rows) {
        // The request is compared first, so the network manager is asked only for rows that could
        // apply: up to twice for a request of 0, once for 1.
        if (row.request == iWifiSwitchState && readCombinedStatus(handle) == row.status) {
            totalOnOff(handle, row.switchValue, row.apswitchValue);
            // Leaving after the first match matters: the call may change the status, and a later
            // row tested against the new one could send a second pair.
            return;
        }
    }
}

int CSettingLib::getWifiAPSwitchState()
{
    // 1 is what the caller gets if the query leaves the variable alone, so a missing answer does
    // not look like a hotspot that is on.
    int state = 1;
    servicecall::query(m_wifiNet.load(), "CSettingLib::getWifiAPSwitchState()",
                       {2011, "CSettingLib::getWifiAPSwitchState()", "%s, iWifiAPSwitchState = %d\n"},
                       zel_net_get_ap_conn_stat, state);
    return state;
}

// Hotspot switch, with the same arbitration as the station switch.
void CSettingLib::setWifiAPSwitchState(int iWifiAPSwitchState)
{
    zel_debug_log(2011, 8, "%s, iWifiAPSwitchState = %d\n", "CSettingLib::setWifiAPSwitchState()",
                  iWifiAPSwitchState);
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::setWifiAPSwitchState()")) {
        return;
    }
    struct Row
    {
        int request, status, switchValue, apswitchValue;
    };
    // Mirrors the station table. Switching on from status 1 sends (1, 0), so the station goes off
    // as the hotspot comes on; no row ever sends (0, 0). Switching off acts only from status 2 and
    // does not disturb a running station.
    static const Row rows[] = {{0, 0, 1, 0}, {0, 1, 1, 0}, {1, 2, 1, 1}};
    for (const Row& row : rows) {
        if (row.request == iWifiAPSwitchState && readCombinedStatus(handle) == row.status) {
            totalOnOff(handle, row.switchValue, row.apswitchValue);
            return;
        }
    }
}

// ---- Station ----------------------------------------------------------------------

void CSettingLib::reqGetWifiList()
{
    // Only starts the scan. The records are read separately through getWifiList(), once the
    // network manager has reported the results.
    servicecall::send(m_wifiNet.load(), "CSettingLib::reqGetWifiList()",
                      {2011, "CSettingLib::reqGetWifiList()", "%s\n"}, zel_wpa_scan);
}

int CSettingLib::getWifiList(wpa_bss_info_t** list)
{
    int count = 0;
    wifi_net_t handle = m_wifiNet.load();
    // Both failure branches leave count at 0, and the pointer is handed out below all the same, so
    // the caller has to go by the count and not by the pointer.
    if (!servicecall::attached(handle, "CSettingLib::getWifiList()")) {
    } else if (!m_listArray) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_listArray, wifi_net_t = %d\n",
                            "CSettingLib::getWifiList()", 0);
    } else {
        // The address of m_listArray is passed, so the network manager can put another block in
        // its place. A pointer handed out by an earlier call may therefore be stale after this
        // one.
        servicecall::traced(
            {2011, "CSettingLib::getWifiList()", "%s, m_listArray = %p\n"},
            [&] { zel_wpa_get_wifi_list(handle, &m_listArray, &count); }, m_listArray);
        // The block is measured after the call, since it may no longer be the one from before. The
        // count is held to what the block has room for, because the readers use it as their loop
        // limit.
        count =
            servicebounds::bound("CSettingLib::getWifiList()", "count", count, servicebounds::kMaxScanEntries,
                                 servicebounds::heldRecords(m_listArray, sizeof(wpa_bss_info_t)));
    }
    // The block stays with the bridge and the caller only borrows it. Whoever needs the records
    // longer, or on another thread, has to copy them.
    if (list) {
        *list = m_listArray;
    }
    // A negative count from the network manager becomes 0, so a caller can use the result as a
    // loop limit or a size.
    return count < 0 ? 0 : count;
}

void CSettingLib::getCurrConnWifiInfo()
{
    wpa_bss_info_t record;
    // The record goes out even when nothing filled it, so it has to start as zeros. Its name then
    // reads as empty, which makes wifiClientConnEvent() start its name queries instead of showing
    // leftover memory.
    std::memset(&record, 0, sizeof(record));
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getCurrConnWifiInfo()")) {
    } else {
        servicecall::traced({2011, "CSettingLib::getCurrConnWifiInfo()", "%s\n"},
                            [&] { zel_wpa_get_wifi_status(handle, &record); });
    }
    handoff::queued([&] { emit currConnWifiInfoChanged(record); });
}

void CSettingLib::getCurrConnWifiLevel()
{
    wpa_bss_info_t record;
    std::memset(&record, 0, sizeof(record));
    wifi_net_t handle = m_wifiNet.load();
    // A plain test on the handle is enough here, since the zeroed record already gives the answer
    // for that case: the signal goes out with level 0.
    if (handle) {
        servicecall::traced(
            {2011, "CSettingLib::getCurrConnWifiLevel()", "%s, signal_level = %d\n"},
            [&] { zel_wpa_get_wifi_status(handle, &record); }, record.signal_level);
    }
    emit currConnWifiLevelChanged(record.signal_level);
}

void CSettingLib::getCurrConnWifiSSID()
{
    wpa_bss_info_t record;
    std::memset(&record, 0, sizeof(record));
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getCurrConnWifiSSID()")) {
    } else {
        servicecall::traced({2011, "CSettingLib::getCurrConnWifiSSID()", "%s\n"},
                            [&] { zel_wpa_get_wifi_status(handle, &record); });
    }
    // With no handle or no connection details both texts are empty, and the signal is still sent.
    // The controller takes an empty name as "not yet" and lets its timer ask again.
    const QByteArray ssid = wifitext::fieldBytes(record.ssid, sizeof(record.ssid));
    const QByteArray bssid = wifitext::fieldBytes(record.bssid, sizeof(record.bssid));
    zel_debug_log(2011, 8, "%s, ssid = %s\n", "CSettingLib::getCurrConnWifiSSID()", ssid.constData());
    zel_debug_log(2011, 8, "%s, bssid = %s\n", "CSettingLib::getCurrConnWifiSSID()", bssid.constData());
    emit currConnWifiSSIDChanged(QString::fromUtf8(ssid), QString::fromUtf8(bssid));
}

void CSettingLib::requestConnectWifi(QString ssid, QString authType, QString passwd)
{
    // Starts as a failure, so that a missing handle reports wifiConnectNG just as a refused call
    // does.
    int res = 1;
    wifi_net_t handle = m_wifiNet.load();
    const QByteArray name = ssid.toUtf8();
    if (!servicecall::attached(handle, "CSettingLib::requestConnectWifi()")) {
    } else {
        QByteArray key = passwd.toUtf8();
        zel_debug_log(2011, 2, "%s, ssid = %s\n", "CSettingLib::requestConnectWifi()", name.constData());
        // A result other than 1 only means that the request was taken. How the attempt ended comes
        // later as a state code, for example 7 for connected or 48 for a wrong key.
        res = zel_wpa_wifi_connect(handle, name.constData(), authTypeCode(authType), key.constData());
        zel_debug_log(2011, 4, "%s, res = %d\n", "CSettingLib::requestConnectWifi()", res);
        // Has to wait until the call has returned, because constData() points into this very
        // buffer. It clears the UTF-8 copy only, not the QString the caller passed.
        wifitext::wipe(key);
    }
    if (res == 1) {
        emit wifiConnectNG();
    }
}

void CSettingLib::requestDisConnectWifi(QString ssid)
{
    // Kept in a local variable because constData() is valid only as long as its byte array lives;
    // it must outlast the call below.
    const QByteArray name = ssid.toUtf8();
    servicecall::send(m_wifiNet.load(), "CSettingLib::requestDisConnectWifi()",
                      {2011, "CSettingLib::requestDisConnectWifi()", "%s, ssid = %s\n"},
                      zel_wpa_wifi_disconnect, name.constData());
}

void CSettingLib::requestHandSet(QString ssid, QString passwd, QString authType)
{
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::requestHandSet()")) {
        // Unlike requestConnectWifi(), this method sends no failure signal when there is no
        // handle; the request simply ends here.
        return;
    }
    const QByteArray name = ssid.toUtf8();
    QByteArray key = passwd.toUtf8();
    // The key is used inside the lambda but left out of the values to trace. The network manager
    // takes the key before the type, the reverse of its connect call.
    servicecall::traced(
        {2011, "CSettingLib::requestHandSet()", "%s, ssid = %s\n"},
        [&] { zel_net_manual_add_net(handle, name.constData(), key.constData(), authTypeCode(authType)); },
        name.constData());
    wifitext::wipe(key);
}

// ---- Hotspot ---------------------------------------------------------------------

QString CSettingLib::getWifiAPSSID()
{
    char buffer[ZEL_NET_AP_SSID_LEN];
    // Zeroed first, so that a call that writes nothing leaves an empty name and not whatever was
    // on the stack.
    std::memset(buffer, 0, sizeof(buffer));
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getWifiAPSSID()")) {
        return QString();
    }
    zel_debug_log(2011, 2, "%s\n", "CSettingLib::getWifiAPSSID()");
    zel_net_ap_get_ssid(handle, buffer);
    const QByteArray ssid = wifitext::fieldBytes(buffer, sizeof(buffer));
    zel_debug_log(2011, 4, "%s, sWifiAPSSID = %s\n", "CSettingLib::getWifiAPSSID()", ssid.constData());
    return QString::fromUtf8(ssid);
}

void CSettingLib::setWifiAPSSID(QString ssid)
{
    // Presetting 1 makes a missing handle count as a failure. A success is not reported here: it
    // arrives as state 37, which becomes event 7 and tells the controller that the name has
    // changed.
    int res = 1;
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::setWifiAPSSID()")) {
    } else {
        const QByteArray name = ssid.toUtf8();
        zel_debug_log(2011, 2, "%s, sWifiAPSSID = %s\n", "CSettingLib::setWifiAPSSID()", name.constData());
        res = zel_net_ap_set_ssid(handle, name.constData());
        zel_debug_log(2011, 4, "%s, res = %d\n", "CSettingLib::setWifiAPSSID()", res);
    }
    if (res == 1) {
        emit wifiAPSSIDSetFailed();
    }
}

QString CSettingLib::getWifiAPPasswd()
{
    char buffer[ZEL_NET_AP_PASSWD_LEN];
    std::memset(buffer, 0, sizeof(buffer));
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getWifiAPPasswd()")) {
        return QString();
    }
    servicecall::traced({2011, "CSettingLib::getWifiAPPasswd()", "%s\n"},
                        [&] { zel_net_ap_get_passwd(handle, buffer); });
    const QString passwd = wifitext::fieldText(buffer, sizeof(buffer));
    // The text has been taken out by now, so the buffer can be cleared. The returned string still
    // holds the password, so a caller must not trace it.
    wifitext::wipe(buffer, sizeof(buffer));
    return passwd;
}

void CSettingLib::setWifiAPPasswd(QString passwd)
{
    int res = 1;
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::setWifiAPPasswd()")) {
    } else {
        QByteArray secret = passwd.toUtf8();
        zel_debug_log(2011, 2, "%s\n", "CSettingLib::setWifiAPPasswd()");
        // Result 1 leads to the failure signal below; a success comes back as state 41, which
        // becomes event 9.
        res = zel_net_ap_set_passwd(handle, secret.constData());
        zel_debug_log(2011, 4, "%s, res = %d\n", "CSettingLib::setWifiAPPasswd()", res);
        // The password copy is cleared only after the call that reads it, and before the result is
        // reported.
        wifitext::wipe(secret);
    }
    if (res == 1) {
        emit wifiAPPasswdSetFailed();
    }
}

int CSettingLib::getWifiAPList()
{
    int count = 0;
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getWifiAPList()")) {
        return count;
    }
    // Brings only the number of clients. The records themselves come through
    // notifyAppWifiApListCallBack().
    servicecall::traced({2011, "CSettingLib::getWifiAPList()", "%s\n"},
                        [&] { zel_wpa_get_station_list_new(handle, &count); });
    // There is no array to measure here, so SIZE_MAX lifts that limit and only the fixed maximum
    // applies.
    return servicebounds::bound("CSettingLib::getWifiAPList()", "count", count,
                                servicebounds::kMaxHotspotClients, SIZE_MAX);
}

// ---- White list (GUI thread) -------------------------------------------------------

int CSettingLib::getWhiteList(ap_bw_list_info_t** list)
{
    int count = 0;
    // Done on the first call only; later calls reuse the block the member points to, which stays
    // with the bridge.
    if (!m_whiteListArray) {
        // One record, so that the first query goes through; the network
        // manager grows the block as it needs to.
        m_whiteListArray = static_cast<ap_bw_list_info_t*>(std::calloc(1, sizeof(ap_bw_list_info_t)));
    }
    wifi_net_t handle = m_wifiNet.load();
    // The block is tested as well, since calloc can fail. The caller then gets a null list with
    // count 0.
    if (handle && m_whiteListArray) {
        servicecall::traced({2011, "CSettingLib::getWhiteList()", "%s\n"},
                            [&] { zel_net_ap_get_bw_list(handle, &m_whiteListArray, &count); });
        // Measured after the call, because the network manager may have replaced the block; the
        // limit has to fit the block the caller will read.
        count = servicebounds::bound("CSettingLib::getWhiteList()", "count", count,
                                     servicebounds::kMaxWhiteListEntries,
                                     servicebounds::heldRecords(m_whiteListArray, sizeof(ap_bw_list_info_t)));
    }
    if (list) {
        *list = m_whiteListArray;
    }
    return count < 0 ? 0 : count;
}

void CSettingLib::changeWhiteList(QString bssid, int reqType)
{
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::changeWhiteList()")) {
        return;
    }
    const QByteArray mac = bssid.toUtf8();
    zel_debug_log(2011, 2, "%s, bssid = %s\n", "CSettingLib::changeWhiteList()", mac.constData());
    zel_debug_log(2011, 2, "%s, reqType = %d\n", "CSettingLib::changeWhiteList()", reqType);
    // The type is passed on unchanged and no result is read. To see the effect, the list has to be
    // fetched again with getWhiteList().
    zel_net_ap_set_bw_list(handle, mac.constData(), reqType);
    zel_debug_log(2011, 4, "%s, reqType = %d\n", "CSettingLib::changeWhiteList()", reqType);
}

int CSettingLib::getWhiteListSwiState()
{
    // 0 is reported when the query leaves the variable alone, for instance because there is no
    // handle.
    int value = 0;
    servicecall::query(m_wifiNet.load(), "CSettingLib::getWhiteListSwiState()",
                       {2011, "CSettingLib::getWhiteListSwiState()", "%s,aclValue = %d\n"},
                       zel_net_ap_get_mac_acl_value, value);
    return value;
}

void CSettingLib::setWhiteListSwiState(int value)
{
    servicecall::send(m_wifiNet.load(), "CSettingLib::setWhiteListSwiState()",
                      {2011, "CSettingLib::setWhiteListSwiState()", "%s,aclValue = %d\n"},
                      zel_net_ap_set_mac_acl_value, value);
}

// ---- Power handling ------------------------------------------------------------------

// Saves the current pair for the wake-up, lets the controller store it, and
// switches the radio off.
void CSettingLib::disableWifi()
{
    // Station on, hotspot off: the pair that goes out if neither the saved settings nor the
    // network manager supply another.
    int station = 0;
    int hotspot = 1;
    savedWifiPair(&station, &hotspot);
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::disableWifi()")) {
    } else {
        // Has to run before the radio is switched off; afterwards it would read (1, 1) and the
        // state to return to would be lost. With the station on, for example, it reads (0, 1), and
        // that pair is stored and sent to the controller.
        queryOnOff(handle, station, hotspot);
        storeWifiPair(station, hotspot);
    }
    zel_debug_log(2011, 8, "%s,m_wifiConfig = %d, m_wifiAPConfig = %d\n", "CSettingLib::disableWifi()",
                  station, hotspot);
    emit disableWifiFlagChanged(station, hotspot);
    // The signal above goes out even without a handle, carrying the saved pair; only the switching
    // itself needs the network manager.
    if (handle) {
        totalOnOff(handle, 1, 1);
    }
}

// ---- DNS -----------------------------------------------------------------------------

QString CSettingLib::getInternetDNS()
{
    char buffer[ZEL_NET_DNS_LEN];
    // Zeroed so that an unanswered query gives an empty text. Without a handle the result is a
    // null QString, for which isEmpty() is true as well.
    std::memset(buffer, 0, sizeof(buffer));
    wifi_net_t handle = m_wifiNet.load();
    if (!servicecall::attached(handle, "CSettingLib::getInternetDNS()")) {
        return QString();
    }
    zel_debug_log(2002, 2, "%s\n", "CSettingLib::getInternetDNS()");
    zel_net_get_dns_value(handle, buffer);
    const QByteArray dns = wifitext::fieldBytes(buffer, sizeof(buffer));
    zel_debug_log(2002, 4, "%s,dns = %s\n", "CSettingLib::getInternetDNS()", dns.constData());
    return QString::fromUtf8(dns);
}

void CSettingLib::setInternetDNS(QString internetDNS)
{
    const QByteArray dns = internetDNS.toUtf8();
    // Reports nothing back itself. When the network manager confirms with state 13, event 14 makes
    // the controller read the value again through getInternetDNS().
    servicecall::send(m_wifiNet.load(), "CSettingLib::setInternetDNS()",
                      {2002, "CSettingLib::setInternetDNS()", "%s,internetDNS = %s\n"}, zel_net_set_dns_value,
                      dns.constData());
}
