// settings-sim run as a user runs it, with --screenshot to end by itself:
// by default the configuration lands in $XDG_CONFIG_HOME/settingCtrl; with
// --fresh in a new temporary directory that is gone afterwards, and the
// user's configuration is not touched.
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "ChildProcess.h"
#include "window/Window.h"

// Checks the restart command line by a direct function call, and the choice of configuration
// directory by running the real program as a child process. The child gets an environment in which
// both the temporary and the configuration location point into directories owned by the test, so
// what it leaves behind can be read from disk once it has ended. The program comes from the
// SETTINGS_SIM environment variable, which has to be set before the test runs.
class tst_Fresh : public QObject
{
    Q_OBJECT

private slots:
    // What the window's "Fresh car" button starts the program with.
    void freshCarArguments_data()
    {
        QTest::addColumn<QStringList>("given");
        QTest::addColumn<QStringList>("restart");
        QTest::newRow("nothing") << QStringList() << QStringList{"--fresh"};
        // Options that are kept stay in their given order, and --fresh goes after them.
        QTest::newRow("kept") << QStringList{"--page", "wifi", "--late", "app-sound", "--manual"}
                              << QStringList{"--page", "wifi", "--late", "app-sound", "--manual", "--fresh"};
        // Both spellings go: "--conf-dir" takes its separate value "/x" along, "--conf-dir=/y" is
        // a single argument. Only "--page", "sound" remain ahead of --fresh.
        QTest::newRow("directory dropped")
            << QStringList{"--conf-dir", "/x", "--page", "sound", "--conf-dir=/y"}
            << QStringList{"--page", "sound", "--fresh"};
        QTest::newRow("screenshot dropped")
            << QStringList{"--screenshot", "a.png", "--screenshot=b.png"} << QStringList{"--fresh"};
        QTest::newRow("record dropped") << QStringList{"--record", "a.jsonl", "--manual", "--record=b.jsonl"}
                                        << QStringList{"--manual", "--fresh"};
        // A --fresh already given is not doubled: it leaves the front and appears once, at the
        // end.
        QTest::newRow("fresh once") << QStringList{"--fresh", "--manual"}
                                    << QStringList{"--manual", "--fresh"};
    }
    void freshCarArguments()
    {
        QFETCH(QStringList, given);
        QFETCH(QStringList, restart);
        QCOMPARE(simwindow::freshCarArguments(given), restart);
    }

    void configurationDirectory_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::newRow("default") << false;
        QTest::newRow("fresh") << true;
    }
    void configurationDirectory()
    {
        QFETCH(bool, fresh);
        const QString program = qEnvironmentVariable("SETTINGS_SIM");
        QVERIFY2(!program.isEmpty(), "SETTINGS_SIM names the simulator to run");
        // Declared before the process, so on an early return the QProcess is destroyed first,
        // ending a child that still runs, and the directories are removed after it.
        QTemporaryDir tmp;
        QTemporaryDir home;
        QVERIFY(tmp.isValid() && home.isValid());

        QProcess sim;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        sim.setProcessEnvironment(env);
        sim.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QString shot = home.filePath(QStringLiteral("shot.png"));
        QStringList options{QStringLiteral("--screenshot"), shot};
        if (fresh)
            options << QStringLiteral("--fresh");
        testhost::startChild(sim, program, options);
        QVERIFY(sim.waitForFinished(90000));
        QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
        QCOMPARE(sim.exitCode(), 0);
        // An image that is missing or unreadable loads as null with size 0x0, so this also fails
        // when no screenshot was written.
        QCOMPARE(QImage(shot).size(), QSize(1280, 800));

        const QString userConf = home.filePath(QStringLiteral("settingCtrl"));
        // Listed only after the child has ended, when its own cleanup is over; only the fresh run
        // checks the result.
        const QStringList left =
            QDir(tmp.path()).entryList({QStringLiteral("settings-sim-*")}, QDir::AllEntries);
        if (fresh) {
            QVERIFY2(!QDir(home.filePath(QStringLiteral("settingCtrl"))).exists(),
                     "the user's configuration was used");
            QVERIFY2(left.isEmpty(), qPrintable(left.join(' ')));
        } else {
            QVERIFY2(QDir(userConf).exists(), qPrintable(userConf));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Fresh)

#include "tst_fresh.moc"
