// Telematics bridge: the telematics service's requests, the translation of its
// answers into telematics events, and the T-Box options of the common service.
#include "../CommonCall.h"
#include "../HandOff.h"
#include "../ServiceBounds.h"
#include "../SettingLib.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "hmi/HmiLog.h"

namespace {

// Message id and response code of the telematics callback -> telematics event id.
int appnetEventId(app_net_login_callback_message_id messageId, app_net_http_response_code responseCode)
{
    const bool ok = responseCode == APP_NET_HTTP_RETUN_OK;
    switch (messageId) {
    case APP_NET_FLOW_ALERT_SET_RESULT:
        return ok ? 2 : 255;
    case APP_NET_FLOW_DISCONNECT_SET_RESULT:
        return ok ? 3 : 255;
    case APP_NET_FLOW_QUERY_RESULT:
        if (ok) {
            zel_debug_log(2011, 8, "%s\n", "APP_NET_FLOW_QUERY_RESULT->APP_NET_HTTP_RETUN_OK()");
            return 0;
        }
        return 5;
    case APP_NET_EMERGENCY_CONTACT_RESULT:
        return ok ? 1 : 255;
    case APP_NET_SECURITY_PASSWORD_CHECK_RESULT:
        if (ok) {
            return 4;
        }
        return responseCode == APP_NET_HTTP_NET_FAIL ? 7 : 6;
    default:
        app_errorlog_output("HMI", "LOG_ERR", "%s, message_id = %d\n", "CSettingLib::notifyAppnetCallBack()",
                            messageId);
        return 255;
    }
}

// The telematics handle, traced under the method's name.
app_net_handle_t tracedHandle(app_net_handle_t handle, const char* where)
{
    zel_debug_log(2011, 8, "%s, m_AppNet = %p\n", where, static_cast<void*>(handle));
    return handle;
}

} // namespace

// ---- Data usage ---------------------------------------------------------------

void CSettingLib::getInternetUsage()
{
    servicecall::send(tracedHandle(m_AppNet.load(), "getInternetUsage()"), "getInternetUsage()",
                      {2011, "app_net_flow_query_request()", "%s\n"}, app_net_flow_query_request);
}

void CSettingLib::getEmergencyData()
{
    servicecall::send(tracedHandle(m_AppNet.load(), "getEmergencyData()"), "getEmergencyData()",
                      {2011, "app_net_emergency_contact_query()", "%s\n"}, app_net_emergency_contact_query);
}

bool CSettingLib::thresholdMb(const QString& text, double* mb)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        return false;
    }
    *mb = value;
    return true;
}

void CSettingLib::sendThreshold(const char* method, const char* call, int (*send)(app_net_handle_t, double),
                                const QString& value, QString* kept, bool keepWhileDetached)
{
    app_net_handle_t handle = tracedHandle(m_AppNet.load(), method);
    double mb = 0.0;
    if (!thresholdMb(value, &mb)) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, value = %s\n", method, value.toUtf8().constData());
        return;
    }
    {
        // Only the start-up's thresholds wait for the service; any other
        // one is newer and drops a kept value, sent or not.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        if (handle || !keepWhileDetached) {
            kept->clear();
        } else {
            *kept = value;
        }
    }
    servicecall::send(handle, method, {2011, call, "%s, value = %f\n"}, send, mb);
}

void CSettingLib::setWarningUsage(QString value)
{
    sendThreshold("setWarningUsage()", "app_net_flow_alert_set()", app_net_flow_alert_set, value,
                  &m_pendingWarningUsage, false);
}

void CSettingLib::setDisConnUsage(QString value)
{
    sendThreshold("setDisConnUsage()", "app_net_flow_disconnect_set()", app_net_flow_disconnect_set, value,
                  &m_pendingDisConnUsage, false);
}

void CSettingLib::setStartupWarningUsage(QString value)
{
    sendThreshold("setWarningUsage()", "app_net_flow_alert_set()", app_net_flow_alert_set, value,
                  &m_pendingWarningUsage, true);
}

void CSettingLib::setStartupDisConnUsage(QString value)
{
    sendThreshold("setDisConnUsage()", "app_net_flow_disconnect_set()", app_net_flow_disconnect_set, value,
                  &m_pendingDisConnUsage, true);
}

void CSettingLib::sendPendingThresholds()
{
    QString warning, disconnect;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        warning = m_pendingWarningUsage;
        disconnect = m_pendingDisConnUsage;
    }
    if (!warning.isEmpty()) {
        setStartupWarningUsage(warning);
    }
    if (!disconnect.isEmpty()) {
        setStartupDisConnUsage(disconnect);
    }
}

// ---- T-Box options ------------------------------------------------------------

int CSettingLib::getReceive()
{
    int value = 1;
    servicecall::query(tracedHandle(m_AppNet.load(), "getReceive()"), "getReceive()",
                       {2011, "app_net_send2car_switch_get()", "%s, value = %d\n"},
                       app_net_send2car_switch_get, value);
    return value;
}

