// libzel-cas.so.0: the process manager client on top of the simulated
// process manager.
#include "services/zel_cas.h"

#include "simsvc/SimCore.h"

struct zel_cas_info
{
    int tag;
};

namespace {
zel_cas_info g_processManager{1};
}

extern "C" {

zel_cas_info_t* g_info = &g_processManager;

int zel_cas_get_proc_state(zel_cas_info_t*, const char* process_name)
{
    return simsvc::core::procState(process_name);
}

int zel_cas_start_proc_async(zel_cas_info_t*, const char* process_name, zel_cas_start_callback_t callback)
{
    return simsvc::core::startProcAsync(process_name, callback);
}

} // extern "C"
