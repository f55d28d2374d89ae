/*
 * Takes its figures from separate processes, so that a start, a first frame or a memory reading is
 * not blurred by what the benchmark process did before. One side launches programs with QProcess
 * and reads a number from their standard output, a log line from their standard error, or their
 * /proc entry; childMain is the other side, which does one piece of work, prints its nanoseconds
 * and leaves through _exit. The parent functions that hand over configDirectory() rely on setUp
 * having run in the parent, since the path is empty before that.
 */
#include "Children.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include "Figures.h"
#include "PluginHarness.h"
#include "SettingCtrlPlugin.h"
#include "hmi/HmiBackUp.h"

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// Written by onReady while the plug-in's create function runs and read by childMain afterwards;
// the time means something only once g_readyCalls is no longer 0.
Clock::time_point g_ready;
int g_readyCalls = 0;

void onReady(void*, int)
{
    g_ready = Clock::now();
    ++g_readyCalls;
}

// Returns the resident set in KiB, or -1 when the process has no status file or the file has no
// VmRSS line. A line "VmRSS:   5120 kB" is cut after its 6-character label, trimmed to "5120 kB",
// split at the space and read as 5120.
long vmRssKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// One request, one answer: sends a line and blocks until a whole line came back. Callers must not
// send a second command before this returns, or the answers would no longer pair up with the
// requests.
bool command(QProcess& p, const QByteArray& line, QString* error)
{
    p.write(line + '\n');
    // An answer can arrive in pieces, so the loop waits for a complete line. The 30 s limit
    // applies to each wait and not to their sum, and the wait also fails when the process ends.
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(30000)) {
            *error = QStringLiteral("settings-sim did not answer %1").arg(QString::fromUtf8(line));
            return false;
        }
    }
    const QByteArray answer = p.readLine();
    // A plain prefix comparison, not JSON parsing: "ok" has to be the first member and written
    // without spaces.
    if (!answer.startsWith("{\"ok\":true")) {
        *error = QStringLiteral("settings-sim: %1").arg(QString::fromUtf8(answer.trimmed()));
        return false;
    }
    return true;
}

} // namespace

// Exit codes: 2 for missing arguments, 1 when no figure was obtained, 0 otherwise. An unknown mode
// matches no branch, so ns stays -1 and the result is 1.
int childMain(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s --child start|engine|prepare CONFDIR\n", argv[0]);
        return 2;
    }
    const QByteArray mode(argv[2]);
    // Qt is shown the program name alone, so it does not try to interpret --child and what
    // follows. QCoreApplication keeps a reference to this variable, which therefore has to live as
    // long as app.
    int qtArgc = 1;
    QCoreApplication app(qtArgc, argv);
    quietLog();
    CHmiBackUp::setConfigDirectory(QString::fromLocal8Bit(argv[3]));
    double ns = -1;
    if (mode == "engine") {
        CALLGRIND_START_INSTRUMENTATION;
        const Clock::time_point t0 = Clock::now();
        auto* engine = new QQmlEngine;
        const Clock::time_point t1 = Clock::now();
        // The dump comes before instrumentation stops and writes the cost counted so far under
        // this label. Outside valgrind these macros have no effect on the result.
        CALLGRIND_DUMP_STATS_AT("floor/qqmlengine");
        CALLGRIND_STOP_INSTRUMENTATION;
        (void)engine;
        ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    } else if (mode == "prepare") {
        // Leaves the configuration files of a started plug-in in CONFDIR.
        QString error;
        if (!setUp(&error, QString::fromLocal8Bit(argv[3]))) {
            std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
            // _exit does not flush stdio buffers, so whatever was printed has to be flushed by
            // hand first.
            std::fflush(stderr);
            _exit(1);
        }
        ns = 0;
    } else if (mode == "start") {
        auto* engine = new QQmlEngine;
        pluginharness::Plugin plugin;
        QString loadError;
        if (!pluginharness::open(pluginPath(), &plugin, &loadError)) {
            std::fprintf(stderr, "cannot load the plug-in: %s\n", qPrintable(loadError));
            std::fflush(stderr);
            _exit(1);
        }
        const auto create = plugin.create;
        CALLGRIND_START_INSTRUMENTATION;
        const Clock::time_point t0 = Clock::now();
        // The callback must arrive before create returns, as no event loop runs here. The
        // nanoseconds end at the callback, whereas the instruction count goes on until create has
        // returned.
        create(engine->rootContext(), QStringLiteral("settingCtrl"), &onReady, nullptr);
        CALLGRIND_DUMP_STATS_AT("start/warm");
        CALLGRIND_STOP_INSTRUMENTATION;
        // Exactly one callback is accepted; with none or several, ns stays -1 and the process
        // reports failure.
        if (g_readyCalls == 1) {
            ns = std::chrono::duration<double, std::nano>(g_ready - t0).count();
        }
    }
    std::printf("%.0f\n", ns);
    std::fflush(stdout);
    // The process ends here: the figure is taken, teardown is not measured.
    _exit(ns < 0 ? 1 : 0);
}

