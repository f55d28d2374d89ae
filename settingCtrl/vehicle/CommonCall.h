// Single-value calls of the common service, shared by the vehicle pages of
// the bridge: the handle test, the error log and the two traces around the
// call.
#pragma once

#include "services/app_common.h"

namespace vehiclelib {

using CommonGetter = int (*)(app_common_handle_t, int*);
using CommonSetter = int (*)(app_common_handle_t, int);

// The out variable starts at `preset`; without a handle the preset is the
// answer. `format` takes the method name and the value.
int get(app_common_handle_t handle, CommonGetter getter, int preset, const char* where, const char* format);
void set(app_common_handle_t handle, CommonSetter setter, int value, const char* where, const char* format);

} // namespace vehiclelib
