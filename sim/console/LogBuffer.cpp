/*
 * Gathers host log lines and Qt messages in one bounded list and keeps recent store errors in a
 * second, smaller one. Both sources call append() on the thread that logs; it stamps the line,
 * then numbers and stores it under the mutex. Because the error list goes by those numbers, taking
 * the lines does not disturb a mark() and storeErrorSince() pair. Calls of install() and
 * uninstall() must alternate, since only one earlier Qt handler is remembered.
 */
#include "console/LogBuffer.h"

#include <QByteArray>
#include <QMutexLocker>
#include <QString>
#include <cstdio>

#include "hmi/HostLog.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace console {

namespace {

QtMessageHandler g_previousHandler = nullptr;

// Takes the place of the previous handler without calling it, so it has to write to standard error
// itself. The flush matters for a fatal message, after which Qt aborts the process.
void messageHandler(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const char* level = "debug";
    switch (type) {
    case QtDebugMsg:
        level = "debug";
        break;
    case QtInfoMsg:
        level = "info";
        break;
    case QtWarningMsg:
        level = "warning";
        break;
    case QtCriticalMsg:
        level = "critical";
        break;
    case QtFatalMsg:
        level = "fatal";
        break;
    }
    const QByteArray text = message.toLocal8Bit();
    std::fprintf(stderr, "qt %s: %s\n", level, text.constData());
    std::fflush(stderr);
    LogBuffer::instance().append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("qt")},
                                             {QStringLiteral("level"), QLatin1String(level)},
                                             {QStringLiteral("text"), message}});
}

} // namespace

LogBuffer& LogBuffer::instance()
{
    // Never destroyed: service threads may still log while the process ends.
    static LogBuffer* buffer = new LogBuffer;
    return *buffer;
}

void LogBuffer::install()
{
    hmilog::setStderrEnabled(true);
    hmilog::setCaptureHook([](const hmilog::Line& line) {
        QJsonObject out;
        if (line.kind == hmilog::Line::Debug) {
            out.insert(QStringLiteral("kind"), QStringLiteral("debug"));
            out.insert(QStringLiteral("module"), line.module);
            out.insert(QStringLiteral("level"), line.level);
        } else {
            out.insert(QStringLiteral("kind"), QStringLiteral("error"));
            out.insert(QStringLiteral("tag"), line.tag);
            out.insert(QStringLiteral("severity"), line.severity);
        }
        out.insert(QStringLiteral("text"), line.text);
        LogBuffer::instance().append(std::move(out));
    });
    g_previousHandler = qInstallMessageHandler(messageHandler);
}

void LogBuffer::uninstall()
{
    // Only the capture is undone; output to standard error, switched on by install(), stays on.
    hmilog::setCaptureHook({});
    qInstallMessageHandler(g_previousHandler);
}

void LogBuffer::append(QJsonObject line)
{
    // The accessor's release is where a changed file is written; every error
    // it logs means the values were not stored.
    const bool storeError = line.value(QStringLiteral("kind")).toString() == QLatin1String("error") &&
                            line.value(QStringLiteral("text"))
                                .toString()
                                .startsWith(QLatin1String("CHmiBackUp::ConfigFileRelease()"));
    // Where and when: milliseconds since the buffer began, the thread's
    // name and id (on the calling thread, before the lock).
    char name[32] = {0};
    // Linux limits thread names to 15 bytes and a terminator, so the array is large enough; on
    // failure the name is left empty.
    if (pthread_getname_np(pthread_self(), name, sizeof name) != 0)
        name[0] = '\0';
    line.insert(QStringLiteral("thread"), QString::fromLocal8Bit(name));
    line.insert(QStringLiteral("tid"), double(::syscall(SYS_gettid)));
    line.insert(QStringLiteral("ms"), double(m_clock.elapsed()));
    QMutexLocker lock(&m_mutex);
    // Counts each line, also those later dropped or taken, so a mark never becomes invalid.
    ++m_serial;
    if (storeError) {
        m_storeErrors.push_back({m_serial, line.value(QStringLiteral("text")).toString().trimmed()});
        if (m_storeErrors.size() > kMaxStoreErrors)
            m_storeErrors.pop_front();
    }
    m_lines.push_back(std::move(line));
    while (m_lines.size() > kMaxLines) {
        m_lines.pop_front();
        ++m_dropped;
    }
}

QJsonArray LogBuffer::peek() const
{
    QMutexLocker lock(&m_mutex);
    QJsonArray out;
    for (const QJsonObject& l : m_lines)
        out.append(l);
    return out;
}

QJsonArray LogBuffer::take(qint64* dropped)
{
    std::deque<QJsonObject> lines;
    {
        QMutexLocker lock(&m_mutex);
        // The swap keeps the lock short: logging threads can go on while the array is built from
        // the private copy.
        lines.swap(m_lines);
        *dropped = m_dropped;
        // The count starts anew, so each take reports only its own losses.
        m_dropped = 0;
    }
    QJsonArray out;
    for (QJsonObject& l : lines)
        out.append(l);
    return out;
}

} // namespace console

namespace console {

quint64 LogBuffer::mark()
{
    QMutexLocker lock(&m_mutex);
    return m_serial;
}

QString LogBuffer::storeErrorSince(quint64 mark)
{
    QMutexLocker lock(&m_mutex);
    for (const StoreError& e : m_storeErrors) {
        // If mark() gave 7, the next line is number 8 and the first to qualify. The list runs
        // oldest first, so the earliest error kept is returned; one pushed out by 16 newer ones is
        // no longer found.
        if (e.serial > mark)
            return e.text;
    }
    return QString();
}

} // namespace console
