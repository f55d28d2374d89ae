#include "console/ConsoleApp.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <dirent.h>

#include "simsvc/SimControl.h"

namespace console {

namespace {

// Threads of this process now: a short-lived thread (the plug-in's Wi-Fi
// registration thread) shows here while it runs.
int threadCount()
{
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return -1;
    int n = 0;
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] != '.')
            ++n;
    }
    closedir(dir);
    return n;
}

} // namespace

ConsoleApp::ConsoleApp(int& argc, char** argv) : QCoreApplication(argc, argv) {}

bool ConsoleApp::notify(QObject* receiver, QEvent* event)
{
    m_delivered.fetch_add(1);
    if (QThread::currentThread() == thread())
        return QCoreApplication::notify(receiver, event);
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
    int lastThreads = threadCount();
    while (quiet < kQuietChecks) {
        if (deadline.hasExpired()) {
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
        const int threads = threadCount();
        if (delivered == lastDelivered && threads == lastThreads && m_busyElsewhere.load() == 0 &&
            simsvc::idle()) {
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
