// Trace and error log: thresholds, output format, capture.
#include "hmi/HmiLog.h"
#include "hmi/HostLog.h"

#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QtTest>
#include <atomic>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Runs `body` with standard error sent to a temporary file; returns what was
// written.
template <typename F> QByteArray captureStderr(F body)
{
    QTemporaryFile file;
    if (!file.open()) {
        return "cannot open temporary file";
    }
    // Bytes still buffered from earlier output must go to the real standard error first, or they
    // would land in the temporary file and be taken for the body's output.
    std::fflush(stderr);
    // The duplicate keeps the original stream reachable while descriptor 2 points at the file; it
    // is what gets put back afterwards.
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    // Output is switched off for the rest of the run, so it is enabled just around the body. It
    // ends up off whatever the state was before the call.
    hmilog::setStderrEnabled(true);
    body();
    hmilog::setStderrEnabled(false);
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    // The redirected descriptor shares its offset with the file's own handle, so after the writes
    // the position is at the end and reading needs a rewind.
    file.seek(0);
    return file.readAll();
}

// Collects captured lines for later checks. The installed hook keeps a pointer to this object, so
// nothing may log between its destruction and the hook's removal in cleanup().
struct Recorder
{
    QMutex mutex;
    QList<hmilog::Line> lines;
    void install()
    {
        hmilog::setCaptureHook([this](const hmilog::Line& line) {
            // The hook runs on whichever thread logs, and concurrentLogging() logs from several at
            // once. Tests read the list directly, without the lock, only after their logging has
            // ended.
            QMutexLocker lock(&mutex);
            lines.append(line);
        });
    }
    int size()
    {
        QMutexLocker lock(&mutex);
        return lines.size();
    }
};

} // namespace

