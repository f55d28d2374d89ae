// One traced call per service client, shared by the bridge's pages: the
// handle test with its error log, and the level-2 and level-4 traces around
// the call. Common service (app_common_*), sound service (app_sound_*, no
// handle), telematics (app_net_*) and network manager (zel_net_*, zel_wpa_*).
#pragma once

#include "hmi/HmiLog.h"
#include "services/app_common.h"
#include "services/app_net.h"
#include "services/zel_net.h"

namespace servicecall {

// The traces around a call: the module of the lines, the name they give
// (the call's, or the method's) and the format, which takes the name and then
// the traced values.
struct Trace
{
    int module;
    const char* name;
    const char* format;
};

// The two traces around `call()`. Each trace reads `values` when it is
// written, so an out variable shows its preset before and the answer after.
template <class Call, class... Values>
inline void traced(const Trace& trace, Call&& call, const Values&... values)
{
    zel_debug_log(trace.module, 2, trace.format, trace.name, values...);
    call();
    zel_debug_log(trace.module, 4, trace.format, trace.name, values...);
}

// The handle test: a missing handle is logged as "<where>, <member> = 0"
// (nothing is logged when `where` is null) and gives false.
template <class Handle> inline bool attached(Handle handle, const char* where, const char* member)
{
    if (!handle && where) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, %s = %d\n", where, member, 0);
    }
    return handle != nullptr;
}

inline bool attached(app_common_handle_t handle, const char* where)
{
    return attached(handle, where, "m_AppCommon");
}

inline bool attached(app_net_handle_t handle, const char* where)
{
    return attached(handle, where, "m_AppNet");
}

inline bool attached(wifi_net_t handle, const char* where)
{
    return attached(handle, where, "wifi_net_t");
}

// `fn(handle, args...)` when there is a handle, between the traces of `args`;
// false without a handle.
template <class Handle, class Fn, class... Args>
inline bool send(Handle handle, const char* where, const Trace& trace, Fn fn, const Args&... args)
{
    if (!attached(handle, where)) {
        return false;
    }
    traced(
        trace, [&] { fn(handle, args...); }, args...);
    return true;
}

// `fn(handle, &value)` when there is a handle, between the traces of `value`;
// without a handle `value` keeps its preset.
template <class Handle, class Fn, class T>
inline bool query(Handle handle, const char* where, const Trace& trace, Fn fn, T& value)
{
    if (!attached(handle, where)) {
        return false;
    }
    traced(
        trace, [&] { fn(handle, &value); }, value);
    return true;
}

} // namespace servicecall

// Single-value calls of the common service, traced under module 2011.
namespace commoncall {

using CommonGetter = int (*)(app_common_handle_t, int*);
using CommonSetter = int (*)(app_common_handle_t, int);

// The out variable starts at `preset`; without a handle the preset is the
// answer. The error log names `where`; `format` takes a name and the value,
// and the traces around the call give it `traced`, or `where` without one.
inline int get(app_common_handle_t handle, CommonGetter getter, int preset, const char* where,
               const char* format, const char* traced = nullptr)
{
    int value = preset;
    servicecall::query(handle, where, {2011, traced ? traced : where, format}, getter, value);
    return value;
}

inline void set(app_common_handle_t handle, CommonSetter setter, int value, const char* where,
                const char* format, const char* traced = nullptr)
{
    servicecall::send(handle, where, {2011, traced ? traced : where, format}, setter, value);
}

} // namespace commoncall
