// settings-sim --screens: a team's own QML runs in the window with the real
// plug-in published as settingCtrl, beside the vehicle panel and the event
// view; QML errors are reported with file and line. Each row is one run of
// the built settings-sim on the offscreen platform, ended by --screenshot.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "ChildProcess.h"

// Runs a table of command lines through one test body that compares exit code, fragments of
// standard error and whether a picture was written. Every run gets a temporary directory of its
// own for configuration, screenshot and recording. A successful recording is additionally fed to a
// second, headless process through standard input, so it is judged by whether it plays back and
// not just by its text.
class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
};

void TestScreens::run_data()
{
    QTest::addColumn<QStringList>("args"); // {dir} is the test's temporary directory
    // In these rows 0 is a normal run, 1 a screen that fails to load, and 2 an argument the
    // program turns down.
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("stderrParts");
    QTest::addColumn<bool>("shot"); // a screenshot is written

    // SCREENS_DIR, BROKEN_SCREEN and SETTINGS_SIM_PATH come from the build and must be string
    // literals, as QStringLiteral needs one.
    const QString screens = QStringLiteral(SCREENS_DIR);
    const QString sample = QStringLiteral("sample screen: settingCtrl true, hour mode 1");
    QTest::newRow("directory with a Main.qml")
        << QStringList{QStringLiteral("--screens"), screens} << 0 << QStringList{sample} << true;
    QTest::newRow("a QML file, joined value")
        << QStringList{QStringLiteral("--screens=") + screens + QStringLiteral("/Main.qml")} << 0
        << QStringList{sample} << true;
    // The one failing row that still expects a picture: the error shows in the exit code while the
    // run goes on to its screenshot.
    QTest::newRow("syntax error") << QStringList{QStringLiteral("--screens"), QStringLiteral(BROKEN_SCREEN)}
                                  << 1 << QStringList{QStringLiteral("Broken.qml:7:5: Expected token")}
                                  << true;
    QTest::newRow("directory without Main.qml")
        << QStringList{QStringLiteral("--screens"), QStringLiteral("{dir}")} << 2
        << QStringList{QStringLiteral("has no Main.qml")} << false;
    QTest::newRow("missing file") << QStringList{QStringLiteral("--screens"),
                                                 QStringLiteral("{dir}/none.qml")}
                                  << 2 << QStringList{QStringLiteral("no such QML file")} << false;
    QTest::newRow("our screens, a page")
        << QStringList{QStringLiteral("--page"), QStringLiteral("wifi")} << 0 << QStringList{} << true;
    // Two fragments pin the start of the page list and the name "system", so pages between them
    // can change without breaking the row.
    QTest::newRow("unknown page") << QStringList{QStringLiteral("--page=nope")} << 2
                                  << QStringList{QStringLiteral(
                                                     "unknown page \"nope\" (pages: sound, display,"),
                                                 QStringLiteral("system")}
                                  << false;
    // Recorded from the start: the file replays (checked below).
    QTest::newRow("record from the start")
        << QStringList{QStringLiteral("--record"), QStringLiteral("{dir}/session.jsonl")} << 0
        << QStringList{} << true;
    QTest::newRow("record file not writable")
        << QStringList{QStringLiteral("--record"), QStringLiteral("{dir}/no/such/dir/session.jsonl")} << 2
        << QStringList{QStringLiteral("cannot write the record file")} << false;
}

void TestScreens::run()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QStringList, stderrParts);
    QFETCH(bool, shot);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Done before the common options are added; a placeholder may stand inside a longer argument,
    // as in "{dir}/none.qml".
    for (QString& a : args)
        a.replace(QStringLiteral("{dir}"), dir.path());
    const QString png = dir.filePath(QStringLiteral("shot.png"));
    args << QStringLiteral("--conf-dir") << dir.filePath(QStringLiteral("conf"))
         << QStringLiteral("--screenshot") << png;
    QProcess p;
    testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH), args);
    QVERIFY(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == code,
             qPrintable(QStringLiteral("exit %1\n%2").arg(p.exitCode()).arg(err.right(3000))));
    for (const QString& part : stderrParts)
        QVERIFY2(err.contains(part), qPrintable(err.right(3000)));
    // Checks both ways: a row with shot false fails if a picture file turns up.
    QCOMPARE(QFileInfo(png).exists(), shot);
    // Matches only the separate spelling, whose value is the next argument. In the recording row
    // the index is 0 and the file is args.at(1); rows without the option give -1, and the
    // unwritable one is left out by its code 2.
    const int record = args.indexOf(QStringLiteral("--record"));
    if (record >= 0 && code == 0) {
        QFile f(args.at(record + 1));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray script = f.readAll();
        QVERIFY2(script.startsWith("{\"op\":\"script\",\"strict\":true}\n"), script.left(200).constData());
        QVERIFY(script.contains("{\"op\":\"start\",\"at\":0}\n"));
        QProcess replay;
        // The replay gets a fresh configuration directory, so settings stored by the recorded run
        // cannot influence it.
        testhost::startChild(replay, QStringLiteral(SETTINGS_SIM_PATH),
                             {QStringLiteral("--headless"), QStringLiteral("--strict"),
                              QStringLiteral("--conf-dir"), dir.filePath(QStringLiteral("replay"))});
        replay.write(script);
        // Closes the child's standard input once the script is written out; without it a reader
        // waiting for the end of input would hang until the timeout.
        replay.closeWriteChannel();
        QVERIFY(replay.waitForFinished(120000));
        const QByteArray replayErr = replay.readAllStandardError();
        // On failure the message starts at the first "--strict" in the error output, 600 bytes
        // long; if there is none, the last 2000 bytes are shown.
        const int failed = replayErr.indexOf("--strict");
        QVERIFY2(replay.exitCode() == 0,
                 failed >= 0 ? replayErr.mid(failed, 600).constData() : replayErr.right(2000).constData());
    }
    if (shot) {
        // Existence was checked above; this makes sure the file decodes as an image and is not
        // just a tiny one.
        const QImage image(png);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() > 600);
    }
}

QTEST_GUILESS_MAIN(TestScreens)

#include "tst_screens.moc"
