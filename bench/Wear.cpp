// This file defines the C library's own file functions, open and open64 side
// by side, so it must see them under their own names: large-file support
// would redirect the one to the other.
#undef _FILE_OFFSET_BITS

#include "Wear.h"

#include <QFile>

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <stdio.h>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace bench {
namespace wear {

namespace {

// Read by the counted functions on whatever thread calls them. While it is false they skip the
// path checks, the readlink and the lock and only forward.
std::atomic<bool> g_on{false};
std::mutex g_mutex;
std::string g_dir; // with a trailing '/'
Counts g_counts;

// Compares text only; links and ".." are not resolved. With g_dir "/tmp/c/" (n = 7), "/tmp/c/x"
// matches by prefix and "/tmp/c" by its length of 6, while "/tmp/cd/x" matches neither: the
// trailing '/' keeps such siblings out.
bool inDirectory(const char* path)
{
    if (!path) {
        return false;
    }
    const size_t n = g_dir.size();
    // The directory itself, or anything in it.
    return std::strncmp(path, g_dir.c_str(), n) == 0 ||
           (std::strlen(path) == n - 1 && std::strncmp(path, g_dir.c_str(), n - 1) == 0);
}

// Gets the path behind a descriptor from its /proc link. A pipe or socket gives a target that does
// not start with '/', and AT_FDCWD has no entry there, so these yield false.
bool fdInDirectory(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink() does not terminate its result; the extra byte leaves room for the '\0' even at
    // PATH_MAX bytes.
    char target[PATH_MAX + 1];
    const ssize_t n = ::readlink(link, target, PATH_MAX);
    if (n <= 0) {
        return false;
    }
    target[n] = '\0';
    return inDirectory(target);
}

// Runs f on the shared counters under the lock. f must not call count() again, since the mutex is
// not recursive.
template <class F> void count(F f)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    f(g_counts);
}

// RTLD_NEXT searches the objects after this one; a default lookup could return the wrapper itself,
// which would then call itself without end. Callers keep the result in a static, so each name is
// looked up once.
template <class Fn> Fn real(const char* name)
{
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

bool creates(int flags)
{
#ifdef O_TMPFILE
    // O_TMPFILE contains the bit of O_DIRECTORY, so the whole mask is compared; a test for
    // non-zero would take a plain directory open for a creation.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        return true;
    }
#endif
    return (flags & O_CREAT) != 0;
}

// The caller passes a mode only with creating flags; reading the argument without them would be
// undefined.
mode_t modeOf(int flags, va_list ap)
{
    return creates(flags) ? mode_t(va_arg(ap, int)) : 0;
}

// Whether an open with these flags may create a file in the directory: an
// existing file opened with O_CREAT is not created again.
bool mayCreate(const char* path, int flags)
{
    // The cheap tests come first, so lstat() runs only for creating opens in the directory.
    if (!g_on.load(std::memory_order_relaxed) || !creates(flags) || !inDirectory(path)) {
        return false;
    }
#ifdef O_TMPFILE
    // Here the path names the directory, which exists, so the lstat() below would give the wrong
    // answer.
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        return true;
    }
#endif
    struct stat st;
    // Must run before the real open, after which the name exists either way. A dangling link
    // counts as an existing name.
    return ::lstat(path, &st) != 0;
}

void countOpen(bool mayCreate, int fd)
{
    if (mayCreate && fd >= 0) {
        count([](Counts& c) { ++c.creates; });
    }
}

} // namespace

// Adds field by field: a new field in Counts needs its line here.
Counts& Counts::operator+=(const Counts& o)
{
    bytes += o.bytes;
    writes += o.writes;
    fsyncs += o.fsyncs;
    datasyncs += o.datasyncs;
    renames += o.renames;
    creates += o.creates;
    unlinks += o.unlinks;
    return *this;
}

void start(const QString& directory)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        g_dir = QFile::encodeName(directory).toStdString();
        if (g_dir.empty() || g_dir.back() != '/') {
            g_dir += '/';
        }
        g_counts = Counts();
    }
    // Set last, once the directory and the zeroed counters are in place, because the wrappers use
    // both as soon as they see it.
    g_on = true;
}

// Returns a copy; the counters keep their values until the next start().
Counts stop()
{
    g_on = false;
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_counts;
}

} // namespace wear
} // namespace bench

