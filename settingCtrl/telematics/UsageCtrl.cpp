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

void CSettingLib::setWarningUsage(QString value)
{
    app_net_handle_t handle = m_AppNet.load();
    zel_debug_log(2011, 8, "%s, m_AppNet = %p\n", "setWarningUsage()", static_cast<void*>(handle));
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppNet = %d\n", "setWarningUsage()", 0);
        // Sent as soon as the telematics service is attached.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingWarningUsage = value;
        return;
    }
    const double mb = value.toDouble();
    zel_debug_log(2011, 2, "%s, value = %f\n", "app_net_flow_alert_set()", mb);
    app_net_flow_alert_set(handle, mb);
    zel_debug_log(2011, 4, "%s, value = %f\n", "app_net_flow_alert_set()", mb);
}

void CSettingLib::setDisConnUsage(QString value)
{
    app_net_handle_t handle = m_AppNet.load();
    zel_debug_log(2011, 8, "%s, m_AppNet = %p\n", "setDisConnUsage()", static_cast<void*>(handle));
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppNet = %d\n", "setDisConnUsage()", 0);
        // Sent as soon as the telematics service is attached.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingDisConnUsage = value;
        return;
    }
    const double mb = value.toDouble();
    zel_debug_log(2011, 2, "%s, value = %f\n", "app_net_flow_disconnect_set()", mb);
    app_net_flow_disconnect_set(handle, mb);
    zel_debug_log(2011, 4, "%s, value = %f\n", "app_net_flow_disconnect_set()", mb);
}

void CSettingLib::notifyAppnetCallBack(app_net_login_callback_message_id messageId,
                                       app_net_http_response_code responseCode, app_net_response_data*)
{
    zel_debug_log(2011, 8, "%s, message_id = %d, response_code = %d\n", "notifyAppnetCallBack()", messageId,
                  responseCode);
}
