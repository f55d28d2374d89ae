// Trace and error log of the HMI host.
//
// The threshold check of zel_debug_log() comes first and reads two relaxed
// atomics (the capture flag and the module's threshold slot), so a filtered
// trace costs no lock, no allocation and no formatting.
#include "hmi/HmiLog.h"
#include "hmi/HostLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

// Marks a module slot that holds no threshold of its own, so reads fall through to the default.
// The setters turn a requested INT_MIN into INT_MIN + 1, which keeps this value free for that one
// meaning.
constexpr int kUnset = INT_MIN;
constexpr int kDirectModules = 4096; // modules 0..4095 have a slot of their own
constexpr int kExtraModules = 32;    // a few others are kept in a short list
constexpr size_t kStackText = 1024;
constexpr size_t kMaxText = 64 * 1024;

struct Slot
{
    std::atomic<int> level{kUnset};
};

// Serves module numbers outside 0..4095, negative ones included. Entries are appended and later
// only change their level; none is removed, so a reader can scan the list without the lock.
struct ExtraSlot
{
    std::atomic<int> module{0};
    std::atomic<int> level{kUnset};
};

std::atomic<int> g_defaultThreshold{8};
Slot g_direct[kDirectModules];
ExtraSlot g_extra[kExtraModules];
std::atomic<int> g_extraCount{0};
// Tells whether hookStorage() holds a hook. It is written under the mutex but read without it, so
// it is only a hint: emitLine() tests the hook itself again.
std::atomic<bool> g_captureOn{false};
std::atomic<bool> g_stderrOn{true};

// Guards the hook, the extra-module list writers and the stderr writes (so
// lines never interleave). Recursive so that a hook that logs does not
// deadlock; the nested line then only goes to stderr.
std::recursive_mutex& logMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Access it only with logMutex() held. The function-local static is built on first use, so logging
// from another file's static initialiser already finds it constructed.
hmilog::CaptureHook& hookStorage()
{
    static hmilog::CaptureHook hook;
    return hook;
}

// Kept per thread, so a running hook suppresses capture only for lines its own thread logs; other
// threads wait at the mutex and are captured afterwards.
thread_local bool t_inHook = false;

inline int moduleThreshold(int module)
{
    int level = kUnset;
    if (module >= 0 && module < kDirectModules) {
        level = g_direct[module].level.load(std::memory_order_relaxed);
    } else {
        // The acquire pairs with the release in setThreshold(): whoever sees count n also sees the
        // module and level of entries 0..n-1.
        const int n = g_extraCount.load(std::memory_order_acquire);
        for (int i = 0; i < n; ++i) {
            if (g_extra[i].module.load(std::memory_order_relaxed) == module) {
                level = g_extra[i].level.load(std::memory_order_relaxed);
                break;
            }
        }
    }
    // The default is looked up at read time, so changing it takes effect at once for modules
    // without their own threshold.
    return level == kUnset ? g_defaultThreshold.load(std::memory_order_relaxed) : level;
}

quint64 currentThreadId()
{
    thread_local const quint64 tid = static_cast<quint64>(::syscall(SYS_gettid));
    return tid;
}

// A formatted message: a stack buffer for the usual short text, the heap up
// to kMaxText for longer ones (cut there).
class Formatted
{
public:
    Formatted(const char* fmt, va_list ap)
    {
        if (!fmt) {
            m_stack[0] = 0;
            return;
        }
        va_list copy;
        // Formatting consumes a va_list. The first pass works on a copy so that ap is still intact
        // for the second pass into the heap.
        va_copy(copy, ap);
        const int n = std::vsnprintf(m_stack, sizeof m_stack, fmt, copy);
        va_end(copy);
        if (n < 0) {
            std::snprintf(m_stack, sizeof m_stack, "(unformattable message: %s)", fmt);
            return;
        }
        m_size = static_cast<size_t>(n);
        // vsnprintf returns the full length without the terminator. 1023 characters just fit the
        // stack buffer; 1024 go to a heap buffer of 1025 bytes; 100000 are cut to 65536.
        if (m_size >= sizeof m_stack) {
            const size_t size = m_size < kMaxText ? m_size : kMaxText;
            m_heap.resize(size + 1);
            std::vsnprintf(m_heap.data(), m_heap.size(), fmt, ap);
            m_size = size;
        }
        // The message's own trailing line feed is the line end we write.
        const char* text = data();
        // Only the size shrinks, the trimmed characters stay in the buffer. Readers must therefore
        // pair data() with size() and not rely on the terminator.
        while (m_size > 0 && (text[m_size - 1] == '\n' || text[m_size - 1] == '\r')) {
            --m_size;
        }
    }
    const char* data() const { return m_heap.empty() ? m_stack : m_heap.data(); }
    size_t size() const { return m_size; }

private:
    char m_stack[kStackText];
    std::vector<char> m_heap;
    size_t m_size = 0;
};

struct Stamp
{
    qint64 msecs = 0;
    char text[64] = {};
};

// Both forms come from one clock reading, so they agree: a tv_nsec of 7500000 gives .007 in the
// text and adds 7 to msecs. The text is local time, msecs counts from the epoch.
Stamp now()
{
    Stamp stamp;
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    stamp.msecs = static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    char base[32];
    std::strftime(base, sizeof base, "%Y-%m-%dT%H:%M:%S", &local);
    std::snprintf(stamp.text, sizeof stamp.text, "%s.%03ld", base, static_cast<long>(ts.tv_nsec / 1000000));
    return stamp;
}