// The logger's settings are global, so these tests share them: a threshold, hook or switch set in
// one test stays in force until something resets it.
class TestHmiLog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { hmilog::setStderrEnabled(false); }

    // Qt Test calls this after each test, including one that a failed check has ended early.
    // Thresholds set for a single module are not undone here.
    void cleanup()
    {
        hmilog::setCaptureHook({});
        hmilog::setDefaultThreshold(8);
        hmilog::setStderrEnabled(false);
    }

    // The rows pin the rule that a trace line is written when its level is at least the threshold:
    // with 8, levels 8 and 16 pass while 2 and 4 do not. Module numbers that are very large or
    // negative must obey it too, so level 16 against 20 stays silent for module -5.
    void thresholds_data()
    {
        QTest::addColumn<int>("module");
        QTest::addColumn<int>("threshold"); // -1: leave the default (8)
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("written");
        QTest::newRow("default, ordinary") << 2011 << -1 << 8 << true;
        QTest::newRow("default, data error") << 2011 << -1 << 16 << true;
        QTest::newRow("default, before call") << 2011 << -1 << 2 << false;
        QTest::newRow("default, after call") << 2011 << -1 << 4 << false;
        QTest::newRow("0 writes all") << 2003 << 0 << 2 << true;
        QTest::newRow("high writes none") << 2002 << 1000 << 16 << false;
        QTest::newRow("module outside table") << 900000 << 2 << 2 << true;
        QTest::newRow("negative module") << -5 << 20 << 16 << false;
    }

    void thresholds()
    {
        QFETCH(int, module);
        QFETCH(int, threshold);
        QFETCH(int, level);
        QFETCH(bool, written);
        if (threshold >= 0) {
            hmilog::setThreshold(module, threshold);
        }
        QCOMPARE(hmilog::threshold(module), threshold >= 0 ? threshold : 8);
        const QByteArray out =
            captureStderr([&] { zel_debug_log(module, level, "%s, value = %d\n", "probe()", 5); });
        QCOMPARE(out.contains("probe(), value = 5"), written);
        // This stores 8 as the module's own value and does not return it to the unset state, so
        // from here on the module no longer follows the default.
        hmilog::setThreshold(module, 8);
    }

    void defaultThresholdAppliesToUnsetModules()
    {
        hmilog::setDefaultThreshold(2);
        // Module 2077 is given no threshold of its own by any test here, which is what lets the
        // changed default show through.
        QCOMPARE(hmilog::threshold(2077), 2);
        hmilog::setThreshold(2011, 8);
        QCOMPARE(hmilog::threshold(2011), 8); // a module's own value wins
    }

    void lineFormat()
    {
        const QByteArray out = captureStderr([] {
            zel_debug_log(2011, 8, "%s\n", "registerSoundCallBack()");
            app_errorlog_output("HMI", "LOG_ERR", "%s, m_settingLib = %d\n", "startSettingApp()", 0);
        });
        const QList<QByteArray> lines = out.split('\n');
        QCOMPARE(lines.size(), 3); // two lines, each ended once
        QVERIFY(lines.at(2).isEmpty());
        // The log prints the kernel's thread id. The body runs on the calling thread, so the id
        // fetched here is the one expected in both lines.
        const QString tid = QString::number(static_cast<qulonglong>(::syscall(SYS_gettid)));
        const QRegularExpression trace("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[tid " + tid +
                                       "\\] 2011/8 registerSoundCallBack\\(\\)$");
        const QRegularExpression error("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[tid " + tid +
                                       "\\] HMI LOG_ERR startSettingApp\\(\\), m_settingLib = 0$");
        QVERIFY2(trace.match(QString::fromUtf8(lines.at(0))).hasMatch(), lines.at(0).constData());
        QVERIFY2(error.match(QString::fromUtf8(lines.at(1))).hasMatch(), lines.at(1).constData());
    }

    void errorsAreWrittenWhateverTheThreshold()
    {
        hmilog::setDefaultThreshold(1000000);
        const QByteArray out = captureStderr([] { app_errorlog_output("HMI", "LOG_ERR", "boom %d\n", 3); });
        QVERIFY(out.contains("HMI LOG_ERR boom 3\n"));
    }

    void stderrCanBeSwitchedOff()
    {
        Recorder recorder;
        recorder.install();
        const QByteArray out = captureStderr([] {
            // The switch has to be thrown inside the body because captureStderr() turns output on
            // just before calling it. Level 16 is above the threshold of 8, so the threshold
            // cannot be the cause of the silence.
            hmilog::setStderrEnabled(false);
            zel_debug_log(2011, 16, "quiet\n");
            app_errorlog_output("HMI", "LOG_ERR", "quiet too\n");
        });
        QVERIFY(out.isEmpty());
        QCOMPARE(recorder.size(), 2); // the capture still sees both
    }

    void captureSeesEveryLine()
    {
        Recorder recorder;
        recorder.install();
        hmilog::setThreshold(2005, 8);
        zel_debug_log(2005, 2, "%s, sent = %d\n", "setBackground()", 1); // below the threshold
        zel_debug_log(2005, 8, "plain");
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_AppCommon = %d\n", "getBrightness()", 0);
        // Three lines, not two: the hook also receives the level 2 line that the threshold of 8
        // keeps off standard error. A mismatch ends the test here, before the indexed reads below.
        QCOMPARE(recorder.size(), 3);
        const hmilog::Line& filtered = recorder.lines.at(0);
        QCOMPARE(filtered.kind, hmilog::Line::Debug);
        QCOMPARE(filtered.module, 2005);
        QCOMPARE(filtered.level, 2);
        QCOMPARE(filtered.text, QString("setBackground(), sent = 1")); // trailing line feed removed
        QCOMPARE(filtered.threadId, static_cast<quint64>(::syscall(SYS_gettid)));
        // An hour's tolerance is enough to catch a wrong unit or epoch without depending on how
        // fast the test runs.
        QVERIFY(qAbs(filtered.msecsSinceEpoch - QDateTime::currentMSecsSinceEpoch()) < 60 * 60 * 1000);
        QCOMPARE(recorder.lines.at(1).text, QString("plain"));
        const hmilog::Line& error = recorder.lines.at(2);
        QCOMPARE(error.kind, hmilog::Line::Error);
        QCOMPARE(error.tag, QString("HMI"));
        QCOMPARE(error.severity, QString("LOG_ERR"));
        QCOMPARE(error.text, QString("getBrightness(), m_AppCommon = 0"));
    }

    void endedCaptureIsNotCalled()
    {
        std::atomic<int> calls{0};
        hmilog::setCaptureHook([&calls](const hmilog::Line&) { ++calls; });
        zel_debug_log(2011, 8, "seen\n");
        QCOMPARE(calls.load(), 1);
        // An empty function removes the hook. The three calls after it cover a filtered trace, a
        // passing trace and an error, and the count must stay at 1.
        hmilog::setCaptureHook({});
        zel_debug_log(2011, 2, "filtered\n"); // filtered and no capture
        zel_debug_log(2011, 8, "not filtered\n");
        app_errorlog_output("HMI", "LOG_ERR", "error\n");
        QCOMPARE(calls.load(), 1);
    }

    void longMessages()
    {
        Recorder recorder;
        recorder.install();
        const QByteArray medium(3000, 'm'); // past the stack buffer
        const QByteArray huge(200000, 'h'); // past the cap
        zel_debug_log(2011, 8, "%s|\n", medium.constData());
        zel_debug_log(2011, 8, "%s", huge.constData());
        app_errorlog_output(nullptr, nullptr, "%s", huge.constData());
        QCOMPARE(recorder.size(), 3);
        // The closing bar shows that the end of the 3001-character text survived, not just its
        // beginning.
        QCOMPARE(recorder.lines.at(0).text, QString::fromLatin1(medium + "|"));
        // Text beyond the cap is cut, not dropped: 200000 characters come back as 65536.
        QCOMPARE(recorder.lines.at(1).text.size(), 64 * 1024);
        QVERIFY(recorder.lines.at(1).text.startsWith("hhhh"));
        QCOMPARE(recorder.lines.at(2).text.size(), 64 * 1024);
        // A null tag is accepted and reaches the hook as an empty string.
        QCOMPARE(recorder.lines.at(2).tag, QString(""));
    }

    void hookThatLogsDoesNotDeadlock()
    {
        std::atomic<int> calls{0};
        hmilog::setCaptureHook([&calls](const hmilog::Line&) {
            ++calls;
            zel_debug_log(2011, 8, "from the hook\n"); // not captured again
        });
        zel_debug_log(2011, 8, "outer\n");
        // The nested call is made while the hook is still running. It must return without entering
        // the hook again, so one outer line gives exactly one call.
        QCOMPARE(calls.load(), 1);
    }

    void concurrentLogging()
    {
        Recorder recorder;
        recorder.install();
        constexpr int kThreads = 4;
        constexpr int kLines = 500;
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([t] {
                for (int i = 0; i < kLines; ++i) {
                    if (i % 2) {
                        zel_debug_log(2011, 8, "thread %d line %d\n", t, i);
                    } else {
                        app_errorlog_output("HMI", "LOG_ERR", "thread %d line %d\n", t, i);
                    }
                }
            });
        }
        // Thresholds change meanwhile: reads of them never tear.
        for (int i = 0; i < 200; ++i) {
            // The value flips between 0 and 8 while the threads log at level 8, which passes both.
            // The last pass, i = 199, leaves 0, hence the reset at the end of the test.
            hmilog::setThreshold(2011, i % 2 ? 0 : 8);
        }
        for (auto& thread : threads) {
            thread.join();
        }
        // 4 threads with 500 lines each make 2000, half traces and half errors. A smaller count
        // would mean that lines were lost between threads.
        QCOMPARE(recorder.size(), kThreads * kLines);
        QSet<quint64> tids;
        for (const hmilog::Line& line : recorder.lines) {
            QVERIFY(line.text.startsWith("thread "));
            tids.insert(line.threadId);
        }
        // The set folds repeated ids together, so four entries mean each line carried the id of
        // the thread that logged it, not one shared id.
        QCOMPARE(tids.size(), kThreads);
        hmilog::setThreshold(2011, 8);
    }
};

QTEST_GUILESS_MAIN(TestHmiLog)
#include "tst_hmilog.moc"
