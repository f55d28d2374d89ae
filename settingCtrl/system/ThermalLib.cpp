// Bridge side of the thermal monitoring: the SOC and display unit (MDU)
// temperatures and the SOC high-temperature notification of the common
// service (event 63), which only emits.
#include <climits>
#include <cmath>

#include "../CommonCall.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// A reading that is no number (NaN, an infinity) is an error line and the
// preset 0.0.
double finiteReading(const char* where, double value)
{
    if (std::isfinite(value)) {
        return value;
    }
    app_errorlog_output("HMI", "LOG_ERR", "%s, temperature = %f\n", where, value);
    return 0.0;
}

// Whole degrees for the traces, held to the range of an int.
int wholeDegrees(double value)
{
    if (!(value > double(INT_MIN))) {
        return value != value ? 0 : INT_MIN;
    }
    return value < double(INT_MAX) ? static_cast<int>(value) : INT_MAX;
}

} // namespace

// GUI thread. The SOC reading needs no service handle: it is available
// before, and without, the common service.
double CSettingLib::getSOCTemperature()
{
    double value = 0.0;
    // The traces around the call print the reading as a whole number of
    // degrees: the preset before, the answer after.
    zel_debug_log(2005, 2, "%s, socTemp = %d \n", "getSOCTemperature()", wholeDegrees(value));
    app_diag_get_soc_temperature(&value);
    zel_debug_log(2005, 4, "%s, socTemp = %d \n", "getSOCTemperature()", wholeDegrees(value));
    return finiteReading("getSOCTemperature()", value);
}

// GUI thread.
double CSettingLib::getMDUTemperature()
{
    double value = 0.0;
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "getMDUTemperature()")) {
        return value;
    }
    servicecall::traced({2002, "getMDUTemperature()", "%s\n"},
                        [&] { app_common_get_mdu_temperature(handle, &value); });
    return finiteReading("getMDUTemperature()", value);
}

// Service thread: the SOC is too hot. The record is written on the GUI thread.
void CSettingLib::notifyAppCommonSocHighTempCallBack(void*)
{
    zel_debug_log(2011, 8, "%s\n", "notifyAppCommonSocHighTempCallBack()");
    emit socHIghTemp();
}

void setting_commom_soc_high_temp_callback(void* user)
{
    zel_debug_log(2011, 2, "%s\n", "setting_commom_soc_high_temp_callback()");
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonSocHighTempCallBack(user); });
}
