/*
 * Makes heap copies of scan records and keeps the address of each in one mutex-guarded set.
 * release() frees a block only if it finds it there, and outstanding() counts what is left.
 */
#include "ScanList.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace scanlist {

namespace {

std::mutex& registryMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

std::unordered_set<void*>& registry() // guarded by registryMutex()
{
    static auto* r = new std::unordered_set<void*>;
    return *r;
}

} // namespace

wpa_bss_info_t* copy(const wpa_bss_info_t* list, int count)
{
    if (!list) {
        return nullptr;
    }
    // A count of zero or less still copies one record, so a non-null list must have at least one
    // readable element.
    const size_t records = count > 0 ? static_cast<size_t>(count) : 1;
    auto* block = static_cast<wpa_bss_info_t*>(std::malloc(records * sizeof(wpa_bss_info_t)));
    if (!block) {
        return nullptr;
    }
    std::memcpy(block, list, records * sizeof(wpa_bss_info_t));
    std::lock_guard<std::mutex> lock(registryMutex());
    registry().insert(block);
    return block;
}

void release(wpa_bss_info_t* list)
{
    if (!list) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(registryMutex());
        // The entry goes before the memory does, so malloc cannot reissue an address that is still
        // registered.
        if (registry().erase(list) == 0) {
            return;
        }
    }
    std::free(list);
}

int outstanding()
{
    std::lock_guard<std::mutex> lock(registryMutex());
    return static_cast<int>(registry().size());
}

} // namespace scanlist
