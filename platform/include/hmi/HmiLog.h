// Trace and error log of the HMI host.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// printf-style trace of `module` at `level` (2 before a service call, 4 after
// it, 8 ordinary, 16 data errors). A trace below the module's threshold costs
// one table look-up; nothing is formatted.
void zel_debug_log(int module, int level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

// Failures and null pointers; always written.
void app_errorlog_output(const char* tag, const char* level, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));

#ifdef __cplusplus
}
#endif
