// Telematics: data usage, thresholds and mobile data.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

QString CSettingCtrl::getCurrUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrUsage()");
    return m_currUsage;
}

QString CSettingCtrl::getTotalUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getTotalUsage()");
    return m_totalUsage;
}

QString CSettingCtrl::getWarningUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getWarningUsage()");
    return m_warningUsage;
}

QString CSettingCtrl::getDisConnUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getDisConnUsage()");
    return m_disConnUsage;
}

void CSettingLib::sendThreshold(const char* method, const char* call, int (*send)(app_net_handle_t, double),
                                const QString& value, QString* pending)
{
    app_net_handle_t handle = m_AppNet.load();
    zel_debug_log(2011, 8, "%s, m_AppNet = %p\n", method, static_cast<void*>(handle));
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppNet = %d\n", method, 0);
        // Sent as soon as the telematics service is attached.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        *pending = value;
        return;
    }
    const double mb = value.toDouble();
    zel_debug_log(2011, 2, "%s, value = %f\n", call, mb);
    send(handle, mb);
    zel_debug_log(2011, 4, "%s, value = %f\n", call, mb);
}

void CSettingLib::setWarningUsage(QString value)
{
    sendThreshold("setWarningUsage()", "app_net_flow_alert_set()", app_net_flow_alert_set, value,
                  &m_pendingWarningUsage);
}

void CSettingLib::setDisConnUsage(QString value)
{
    sendThreshold("setDisConnUsage()", "app_net_flow_disconnect_set()", app_net_flow_disconnect_set, value,
                  &m_pendingDisConnUsage);
}

void CSettingLib::notifyAppnetCallBack(app_net_login_callback_message_id messageId,
                                       app_net_http_response_code responseCode, app_net_response_data*)
{
    zel_debug_log(2011, 8, "%s, message_id = %d, response_code = %d\n", "notifyAppnetCallBack()", messageId,
                  responseCode);
}
