// Bridge side of the system information: version and identification buffers,
// battery, the factory reset and the reset and update flags.
#include <QByteArray>

#include "CommonCall.h"
#include "SettingCallbacks.h"
#include "SettingLib.h"
#include "hmi/HmiLog.h"

QString CSettingLib::versionText(int (*query)(app_common_handle_t, char*), const char* function)
{
    QString text;
    app_common_handle_t handle = m_AppCommon.load();
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", function, 0);
        return text;
    }
    char buffer[APP_COMM_VERSION_LEN] = {};
    zel_debug_log(2011, 2, "%s\n", function);
    query(handle, buffer);
    zel_debug_log(2011, 4, "%s\n", function);

    bool erased = true;
    for (char byte : buffer) {
        if (static_cast<unsigned char>(byte) != 0xFF) {
            erased = false;
            break;
        }
    }
    if (erased) {
        return text;
    }
    // One character per byte, zero bytes included.
    text = QString::fromLatin1(buffer, APP_COMM_VERSION_LEN);
    return text;
}

QString CSettingLib::getSoftwareVersion()
{
    const QString text = versionText(app_common_get_software_version, "getSoftwareVersion()");
    zel_debug_log(2011, 8, "%s%s\n", "[Setting debug]=-------softwareVersion =", text.toLatin1().constData());
    return text;
}

QString CSettingLib::getHardwareVersion()
{
    const QString text = versionText(app_common_get_hardware_version, "getHardwareVersion()");
    zel_debug_log(2011, 8, "%s%s\n", "[Setting debug]=-------hardwareVersion =", text.toLatin1().constData());
    return text;
}

QString CSettingLib::getKorvanProductID()
{
    QString korvanProductID;
    zel_debug_log(2011, 8, "%s, korvanProductID = %s \n", "getIdentifier()",
                  korvanProductID.toLatin1().constData());
    app_common_handle_t handle = m_AppCommon.load();
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", "getKorvanProductID()", 0);
        return korvanProductID;
    }
    char buffer[APP_COMM_PRODUCT_ID_LEN] = {};
    zel_debug_log(2011, 2, "%s\n", "app_common_get_korvane_product_id_number()");
    app_common_get_korvane_product_id_number(handle, buffer);
    zel_debug_log(2011, 4, "%s\n", "app_common_get_korvane_product_id_number()");
    korvanProductID = QString::fromLatin1(buffer, APP_COMM_PRODUCT_ID_LEN);
    zel_debug_log(2011, 8, "%s, korvanProductID = %s \n", "getIdentifier()",
                  korvanProductID.toLatin1().constData());
    return korvanProductID;
}

int CSettingLib::getBatteryvalue()
{
    zel_debug_log(2011, 8, "%s%d\n", "### battery = ", 0);
    return commoncall::get(m_AppCommon.load(), app_common_get_car_battery, 0, "getBatteryvalue()",
                           "%s, value = %d\n", "app_common_get_car_battery()");
}

void CSettingLib::setVehicleResetFlag(int iVehicleResetFlag)
{
    zel_debug_log(2011, 8, "%s,iVehicleResetFlag = %d\n", "setVehicleResetFlag()", iVehicleResetFlag);
    m_vehicleResetState.store(iVehicleResetFlag);
    app_common_handle_t handle = m_AppCommon.load();
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", "setVehicleResetFlag()", 0);
        return;
    }
    // Sent whatever the flag says.
    zel_debug_log(2011, 2, "%s\n", "app_common_req_forbid_back_up()");
    app_common_req_forbid_back_up(handle);
    zel_debug_log(2011, 4, "%s\n", "app_common_req_forbid_back_up()");
}

void CSettingLib::requestMHURecovery()
{
    zel_debug_log(2011, 8, "%s\n", "requestMHURecovery()");
    app_common_handle_t handle = m_AppCommon.load();
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", "requestMHURecovery()", 0);
        return;
    }
    zel_debug_log(2011, 2, "%s\n", "app_common_req_restore_factory_settings()");
    app_common_req_restore_factory_settings(handle);
    zel_debug_log(2011, 4, "%s\n", "app_common_req_restore_factory_settings()");
}

void CSettingLib::setSocMcuUpdateFlag(int iSocMcuUpdateFlag)
{
    zel_debug_log(2011, 8, "%s,iSocMcuUpdateFlag = %d\n", "setSocMcuUpdateFlag()", iSocMcuUpdateFlag);
    m_socMcuUpdateState.store(iSocMcuUpdateFlag);
}

// Service thread: the factory reset did not take place.
void CSettingLib::notifyAppCommonResetFactoryFailedCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonResetFactoryFailedCallBack()");
    emit resetFactoryFailed();
}

void setting_commom_resetfactory_failed_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "setting_commom_resetfactory_failed_callback()");
    CSettingLib::instance()->notifyAppCommonResetFactoryFailedCallBack(user);
}