void CSettingLib::setReceive(int value)
{
    int result = 1;
    app_net_handle_t handle = tracedHandle(m_AppNet.load(), "setReceive()");
    if (!servicecall::attached(handle, "setReceive()")) {
        return;
    }
    servicecall::traced(
        {2011, "app_net_send2car_switch_set()", "%s, value = %d, result = %d\n"},
        [&] { app_net_send2car_switch_set(handle, value, &result); }, value, result);
    if (result == 0) {
        emit receiveSuccess();
    }
}

void CSettingLib::setTboxSMSPasswd(QString passwd)
{
    // The password itself never reaches a trace.
    app_net_handle_t handle = tracedHandle(m_AppNet.load(), "setTboxSMSPasswd()");
    if (!servicecall::attached(handle, "setTboxSMSPasswd()")) {
        return;
    }
    const QByteArray utf8 = passwd.toUtf8();
    servicecall::traced({2011, "app_net_security_password_check()", "%s\n"},
                        [&] { app_net_security_password_check(handle, utf8.constData()); });
}

int CSettingLib::getSms()
{
    return commoncall::get(m_AppCommon.load(), app_common_get_urgency_note_status, 1, "getSms()",
                           "%s, value = %d\n", "app_common_get_urgency_note_status()");
}

void CSettingLib::setSms(int iSms)
{
    commoncall::set(m_AppCommon.load(), app_common_set_urgency_note_switch, iSms, "setSms()",
                    "%s, iSms = %d\n", "app_common_set_urgency_note_switch()");
}

// ---- Telematics answers (telematics service thread) ---------------------------

void CSettingLib::notifyAppnetCallBack(app_net_login_callback_message_id messageId,
                                       app_net_http_response_code responseCode, app_net_response_data* data)
{
    static const char* const where = "CSettingLib::notifyAppnetCallBack()";

    // The service's text is only read within data_len and up to its first
    // zero byte, and may be missing altogether.
    std::unique_ptr<AppnetRecord> record;
    if (data) {
        record.reset(new AppnetRecord);
        if (data->pdata && data->data_len > 0) {
            const int dataLen = servicebounds::bound(where, "data_len", data->data_len,
                                                     servicebounds::kMaxAppnetText, SIZE_MAX);
            const size_t len = strnlen(data->pdata, static_cast<size_t>(dataLen));
            record->text = QByteArray(data->pdata, static_cast<int>(len));
        }
        record->data.pdata = record->text.data(); // zero-terminated by QByteArray
        record->data.data_len = record->text.size();
    }

    // Everything this thread reads of the record, it reads before the record
    // is handed over: from then on it is the GUI thread's (takeAppnetData).
    const char* text = record ? record->data.pdata : "";
    zel_debug_log(2011, 8, "%s, message_id = %d\n", where, messageId);
    zel_debug_log(2011, 8, "%s, response_code = %d\n", where, responseCode);
    zel_debug_log(2011, 8, "%s, pdata = %s \n", where, text);
    zel_debug_log(2011, 8, "%s, data_len = %d \n", where, data ? data->data_len : 0);
    zel_debug_log(2011, 8, "%s, current_liuliang = %s\n", where, text);

    const int eventId = appnetEventId(messageId, responseCode);
    app_net_response_data* copy = nullptr;
    if (record) {
        copy = &record->data;
        std::lock_guard<std::mutex> lock(m_appnetMutex);
        if (m_pData) {
            // The last response, text included, in storage of the bridge's
            // own: the service's record is valid only during this call.
            m_pDataText = QByteArray(record->text.constData(), record->text.size());
            m_pData->pdata = m_pDataText.data();
            m_pData->data_len = m_pDataText.size();
        }
        m_appnetRecords.push_back(std::move(record));
    }
    handoff::queued([&] { emit appnetInfoChanged(eventId, copy); });
}

QByteArray CSettingLib::lastAppnetText(int* dataLen)
{
    std::lock_guard<std::mutex> lock(m_appnetMutex);
    if (!m_pData || !m_pData->pdata) {
        *dataLen = -1;
        return QByteArray();
    }
    *dataLen = m_pData->data_len;
    return QByteArray(m_pData->pdata);
}

bool CSettingLib::takeAppnetData(const app_net_response_data* data, QByteArray* text)
{
    if (!data) {
        return false;
    }
    // Under the lock the record was put in the list with: the reads of the
    // GUI thread come after the writes of the service thread that made it.
    std::unique_ptr<AppnetRecord> taken;
    {
        std::lock_guard<std::mutex> lock(m_appnetMutex);
        for (auto it = m_appnetRecords.begin(); it != m_appnetRecords.end(); ++it) {
            if (&(*it)->data == data) {
                taken = std::move(*it);
                m_appnetRecords.erase(it);
                break;
            }
        }
    }
    if (!taken) {
        return false;
    }
    *text = taken->text;
    return true;
}
