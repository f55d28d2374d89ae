// Counts and lengths that the services hand the plug-in, held to what any
// answer of theirs can carry and to what they actually delivered. A count
// beyond either is an error line and is cut there; nothing is read past the
// records that arrived, and no list grows past the bound.
#pragma once

#include <cstddef>

namespace servicebounds {

// Networks of one scan: more than a station keeps of what it sees.
constexpr int kMaxScanEntries = 256;
// Clients of the hotspot: more than any hotspot of the network manager accepts.
constexpr int kMaxHotspotClients = 64;
// Entries of the hotspot's white list.
constexpr int kMaxWhiteListEntries = 256;
// Bytes of one telematics answer text (usage figures, a word, a contact).
constexpr int kMaxAppnetText = 4096;

// Records of `recordSize` bytes that a block from malloc() holds: the
// services hand their arrays over as malloc() blocks, whose size tells how
// many records came. 0 for a null block.
size_t heldRecords(const void* block, size_t recordSize);

// `count` held to 0..`limit` and to the `held` records: an error line
// "<where>, <what> = <count>, kept = <result>" when it had to be cut.
int bound(const char* where, const char* what, int count, int limit, size_t held);

} // namespace servicebounds
