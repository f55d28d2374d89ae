// A brightness slider dragged quickly: several writes of the vehicle level
// before the automatic service has echoed the first. Every write is echoed;
// the echoes must not be written back (that would undo the newer level and
// start the levels chasing each other), and the last level wins.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "PluginHost.h"
#include "simsvc/SimControl.h"

class TestBrightnessDrag : public QObject
{
    Q_OBJECT

private slots:
    void dragComesToRest_data()
    {
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("two") << QList<int>{3, 9};
        QTest::newRow("three") << QList<int>{3, 5, 9};
        QTest::newRow("wholeDrag") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }

    void dragComesToRest()
    {
        QFETCH(QList<int>, levels);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        hmilog::setStderrEnabled(false);
        testhost::Plugin plugin;
        QVERIFY(plugin.load(dir.path()));
        simsvc::setAutoMode(simsvc::Service::Common, true);
        QObject* ctrl = plugin.create();
        QVERIFY(ctrl);
        testhost::settle();
        (void)simsvc::takeCalls(simsvc::Service::Common);

        // Back to back on the GUI thread: the service echoes each write on
        // its own thread, mostly after the later writes were made.
        for (int level : levels)
            QVERIFY(ctrl->setProperty("iBrightness", level));
        // Bounded: a write-back chase would go on for good.
        int sets = 0;
        for (int round = 0; round < 200 && !simsvc::idle(); ++round)
            testhost::settle(1);
        testhost::settle();
        for (const simsvc::Call& c : simsvc::takeCalls(simsvc::Service::Common)) {
            if (c.fn == QLatin1String("app_common_set_dimming_setting"))
                ++sets;
        }
        QVERIFY2(simsvc::idle(), "the service did not come to rest");
        QVERIFY2(sets <= levels.size() + 1, qPrintable(QStringLiteral("%1 dimming writes").arg(sets)));
        QTRY_COMPARE(ctrl->property("iBrightness").toInt(), levels.last());
    }
};

QTEST_GUILESS_MAIN(TestBrightnessDrag)
#include "tst_brightnessdrag.moc"
