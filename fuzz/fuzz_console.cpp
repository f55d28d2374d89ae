// libFuzzer target of the headless console's command parser and dispatcher.
//
// The console (sim/console) runs in-process with the real plug-in and the
// simulated services, as `settings-sim --headless` does: each input is cut
// into lines at '\n' the way the console's reader does (a trailing '\r'
// dropped, blank lines skipped, lines over 1 MiB answered as oversize), and
// each line goes through Console::handleLine(). Every answer must be one
// valid JSON object on one line with a boolean "ok" first; anything else
// aborts. A settle that does not come to rest is a hang and aborts as well.
//
// The plug-in is started once; its state (and the services' state) carries
// over from one input to the next, as in one long console session. Lines
// that would only make the fuzzer wait are skipped: a "settle" longer than
// kMaxSettleMs, and a Wi-Fi scan delay beyond kMaxScanDelayMs (a settle then
// waits for the scan). Both are bounds the console itself checks, tested by
// the console's own tests.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "console/Console.h"
#include "console/ConsoleApp.h"
#include "console/LogBuffer.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"
#include "simsvc/Protocol.h"
#include "simsvc/SimControl.h"

namespace {

constexpr int kMaxLines = 48;
constexpr int kMaxLineBytes = 1 << 20; // the console reader's bound
constexpr double kMaxSettleMs = 50;
constexpr double kMaxScanDelayMs = 500;

console::ConsoleApp* g_app = nullptr;
console::Console* g_console = nullptr;

[[noreturn]] void bad(const char* what, const QByteArray& line, const QByteArray& answer)
{
    std::fprintf(stderr, "fuzz_console: %s\n  line:   %.400s\n  answer: %.400s\n", what, line.constData(),
                 answer.constData());
    std::abort();
}

// Lines that only make the run wait, not test anything new.
bool onlyWaits(const QByteArray& line)
{
    QJsonObject r, error;
    if (!simsvc::protocol::parseRequest(line, &r, &error))
        return false;
    const QString op = r.value(QStringLiteral("op")).toString();
    if (op == QLatin1String("settle"))
        return r.value(QStringLiteral("ms")).toDouble() > kMaxSettleMs;
    if (op == QLatin1String("vehicle") &&
        r.value(QStringLiteral("action")).toString() == QLatin1String("scanDelay"))
        return !r.value(QStringLiteral("args")).isArray() ||
               r.value(QStringLiteral("args")).toArray().at(0).toDouble() > kMaxScanDelayMs;
    return false;
}

void checkAnswer(const QByteArray& line, const QByteArray& answer)
{
    if (answer.contains('\n') || answer.contains('\r'))
        bad("answer spans more than one line", line, answer);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        bad("answer is not one JSON object", line, answer);
    if (!answer.startsWith("{\"ok\":true") && !answer.startsWith("{\"ok\":false"))
        bad("answer does not start with a boolean \"ok\"", line, answer);
    const QJsonObject object = doc.object();
    if (!object.value(QStringLiteral("ok")).toBool() && !object.value(QStringLiteral("error")).isString())
        bad("error answer without an error text", line, answer);
    if (object.value(QStringLiteral("error")).toString().startsWith(QLatin1String("settle: still busy")))
        bad("the console did not come to rest (hang)", line, answer);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/fuzz_console-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/fuzz_console-XXXXXX"));
    if (!dir.isValid()) {
        std::fprintf(stderr, "fuzz_console: no temporary directory\n");
        std::abort();
    }
    CHmiBackUp::setConfigDirectory(dir.path());
    // The log goes to the console's buffer (bounded), not to standard error.
    console::LogBuffer::instance().install();
    hmilog::setStderrEnabled(false);
    simsvc::reset();

    static console::ConsoleApp app(*argc, *argv);
    g_app = &app;
    console::Console::Options options;
    options.pluginPath = QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/libsettingCtrl.so");
    options.settleTimeoutMs = 15000; // below libFuzzer's -timeout: a hang reads as one
    static console::Console console(&app, options);
    g_console = &console;
    const QByteArray answer = console.handleLine("{\"op\":\"start\"}");
    if (!answer.startsWith("{\"ok\":true")) {
        std::fprintf(stderr, "fuzz_console: start: %s\n", answer.constData());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    int lines = 0;
    int from = 0;
    while (from <= input.size() && lines < kMaxLines) {
        int end = input.indexOf('\n', from);
        if (end < 0)
            end = input.size();
        QByteArray line = input.mid(from, end - from);
        from = end + 1;
        QByteArray answer;
        if (line.size() > kMaxLineBytes) {
            answer = console::Console::oversizeAnswer();
        } else {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.trimmed().isEmpty() || onlyWaits(line))
                continue;
            answer = g_console->handleLine(line);
        }
        ++lines;
        checkAnswer(line, answer);
    }
    // Keep the journals and buffers from growing over a long run.
    g_console->handleLine("{\"op\":\"signals\"}");
    g_console->handleLine("{\"op\":\"log\"}");
    for (const char* service : {"sound", "common", "net", "wifi", "process"})
        g_console->handleLine(QByteArray("{\"op\":\"calls\",\"service\":\"") + service + "\"}");
    return 0;
}
