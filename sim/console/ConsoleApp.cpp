#include "console/ConsoleApp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "simsvc/SimControl.h"

namespace console {

namespace {

struct Census
{
    int threads = -1;
    int running = 0; // threads other than the caller's that run or wait for a processor
};

// The threads of this process now: a short-lived thread (the plug-in's
// Wi-Fi registration thread) shows here while it runs, and a thread just
// started, or woken by an event posted to it, runs until it has nothing left
// to do.
Census census()
{
    Census c;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return c;
    c.threads = 0;
    const long self = long(::syscall(SYS_gettid));
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        ++c.threads;
        if (std::atol(e->d_name) == self)
            continue;
        const QByteArray path = QByteArray("/proc/self/task/") + QByteArray(e->d_name) + QByteArray("/stat");
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue; // it just ended
        char stat[512];
        const ssize_t n = ::read(fd, stat, sizeof stat - 1);
        ::close(fd);
        if (n <= 0)
            continue;
        stat[n] = '\0';
        // "tid (name) state ...": the name may hold spaces and parentheses.
        const char* end = std::strrchr(stat, ')');
        if (end && end[1] == ' ' && (end[2] == 'R' || end[2] == 'D'))
            ++c.running;
    }
    closedir(dir);
    return c;
}

// The event loops of other threads (the plug-in's Wi-Fi worker), each with
// a marker object of its own that settle() sends an event through. A thread
// is noted when it first delivers an event from its loop.
struct Loop
{
    QObject* marker = nullptr; // lives in the loop's thread, ends with it
    bool answered = true;
};

struct Loops
{
    std::mutex mutex;
    std::condition_variable answered;
    std::vector<std::shared_ptr<Loop>> list;
};

Loops& loops()
{
    static Loops* registry = new Loops; // used until the process ends
    return *registry;
}

thread_local QObject* t_marker = nullptr;

void noteLoop()
{
    QThread* current = QThread::currentThread();
    if (t_marker || current->loopLevel() == 0)
        return;
    auto loop = std::make_shared<Loop>();
    loop->marker = new QObject; // in this thread
    t_marker = loop->marker;
    Loops& all = loops();
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        all.list.push_back(loop);
    }
    // Runs on the ending thread itself: with its queue gone it counts as
    // quiet.
    QObject::connect(
        current, &QThread::finished, current,
        [loop] {
            Loops& all = loops();
            {
                std::lock_guard<std::mutex> lock(all.mutex);
                all.list.erase(std::remove(all.list.begin(), all.list.end(), loop), all.list.end());
                loop->answered = true;
                delete loop->marker; // its pending marker goes with it
                loop->marker = nullptr;
                t_marker = nullptr;
            }
            all.answered.notify_all();
        },
        Qt::DirectConnection);
}

// Sends a marker through every noted loop's queue, behind everything
// already posted there, and waits until each came back or its thread ended,
// handling the GUI thread's events meanwhile. False when the deadline passed.
bool passMarkers(const QDeadlineTimer& deadline)
{
    Loops& all = loops();
    std::vector<std::shared_ptr<Loop>> sent;
    {
        std::lock_guard<std::mutex> lock(all.mutex);
        sent = all.list;
        for (const auto& loop : sent) {
            loop->answered = false;
            QMetaObject::invokeMethod(
                loop->marker,
                [loop] {
                    Loops& all = loops();
                    {
                        std::lock_guard<std::mutex> inner(all.mutex);
                        loop->answered = true;
                    }
                    all.answered.notify_all();
                },
                Qt::QueuedConnection);
        }
    }
    auto allAnswered = [&sent] {
        return std::all_of(sent.begin(), sent.end(),
                           [](const std::shared_ptr<Loop>& l) { return l->answered; });
    };
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(all.mutex);
            // Briefly: the worker may be waiting on the GUI thread itself.
            if (all.answered.wait_for(lock, std::chrono::milliseconds(2), allAnswered))
                return true;
        }
        if (deadline.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace

ConsoleApp::ConsoleApp(int& argc, char** argv) : QCoreApplication(argc, argv) {}

bool ConsoleApp::notify(QObject* receiver, QEvent* event)
{
    if (QThread::currentThread() == thread()) {
        m_delivered.fetch_add(1);
        return QCoreApplication::notify(receiver, event);
    }
    if (receiver && receiver == t_marker)
        return QCoreApplication::notify(receiver, event); // settle's own, not counted
    m_delivered.fetch_add(1);
    noteLoop();
    m_busyElsewhere.fetch_add(1);
    const bool result = QCoreApplication::notify(receiver, event);
    m_busyElsewhere.fetch_sub(1);
    m_delivered.fetch_add(1);
    return result;
}

bool ConsoleApp::settle(int ms, int timeoutMs, QString* error)
{
    if (ms > 0) {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }
    constexpr int kQuietChecks = 3;
    constexpr int kCheckMs = 5;
    QDeadlineTimer deadline(timeoutMs);
    int quiet = 0;
    quint64 lastDelivered = m_delivered.load();
    int lastThreads = census().threads;
    while (quiet < kQuietChecks) {
        if (deadline.hasExpired() || !passMarkers(deadline)) {
            *error =
                QStringLiteral("settle: still busy after %1 ms (services %2, events still being delivered)")
                    .arg(timeoutMs)
                    .arg(simsvc::idle() ? QStringLiteral("idle") : QStringLiteral("busy"));
            return false;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const qint64 left = deadline.remainingTime();
        simsvc::waitIdle(int(qBound<qint64>(1, left, 10000)));
        QThread::msleep(kCheckMs);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const quint64 delivered = m_delivered.load();
        const Census now = census();
        const int threads = now.threads;
        if (delivered == lastDelivered && threads == lastThreads && now.running == 0 &&
            m_busyElsewhere.load() == 0 && simsvc::idle()) {
            ++quiet;
        } else {
            quiet = 0;
        }
        lastDelivered = delivered;
        lastThreads = threads;
    }
    return true;
}

} // namespace console
