// Bridge side of the system information: version and identification buffers,
// battery, the factory reset and the reset and update flags.
#include <QByteArray>

#include "../CommonCall.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

// Asks the common service for version and identification texts and the battery level, sends it the
// reset requests, and turns its reset-failed callback into the resetFactoryFailed signal. Both
// version getters share versionText(), which returns an empty string when no service is attached
// or when the whole buffer reads 0xFF. Otherwise its string has the full APP_COMM_VERSION_LEN
// characters, so a shorter version is followed by zero characters and isEmpty() is false even for
// an all-zero buffer. The two flags are only stored in members here; setVehicleResetFlag() also
// sends a request.
QString CSettingLib::versionText(int (*query)(app_common_handle_t, char*), const char* function,
                                 const char* label)
{
    QString text;
    // Loaded once, so the check and the call below work on the same handle even if the member
    // changes in between.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, function)) {
        return text;
    }
    // Zeroed first, so bytes the query does not write read as zero and not as stack contents.
    char buffer[APP_COMM_VERSION_LEN] = {};
    servicecall::traced({2011, function, "%s\n"}, [&] { query(handle, buffer); });

    // A single byte other than 0xFF is enough to make the buffer count as a version.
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
    // %s stops at the first zero byte, so the trace can be shorter than the returned string.
    zel_debug_log(2011, 8, "%s%s\n", label, text.toLatin1().constData());
    return text;
}

QString CSettingLib::getSoftwareVersion()
{
    return versionText(app_common_get_software_version, "getSoftwareVersion()",
                       "[Setting debug]=-------softwareVersion =");
}

QString CSettingLib::getHardwareVersion()
{
    return versionText(app_common_get_hardware_version, "getHardwareVersion()",
                       "[Setting debug]=-------hardwareVersion =");
}

QString CSettingLib::getKorvanProductID()
{
    // The traces around the call show the text before (still empty) and after.
    QString korvanProductID;
    zel_debug_log(2011, 2, "%s, korvanProductID = %s \n", "getIdentifier()",
                  korvanProductID.toLatin1().constData());
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "getKorvanProductID()")) {
        return korvanProductID;
    }
    char buffer[APP_COMM_PRODUCT_ID_LEN] = {};
    app_common_get_korvane_product_id_number(handle, buffer);
    // The explicit length keeps zero bytes as characters: the result is APP_COMM_PRODUCT_ID_LEN
    // long, and there is no 0xFF check as in versionText().
    korvanProductID = QString::fromLatin1(buffer, APP_COMM_PRODUCT_ID_LEN);
    zel_debug_log(2011, 4, "%s, korvanProductID = %s \n", "getIdentifier()",
                  korvanProductID.toLatin1().constData());
    return korvanProductID;
}

int CSettingLib::getBatteryvalue()
{
    // Traced before the call with the preset and after it with the answer.
    int value = 0;
    servicecall::query(m_AppCommon.load(), "getBatteryvalue()", {2011, "### battery = ", "%s%d\n"},
                       app_common_get_car_battery, value);
    return value;
}

void CSettingLib::setVehicleResetFlag(int iVehicleResetFlag)
{
    zel_debug_log(2011, 8, "%s,iVehicleResetFlag = %d\n", "setVehicleResetFlag()", iVehicleResetFlag);
    // Stored before the request goes out, so the new state is already visible while the service
    // handles it.
    m_vehicleResetState.store(iVehicleResetFlag);
    // Sent whatever the flag says.
    servicecall::send(m_AppCommon.load(), "setVehicleResetFlag()",
                      {2011, "app_common_req_forbid_back_up()", "%s\n"}, app_common_req_forbid_back_up);
}

void CSettingLib::requestMHURecovery()
{
    zel_debug_log(2011, 8, "%s\n", "requestMHURecovery()");
    servicecall::send(m_AppCommon.load(), "requestMHURecovery()",
                      {2011, "app_common_req_restore_factory_settings()", "%s\n"},
                      app_common_req_restore_factory_settings);
}

void CSettingLib::setSocMcuUpdateFlag(int iSocMcuUpdateFlag)
{
    zel_debug_log(2011, 8, "%s,iSocMcuUpdateFlag = %d\n", "setSocMcuUpdateFlag()", iSocMcuUpdateFlag);
    // Kept in memory only; nothing is sent to the service.
    m_socMcuUpdateState.store(iSocMcuUpdateFlag);
}

// Service thread: the factory reset did not take place.
void CSettingLib::notifyAppCommonResetFactoryFailedCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonResetFactoryFailedCallBack()");
    emit resetFactoryFailed();
}

// Plain function in the form of a service callback: deliver() supplies the bridge object, on which
// the member of the same purpose emits the signal.
void setting_commom_resetfactory_failed_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "setting_commom_resetfactory_failed_callback()");
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonResetFactoryFailedCallBack(user); });
}
