#include "ServiceBounds.h"

#include <malloc.h>

#include "hmi/HmiLog.h"

namespace servicebounds {

size_t heldRecords(const void* block, size_t recordSize)
{
    if (!block || recordSize == 0) {
        return 0;
    }
    // The usable size is at least what was asked for and less than one more
    // record (the allocator rounds up by a few bytes only at these sizes).
    return malloc_usable_size(const_cast<void*>(block)) / recordSize;
}

int bound(const char* where, const char* what, int count, int limit, size_t held)
{
    int kept = count < 0 ? 0 : count;
    if (kept > limit) {
        kept = limit;
    }
    if (static_cast<size_t>(kept) > held) {
        kept = static_cast<int>(held);
    }
    if (kept != count) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, %s = %d, kept = %d\n", where, what, count, kept);
    }
    return kept;
}

} // namespace servicebounds
