/*
 * Copies command lines from standard input to another process's control channel and writes the
 * answers to standard output, one line each. The reader's callback puts input items into a queue
 * guarded by a mutex; the loop takes them out one at a time and finishes each before the next, so
 * answers keep the order of the commands. A "script" header, an oversize line and a blank line are
 * dealt with here and do not reach the channel. In strict mode the first failing answer ends the
 * loop.
 */
#include "console/Attached.h"
#include "console/Headless.h"

#include <QByteArray>
#include <QJsonObject>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <unistd.h>

#include "console/ChannelClient.h"
#include "console/CommandLine.h"
#include "console/StartupChecks.h"
#include "console/StdinReader.h"
#include "simsvc/Protocol.h"

namespace console {

namespace {

// write() may take only part of the bytes or be interrupted by a signal, so the loop goes on from
// p until nothing is left. False makes the caller stop reading commands.
bool writeLine(const QByteArray& line)
{
    const QByteArray out = line + '\n';
    const char* p = out.constData();
    size_t left = size_t(out.size());
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Empty for a line that does not parse; such a line is still sent, so its answer comes from the
// other process.
QString opOf(const QByteArray& line)
{
    QJsonObject request, error;
    return simsvc::protocol::parseRequest(line, &request, &error)
               ? request.value(QStringLiteral("op")).toString()
               : QString();
}

// A "script" header is the console's own: answered here, not sent.
QByteArray scriptHeader(const QByteArray& line, bool* strict)
{
    QJsonObject request, error;
    // The result needs no check: opOf() has already read "script" from this same line.
    simsvc::protocol::parseRequest(line, &request, &error);
    QString e;
    bool on = false, present = false;
    if (!simsvc::protocol::checkFields(request, QStringLiteral("script"), QStringLiteral("strict"), &e) ||
        !simsvc::protocol::optBool(request, QStringLiteral("strict"), &on, &present, &e))
        return simsvc::protocol::serialize(simsvc::protocol::fail(e));
    *strict = *strict || on;
    QJsonObject answer = simsvc::protocol::ok();
    // The strictness in force, which a header can switch on but not off: after --strict, a header
    // with strict false is answered with true.
    answer.insert(QStringLiteral("strict"), *strict);
    if (request.contains(QStringLiteral("id")))
        answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return simsvc::protocol::serialize(answer);
}

} // namespace

int runAttached(const cli::Options& options)
{
    QString error;
    // Else the channel's socket could take descriptor 1 and get the answers.
    if (!checkStandardOutput(&error)) {
        std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    ChannelClient channel;
    if (!channel.connect(options.attach, &error)) {
        std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<InputItem> items;
    // The callback refers to mutex, cv and items, so they are declared before the reader and
    // outlive it.
    StdinReader reader(STDIN_FILENO, [&](InputItem item) {
        std::lock_guard<std::mutex> lock(mutex);
        items.push_back(std::move(item));
        cv.notify_one();
    });
    reader.start();
    int exitCode = 0;
    bool strict = options.strict;
    int lineNumber = 0;
    for (;;) {
        InputItem item;
        {
            std::unique_lock<std::mutex> lock(mutex);
            cv.wait(lock, [&] { return !items.empty(); });
            item = std::move(items.front());
            items.pop_front();
        }
        if (item.kind == InputItem::End)
            break;
        // Counted before blank lines are skipped, so it matches the script: a command after one
        // blank line is number 2.
        ++lineNumber;
        if (item.kind == InputItem::Oversize) {
            const QByteArray answer = simsvc::protocol::oversizeAnswer();
            if (!writeLine(answer))
                break;
            if (strict && strictFailure(answer, lineNumber)) {
                exitCode = 1;
                break;
            }
            continue;
        }
        QByteArray line = item.text;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        QByteArray answer;
        const QString op = opOf(line);
        if (op == QLatin1String("script")) {
            answer = scriptHeader(line, &strict);
        } else if (!channel.request(line, &answer, &error)) {
            std::fprintf(stderr, "settings-sim: %s: %s\n", options.attach.toLocal8Bit().constData(),
                         error.toLocal8Bit().constData());
            exitCode = 1;
            break;
        }
        if (!writeLine(answer))
            break;
        if (strict && strictFailure(answer, lineNumber)) {
            exitCode = 1;
            break;
        }
        // A quit that was refused leaves the console running.
        if (op == QLatin1String("quit") && answer.startsWith("{\"ok\":true"))
            break;
    }
    reader.stop();
    return exitCode;
}

} // namespace console