// ---- The C library's functions, counted ------------------------------------------
// Relative paths are not counted: the plug-in's accessor and Qt pass absolute ones.

using bench::wear::count;
using bench::wear::Counts;
using bench::wear::fdInDirectory;
using bench::wear::g_on;
using bench::wear::inDirectory;
using bench::wear::real;

extern "C" {

ssize_t write(int fd, const void* buf, size_t n)
{
    static const auto fn = real<ssize_t (*)(int, const void*, size_t)>("write");
    const ssize_t r = fn(fd, buf, n);
    if (g_on.load(std::memory_order_relaxed) && r > 0 && fdInDirectory(fd)) {
        // A short write counts what was accepted: 60 of 100 bytes, then the remaining 40, make 100
        // bytes in 2 writes.
        count([r](Counts& c) {
            c.bytes += r;
            ++c.writes;
        });
    }
    return r;
}

int fsync(int fd)
{
    static const auto fn = real<int (*)(int)>("fsync");
    // Counted before forwarding, so a failing sync counts too, and the errno of the real call
    // reaches the caller unchanged.
    if (g_on.load(std::memory_order_relaxed) && fdInDirectory(fd)) {
        count([](Counts& c) { ++c.fsyncs; });
    }
    return fn(fd);
}

int fdatasync(int fd)
{
    static const auto fn = real<int (*)(int)>("fdatasync");
    if (g_on.load(std::memory_order_relaxed) && fdInDirectory(fd)) {
        count([](Counts& c) { ++c.datasyncs; });
    }
    return fn(fd);
}

int open(const char* path, int flags, ...)
{
    static const auto fn = real<int (*)(const char*, int, ...)>("open");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = bench::wear::modeOf(flags, ap);
    va_end(ap);
    const bool create = bench::wear::mayCreate(path, flags);
    const int fd = fn(path, flags, mode);
    bench::wear::countOpen(create, fd);
    return fd;
}

// Code built with large-file support calls this name instead of open(), so both need a wrapper.
int open64(const char* path, int flags, ...)
{
    static const auto fn = real<int (*)(const char*, int, ...)>("open64");
    va_list ap;
    va_start(ap, flags);
    const mode_t mode = bench::wear::modeOf(flags, ap);
    va_end(ap);
    const bool create = bench::wear::mayCreate(path, flags);
    const int fd = fn(path, flags, mode);
    bench::wear::countOpen(create, fd);
    return fd;
}

int rename(const char* from, const char* to)
{
    static const auto fn = real<int (*)(const char*, const char*)>("rename");
    const int r = fn(from, to);
    // Only the destination decides: a move into the directory counts, a move out of it does not.
    if (g_on.load(std::memory_order_relaxed) && r == 0 && inDirectory(to)) {
        count([](Counts& c) { ++c.renames; });
    }
    return r;
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    static const auto fn = real<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int r = fn(fromDir, from, toDir, to, flags);
    // A relative `to` is resolved against toDir, so the descriptor is checked as well as the text.
    if (g_on.load(std::memory_order_relaxed) && r == 0 && (inDirectory(to) || fdInDirectory(toDir))) {
        count([](Counts& c) { ++c.renames; });
    }
    return r;
}

// Counted as a rename because it also puts a name in place, for example for a file opened with
// O_TMPFILE.
int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    static const auto fn = real<int (*)(int, const char*, int, const char*, int)>("linkat");
    const int r = fn(fromDir, from, toDir, to, flags);
    if (g_on.load(std::memory_order_relaxed) && r == 0 && (inDirectory(to) || fdInDirectory(toDir))) {
        count([](Counts& c) { ++c.renames; });
    }
    return r;
}

int unlink(const char* path)
{
    static const auto fn = real<int (*)(const char*)>("unlink");
    const int r = fn(path);
    if (g_on.load(std::memory_order_relaxed) && r == 0 && inDirectory(path)) {
        count([](Counts& c) { ++c.unlinks; });
    }
    return r;
}

// Removing a directory with AT_REMOVEDIR counts here too, as the flags are not looked at.
int unlinkat(int dir, const char* path, int flags)
{
    static const auto fn = real<int (*)(int, const char*, int)>("unlinkat");
    const int r = fn(dir, path, flags);
    if (g_on.load(std::memory_order_relaxed) && r == 0 && (inDirectory(path) || fdInDirectory(dir))) {
        count([](Counts& c) { ++c.unlinks; });
    }
    return r;
}

} // extern "C"