// write() may accept only part of the data, so the loop continues with the rest. An interrupted
// call is retried; any other error drops the remainder silently.
void writeAll(const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(STDERR_FILENO, data, size);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void emitLine(hmilog::Line::Kind kind, int module, int level, const char* tag, const char* severity,
              const Formatted& text, bool toStderr, bool toCapture)
{
    // Taken before the lock, so a line that has to wait for another thread keeps the time of its
    // own call.
    const Stamp stamp = now();
    const quint64 tid = currentThreadId();
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    if (toStderr) {
        char prefix[160];
        int n = 0;
        if (kind == hmilog::Line::Debug) {
            n = std::snprintf(prefix, sizeof prefix, "%s [tid %llu] %d/%d ", stamp.text,
                              static_cast<unsigned long long>(tid), module, level);
        } else {
            n = std::snprintf(prefix, sizeof prefix, "%s [tid %llu] %.40s %.40s ", stamp.text,
                              static_cast<unsigned long long>(tid), tag, severity);
        }
        if (n > 0) {
            std::string line;
            line.reserve(static_cast<size_t>(n) + text.size() + 1);
            // snprintf reports the length it wanted, not what it stored, so the count is capped at
            // the 159 characters the prefix can hold.
            line.append(prefix, std::min(static_cast<size_t>(n), sizeof prefix - 1));
            line.append(text.data(), text.size());
            line.push_back('\n');
            writeAll(line.data(), line.size());
        }
    }
    if (toCapture && !t_inHook) {
        // Calling a copy lets the hook replace itself through setCaptureHook(), which the
        // recursive mutex permits, without destroying the callable that is running.
        const hmilog::CaptureHook hook = hookStorage();
        if (hook) {
            hmilog::Line line;
            line.kind = kind;
            line.module = kind == hmilog::Line::Debug ? module : 0;
            line.level = kind == hmilog::Line::Debug ? level : 0;
            if (kind == hmilog::Line::Error) {
                line.tag = QString::fromUtf8(tag);
                line.severity = QString::fromUtf8(severity);
            }
            // The int cast cannot overflow because Formatted limits the text to kMaxText.
            line.text = QString::fromUtf8(text.data(), static_cast<int>(text.size()));
            line.msecsSinceEpoch = stamp.msecs;
            line.threadId = tid;
            t_inHook = true;
            hook(line);
            t_inHook = false;
        }
    }
}

} // namespace

// Capture ignores the threshold: with a threshold of 8, a level 3 message still reaches an
// installed hook but not stderr, while level 8 reaches both.
extern "C" void zel_debug_log(int module, int level, const char* fmt, ...)
{
    const bool capture = g_captureOn.load(std::memory_order_relaxed);
    const bool passes = level >= moduleThreshold(module);
    if (!capture && !passes) {
        return;
    }
    const bool toStderr = passes && g_stderrOn.load(std::memory_order_relaxed);
    if (!capture && !toStderr) {
        return;
    }
    va_list ap;
    va_start(ap, fmt);
    const Formatted text(fmt, ap);
    va_end(ap);
    emitLine(hmilog::Line::Debug, module, level, nullptr, nullptr, text, toStderr, capture);
}

// Errors have no threshold; they are dropped only when both outputs are off.
extern "C" void app_errorlog_output(const char* tag, const char* level, const char* fmt, ...)
{
    const bool capture = g_captureOn.load(std::memory_order_relaxed);
    const bool toStderr = g_stderrOn.load(std::memory_order_relaxed);
    if (!capture && !toStderr) {
        return;
    }
    va_list ap;
    va_start(ap, fmt);
    const Formatted text(fmt, ap);
    va_end(ap);
    emitLine(hmilog::Line::Error, 0, 0, tag ? tag : "", level ? level : "", text, toStderr, capture);
}

namespace hmilog {

void setDefaultThreshold(int level)
{
    g_defaultThreshold.store(level == kUnset ? kUnset + 1 : level, std::memory_order_relaxed);
}

void setThreshold(int module, int level)
{
    if (level == kUnset) {
        level = kUnset + 1;
    }
    if (module >= 0 && module < kDirectModules) {
        g_direct[module].level.store(level, std::memory_order_relaxed);
        return;
    }
    // The lock spans search and append, so two threads setting the same new module cannot add it
    // twice.
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    const int n = g_extraCount.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        if (g_extra[i].module.load(std::memory_order_relaxed) == module) {
            g_extra[i].level.store(level, std::memory_order_relaxed);
            return;
        }
    }
    if (n >= kExtraModules) {
        return; // the list is full: the module keeps the default threshold
    }
    // The entry is filled before the count is raised, otherwise a lock-free reader could match a
    // half-written slot.
    g_extra[n].module.store(module, std::memory_order_relaxed);
    g_extra[n].level.store(level, std::memory_order_relaxed);
    g_extraCount.store(n + 1, std::memory_order_release);
}

int threshold(int module)
{
    return moduleThreshold(module);
}

void setStderrEnabled(bool enabled)
{
    g_stderrOn.store(enabled, std::memory_order_relaxed);
}

// Hooks run under the same mutex, so this call waits for one running on another thread, and once
// it returns the old hook is no longer called there.
void setCaptureHook(CaptureHook hook)
{
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    // Must be read before the move, after which the parameter no longer tells whether a hook was
    // given.
    const bool on = static_cast<bool>(hook);
    hookStorage() = std::move(hook);
    g_captureOn.store(on, std::memory_order_relaxed);
}

} // namespace hmilog
