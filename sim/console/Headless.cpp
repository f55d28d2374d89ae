/*
 * Runs the simulator from a script. One entry point starts the plug-in, prints its description
 * once and ends; the other answers commands read line by line from standard input. Both check
 * standard output before diverting it, then set the configuration directory and the log capture
 * before the application and the console exist, and undo the capture after both are gone. In the
 * command loop the reader's callback queues each line and posts `drain` to the GUI thread, which
 * runs the commands in order and writes one answer line for each.
 */
#include "console/Headless.h"

#include <QByteArray>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QString>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "console/CommandLine.h"
#include "console/Console.h"
#include "console/ConsoleApp.h"
#include "console/InputQueue.h"
#include "console/LogBuffer.h"
#include "console/StartupChecks.h"
#include "console/StdinReader.h"
#include "hmi/HmiBackUp.h"
#include "simsvc/SimControl.h"

namespace console {

namespace {

// Answers go to a private copy of standard output; the process's standard
// output itself is pointed at standard error, so nothing that any library
// prints can get between two answers.
int takeStdout()
{
    // Text still buffered must leave through the old standard output; after the switch it would
    // come out on standard error.
    std::fflush(stdout);
    const int fd = ::dup(STDOUT_FILENO);
    // When no copy can be made nothing is redirected, and callers compare the result with
    // STDOUT_FILENO so as not to close the real one.
    if (fd < 0)
        return STDOUT_FILENO;
    ::dup2(STDERR_FILENO, STDOUT_FILENO);
    return fd;
}

// False (errno set) when not all of it could be written.
bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    size_t left = size_t(bytes.size());
    // write() may take only a part: of 10 bytes it takes 4, then `p` moves on by 4 and `left` is
    // 6. A call interrupted by a signal is simply repeated.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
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

} // namespace

bool strictFailure(const QByteArray& answer, int lineNumber)
{
    // Matches the raw first bytes, so it relies on compact JSON with "ok" as the first member;
    // only failures pay for parsing.
    if (!answer.startsWith("{\"ok\":false"))
        return false;
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    std::fprintf(stderr, "settings-sim: --strict: line %d failed: %s\n", lineNumber,
                 object.value(QStringLiteral("error")).toString().toLocal8Bit().constData());
    std::fflush(stderr);
    return true;
}

int runDescribe(const cli::Options& options, int argc, char** argv)
{
    QString error;
    if (!checkStandardOutput(&error)) {
        std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const int answerFd = takeStdout();
    // Removed with its contents when the function returns, which is after the console's scope
    // below has ended.
    QTemporaryDir scratch;
    QString confDir = options.confDir;
    if (confDir.isEmpty())
        confDir = scratch.path();
    QDir().mkpath(confDir);
    CHmiBackUp::setConfigDirectory(QDir(confDir).absolutePath());
    LogBuffer::instance().install();
    int exitCode = 0;
    {
        // The inner scope destroys the console, then the application, while the log capture is
        // still installed, so what their destructors log is kept too.
        ConsoleApp app(argc, argv);
        Console::Options consoleOptions;
        consoleOptions.pluginPath = options.plugin;
        Console console(&app, consoleOptions);
        // "describe" is sent only after a successful start. Whichever step fails leaves its answer
        // here, so one check below reports both.
        QJsonObject answer = QJsonDocument::fromJson(console.handleLine("{\"op\":\"start\"}")).object();
        if (answer.value(QStringLiteral("ok")).toBool())
            answer = QJsonDocument::fromJson(console.handleLine("{\"op\":\"describe\"}")).object();
        if (!answer.value(QStringLiteral("ok")).toBool()) {
            std::fprintf(stderr, "settings-sim: %s\n",
                         answer.value(QStringLiteral("error")).toString().toLocal8Bit().constData());
            exitCode = 1;
        } else {
            answer.remove(QStringLiteral("ok"));
            if (!writeAll(answerFd, QJsonDocument(answer).toJson(QJsonDocument::Indented))) {
                std::fprintf(stderr, "settings-sim: --describe: cannot write to standard output: %s\n",
                             std::strerror(errno));
                exitCode = 1;
            }
        }
        simsvc::waitIdle(5000);
    }
    LogBuffer::instance().uninstall();
    if (answerFd != STDOUT_FILENO)
        ::close(answerFd);
    return exitCode;
}

// Exit code 2 means the set-up failed before any command ran, 1 a failed command under --strict,
// and 0 the end of the input or a quit.
int runHeadless(const cli::Options& options, int argc, char** argv)
{
    QString error;
    QString confDir;
    // Without a given directory prepareConfDir() is not called, `confDir` stays empty and the
    // accessor's setting is left alone.
    if (!checkStandardOutput(&error) ||
        (!options.confDir.isEmpty() && !prepareConfDir(options.confDir, &confDir, &error))) {
        std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    const int answerFd = takeStdout();

    if (!confDir.isEmpty())
        CHmiBackUp::setConfigDirectory(confDir);
    LogBuffer::instance().install();
    if (options.autoMode)
        simsvc::setAutoModeAll(true);

    int exitCode = 0;
    {
        ConsoleApp app(argc, argv);
        Console::Options consoleOptions;
        consoleOptions.pluginPath = options.plugin;
        consoleOptions.strict = options.strict;
        consoleOptions.recordPath = options.record;
        Console console(&app, consoleOptions);
        if (!console.recordError().isEmpty()) {
            std::fprintf(stderr, "settings-sim: %s\n", console.recordError().toLocal8Bit().constData());
            // A non-zero code here also keeps the reader and the event loop from starting, while
            // the cleanup further down still runs.
            exitCode = 2;
        }

        auto queue = std::make_shared<InputQueue>();
        bool busy = false;
        bool finished = false;
        int lineNumber = 0;
        // Runs on the GUI thread; a nested event loop (settle) may post here
        // again while a command runs, so commands never overlap.
        auto drain = [&]() {
            // A nested call can return at once without losing an item: the outer loop goes on
            // popping until the queue is empty.
            if (busy || finished)
                return;
            busy = true;
            InputItem item;
            while (!finished && queue->pop(&item)) {
                if (item.kind == InputItem::End) {
                    finished = true;
                    break;
                }
                ++lineNumber;
                QByteArray answer;
                if (item.kind == InputItem::Oversize) {
                    answer = Console::oversizeAnswer();
                } else {
                    QByteArray line = item.text;
                    // Input with CR LF line ends would otherwise hand the CR to the command
                    // parser.
                    if (line.endsWith('\r'))
                        line.chop(1);
                    if (line.trimmed().isEmpty())
                        continue; // blank lines are no commands
                    answer = console.handleLine(line);
                }
                const bool failed = console.strict() && strictFailure(answer, lineNumber);
                answer.append('\n');
                writeAll(answerFd, answer); // a reader that went away is told nothing
                if (failed) {
                    exitCode = 1;
                    finished = true;
                }
                // Looked at after the answer is written, so the command that asks to quit is still
                // answered.
                if (console.quitRequested())
                    finished = true;
            }
            busy = false;
            if (finished)
                app.exit(exitCode);
        };
        // Lives on the GUI thread, which makes the queued calls run there. It is declared before
        // the reader, so it outlives it.
        QObject receiver;
        StdinReader reader(STDIN_FILENO, [queue, &receiver, &drain](InputItem item) {
            // The push comes before the post, so a posted `drain` finds the item or an earlier run
            // has already taken it. When the queue is full, the reader thread waits here.
            queue->push(std::move(item));
            QMetaObject::invokeMethod(&receiver, drain, Qt::QueuedConnection);
        });
        if (exitCode == 0) {
            reader.start();
            exitCode = app.exec();
        }
        queue->close(); // a reader waiting for room goes on, and stops
        reader.stop();
        // Let the services finish what is queued before the process ends.
        simsvc::waitIdle(5000);
    }
    LogBuffer::instance().uninstall();
    if (answerFd != STDOUT_FILENO)
        ::close(answerFd);
    return exitCode;
}

} // namespace console