// Starts the running executable again with --child, so its main has to pass such a call on to
// childMain. The child's exit code is checked before its output, because a failed child still
// prints "-1", which would parse as a number.
double runChild(const QString& mode, QString* error)
{
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode, configDirectory()});
    // Also taken when the program could not be started or ran past 60 s; in the latter case the
    // QProcess destructor kills it.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        *error = QStringLiteral("child %1 failed").arg(mode);
        return -1;
    }
    bool ok = false;
    const double ns = p.readAllStandardOutput().trimmed().toDouble(&ok);
    if (!ok) {
        *error = QStringLiteral("child %1 printed no figure").arg(mode);
        return -1;
    }
    return ns;
}

double firstFrame(const QString& program, const QStringList& args, QString* error, const char* after)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    // Two logging rules separated by a newline: the first makes the render loop report its frames,
    // the second lets through the window's own messages, where a marker given as `after` can
    // appear.
    env.insert(QStringLiteral("QT_LOGGING_RULES"),
               QStringLiteral("qt.scenegraph.time.renderloop=true\nsettings.window.info=true"));
    // Without a marker the first reported frame counts; with one, frames are ignored until a line
    // containing it was read.
    bool seen = after == nullptr;
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    // canReadLine, readLine and waitForReadyRead work on the current read channel, so it has to be
    // standard error, where Qt's log goes.
    p.setReadChannel(QProcess::StandardError);
    const Clock::time_point t0 = Clock::now();
    p.start(program, args);
    double ns = -1;
    QElapsedTimer waited;
    waited.start();
    while (ns < 0 && waited.elapsed() < 60000) {
        // A wait that merely timed out is repeated while the child lives; one that failed because
        // the child ended stops the search.
        if (!p.canReadLine() && !p.waitForReadyRead(1000)) {
            if (p.state() == QProcess::NotRunning) {
                break;
            }
            continue;
        }
        while (p.canReadLine()) {
            const QByteArray line = p.readLine();
            if (!seen) {
                seen = line.contains(after);
            } else if (line.contains("Frame rendered")) {
                // The clock is read when the line reaches this process, so process start and the
                // way through the pipe are part of the figure. For the lines "Frame rendered",
                // marker, "Frame rendered", it is the third that sets it.
                ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
                break;
            }
        }
    }
    p.kill();
    p.waitForFinished(30000);
    if (ns < 0) {
        *error = QStringLiteral("%1 showed no frame").arg(QFileInfo(program).fileName());
    }
    return ns;
}

namespace {

// settings-sim with `args`, in a fresh copy of the configuration directory.
double firstFrameSim(QStringList args, QString* error, const char* after)
{
    const QString sim = QCoreApplication::applicationDirPath() + QStringLiteral("/settings-sim");
    // Removed when this function returns, which is after firstFrame has killed the child and
    // waited for it.
    QTemporaryDir conf;
    if (!QFile::exists(sim) || !conf.isValid()) {
        *error = QStringLiteral("settings-sim is not built");
        return -1;
    }
    // The user's files, as the plug-in left them.
    const QDir from(configDirectory());
    for (const QString& name : from.entryList(QDir::Files)) {
        QFile::copy(from.filePath(name), conf.filePath(name));
    }
    args << QStringLiteral("--conf-dir") << conf.path();
    return firstFrame(sim, args, error, after);
}

} // namespace

double completeFrameSettings(QString* error)
{
    return firstFrameSim({QStringLiteral("--page"), QStringLiteral("sound")}, error,
                         "vehicle panel and event view loaded");
}

double firstFrameSettings(QString* error)
{
    return firstFrameSim({QStringLiteral("--page"), QStringLiteral("sound")}, error, nullptr);
}

double firstFrameScreens(QString* error)
{
    // BENCH_SCREEN_QML has to expand to a string literal, because QStringLiteral accepts nothing
    // else.
    return firstFrameSim({QStringLiteral("--screens"), QStringLiteral(BENCH_SCREEN_QML)}, error, nullptr);
}

double firstFrameFloor(QString* error)
{
    return firstFrame(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_frame_floor"), {},
                      error);
}

double firstFrameStyle(QString* error)
{
    return firstFrame(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_frame_floor"),
                      {QStringLiteral("--style")}, error);
}

bool consoleRss(long* beforeKiB, long* afterKiB, QString* error)
{
    const QString sim = QCoreApplication::applicationDirPath() + QStringLiteral("/settings-sim");
    if (!QFile::exists(sim)) {
        *error = QStringLiteral("settings-sim is not built");
        return false;
    }
    QProcess p;
    p.setStandardErrorFile(QProcess::nullDevice());
    // Works directly in the configuration directory, not in a copy as the frame figures do.
    p.start(sim, {QStringLiteral("--headless"), QStringLiteral("--conf-dir"), configDirectory()});
    if (!p.waitForStarted(30000)) {
        *error = QStringLiteral("settings-sim did not start");
        return false;
    }
    bool ok = command(p, R"({"op":"help"})", error);
    if (ok) {
        *beforeKiB = vmRssKiB(p.processId());
        ok = command(p, R"({"op":"start"})", error);
    }
    if (ok) {
        *afterKiB = vmRssKiB(p.processId());
        ok = command(p, R"({"op":"quit"})", error);
    }
    // Reached after a failed command as well, when "quit" was not sent: standard input is closed,
    // and a process still there after 30 s is killed, so none is left behind.
    p.closeWriteChannel();
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
    }
    // ok is tested first because the two outputs may be unset after a failed command. A reading of
    // -1 turns the result into false too.
    return ok && *beforeKiB > 0 && *afterKiB > 0;
}

} // namespace bench
