// Process manager client: state of the platform's service processes.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int zel_cas_int;
typedef struct zel_cas_info zel_cas_info_t;
typedef void (*zel_cas_start_callback_t)(zel_cas_int result);

// The process manager handle of this process.
extern zel_cas_info_t* g_info;

// 0 when the named process is running.
int zel_cas_get_proc_state(zel_cas_info_t* info, const char* process_name);
// Asks for the process to be started; `callback` is called once it is up.
int zel_cas_start_proc_async(zel_cas_info_t* info, const char* process_name, zel_cas_start_callback_t callback);

#ifdef __cplusplus
}
#endif
