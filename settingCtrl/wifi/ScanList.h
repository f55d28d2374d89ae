// Copies of the scan list handed from the Wi-Fi worker to the controller.
//
// The bridge's scan array changes with every query on the worker thread,
// while the controller reads a list later on the GUI thread. Each list
// notification therefore carries a copy of its own: made on the worker
// thread, released by the controller once it has built its rows. Copies whose
// notification never arrived (the process ends first) stay listed here.
#pragma once

#include "services/zel_net.h"

namespace scanlist {

// A heap copy of `count` records (at least one); null when `list` is null or
// memory is short.
wpa_bss_info_t* copy(const wpa_bss_info_t* list, int count);
// Releases a copy made by copy(); any other pointer is left alone.
void release(wpa_bss_info_t* list);
// Copies not released yet.
int outstanding();

} // namespace scanlist
