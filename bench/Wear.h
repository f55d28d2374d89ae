// Flash wear: what the process asks of the file system in the configuration
// directory while counting is on. The benchmark binary defines the C
// library's file functions itself (they forward to the C library's), so the
// plug-in, the host framework and Qt reach these counters through their
// ordinary calls.
#pragma once

#include <QString>

namespace bench {
namespace wear {

struct Counts
{
    long long bytes = 0;     // passed to write() and returned as written
    long long writes = 0;    // write() calls that wrote
    long long fsyncs = 0;    // fsync(), files and directories alike
    long long datasyncs = 0; // fdatasync()
    long long renames = 0;   // rename(), renameat(), renameat2(), linkat()
    long long creates = 0;   // files created (O_TMPFILE, or O_CREAT of a missing name)
    long long unlinks = 0;   // unlink(), unlinkat()

    long long syncs() const { return fsyncs + datasyncs; }
    Counts& operator+=(const Counts& o);
};

// Counts what touches `directory` (and the files in it) until stop().
void start(const QString& directory);
Counts stop();

} // namespace wear
} // namespace bench
