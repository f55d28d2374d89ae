/*
 * Wraps single-value calls on a service handle with a trace before and after; a null handle gives
 * an error line and no call.
 */
#include "CommonCall.h"

#include "hmi/HmiLog.h"

namespace commoncall {

int get(app_common_handle_t handle, CommonGetter getter, int preset, const char* where, const char* format,
        const char* traced)
{
    int value = preset;
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", where, 0);
        return value;
    }
    const char* name = traced ? traced : where;
    zel_debug_log(2011, 2, format, name, value);
    // The getter's return code is ignored, so if it leaves value unwritten the caller receives the
    // preset, just as without a handle.
    getter(handle, &value);
    zel_debug_log(2011, 4, format, name, value);
    return value;
}

void set(app_common_handle_t handle, CommonSetter setter, int value, const char* where, const char* format,
         const char* traced)
{
    if (!handle) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", where, 0);
        return;
    }
    const char* name = traced ? traced : where;
    zel_debug_log(2011, 2, format, name, value);
    setter(handle, value);
    zel_debug_log(2011, 4, format, name, value);
}

} // namespace commoncall
