// Single-value calls of the common service, shared by the bridge's pages:
// the handle test, the error log and the two traces around the call.
#pragma once

#include "services/app_common.h"

namespace commoncall {

using CommonGetter = int (*)(app_common_handle_t, int*);
using CommonSetter = int (*)(app_common_handle_t, int);

// The out variable starts at `preset`; without a handle the preset is the
// answer. The error log names `where`; `format` takes a name and the value,
// and the traces around the call give it `traced`, or `where` without one.
int get(app_common_handle_t handle, CommonGetter getter, int preset, const char* where, const char* format,
        const char* traced = nullptr);
void set(app_common_handle_t handle, CommonSetter setter, int value, const char* where, const char* format,
         const char* traced = nullptr);

} // namespace commoncall
