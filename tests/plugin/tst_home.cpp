// Home screen state and navigation favourites, end to end through the loaded
// plug-in. A controller lives once per process: CTest runs every test function
// in a process of its own.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FreshProcess.h"
#include "PluginHost.h"
#include "SettingStore.h"

using testhost::names;

class HomeTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString restart = testhost::restartDirectory();
        m_configDir = restart.isEmpty() ? m_dir.path() : restart;
        QVERIFY(m_plugin.load(m_configDir));
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        simsvc::takeCalls(simsvc::Service::Net);
    }

    // The history keeps the three newest positions; only the two newest are
    // ever returned, the newest for 0 and the one before it for any other
    // number.
    void quickLinkHistory_data()
    {
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<QList<double>>("expected"); // for the numbers 0, 1, 2, -1
        QTest::newRow("none") << QList<double>{} << QList<double>{0.0, 0.0, 0.0, 0.0};
        QTest::newRow("one") << QList<double>{4.5} << QList<double>{4.5, 0.0, 0.0, 0.0};
        QTest::newRow("three") << QList<double>{1.0, 2.0, 3.0} << QList<double>{3.0, 2.0, 2.0, 2.0};
        QTest::newRow("four") << QList<double>{1.0, 2.0, 3.0, -7.25} << QList<double>{-7.25, 3.0, 3.0, 3.0};
    }
    void quickLinkHistory()
    {
        QFETCH(QList<double>, positions);
        QFETCH(QList<double>, expected);
        for (double y : positions) {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setQuickLinkY", Q_ARG(double, y)));
        }
        const int numbers[] = {0, 1, 2, -1};
        for (int i = 0; i < 4; ++i) {
            double value = -1000.0;
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getQuickLinkY", Q_RETURN_ARG(double, value),
                                              Q_ARG(int, numbers[i])));
            QCOMPARE(value, expected.at(i));
        }
        if (!positions.isEmpty()) {
            QVERIFY(m_log.traces(2011, 8).contains(
                QStringLiteral("setQuickLinkY(),m_quickLinkY[0]=%1").arg(positions.last(), 0, 'f', 6)));
        }
    }

    // The panel reports its state: 0 is shown, anything else hidden; the
    // state is 1 (hidden) at start.
    void quickLinkShowState_data()
    {
        QTest::addColumn<int>("told");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("signal");
        QTest::newRow("shown") << 0 << 0 << "tellQuickLinkShow";
        QTest::newRow("hidden") << 1 << 1 << "tellQuickLinkHide";
        QTest::newRow("five") << 5 << 1 << "tellQuickLinkHide";
        QTest::newRow("negative") << -1 << 1 << "tellQuickLinkHide";
    }
    void quickLinkShowState()
    {
        QFETCH(int, told);
        QFETCH(int, state);
        QFETCH(QString, signal);
        QCOMPARE(showState(), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "tellShowQuickLink", Q_ARG(int, 0)));
        QCOMPARE(showState(), 0);

        record({"tellQuickLinkShow", "tellQuickLinkHide"});
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "tellShowQuickLink", Q_ARG(int, told)));
        QCOMPARE(showState(), state);
        QCOMPARE(m_seen, QStringList({signal}));
    }

    // Requests are relays from one component to another; the second channel
    // stores nothing.
    void quickLinkRelays()
    {
        record({"showQuickLink", "hideQuickLink", "quickLinkShow", "quickLinkHide", "quickLinkDragDirChanged",
                "tellQuickLinkShow", "tellQuickLinkHide"});
        QSignalSpy dragDir(m_ctrl, SIGNAL(quickLinkDragDirChanged(int)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "reqShowQuickLink"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "reqHideQuickLink"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setQuickLinkState", Q_ARG(int, 0)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setQuickLinkState", Q_ARG(int, 3)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "reqQuickLinkDragChange", Q_ARG(int, -2)));
        QCOMPARE(m_seen, QStringList({"showQuickLink", "hideQuickLink", "quickLinkShow", "quickLinkHide",
                                      "quickLinkDragDirChanged"}));
        QCOMPARE(dragDir.count(), 1);
        QCOMPARE(dragDir.first().value(0).toInt(), -2);
        QCOMPARE(showState(), 1); // none of these changes the recorded state
        QVERIFY(m_log.traces(2011, 8).contains("reqHideQuickLink(),m_quickLinkShowState = 1"));
    }

    // 0 shows the overlay, 1 hides it, other values only change what is
    // read back; the overlay is told before the value changes.
    void blankScreen_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("show") << 0 << QStringList{"showBlankScreen@1"};
        QTest::newRow("hide") << 1 << QStringList{"hideBlankScreen@1"};
        QTest::newRow("two") << 2 << QStringList{};
        QTest::newRow("negative") << -1 << QStringList{};
    }
    void blankScreen()
    {
        QFETCH(int, value);
        QFETCH(QStringList, expected);
        QCOMPARE(blankState(), 1);
        connect(m_ctrl, SIGNAL(showBlankScreen()), this, SLOT(onShowBlank()));
        connect(m_ctrl, SIGNAL(hideBlankScreen()), this, SLOT(onHideBlank()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setBlankScreen", Q_ARG(int, value)));
        QCOMPARE(m_seen, expected);
        QCOMPARE(blankState(), value);
        QVERIFY(m_log.traces(2011, 8).contains(
            QStringLiteral("getBlankScreen(), black_screen_status = %1").arg(value)));
    }

    // Cached flags: stored, read back and announced on every write, also when
    // the value does not change.
    void flagProperties_data()
    {
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QByteArray>("notify");
        QTest::addColumn<QVariant>("initial");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("quickLinkFlick") << QByteArray("quickLinkFlick") << QByteArray("quickLinkFlickChanged")
                                        << QVariant(false) << QVariant(true);
        QTest::newRow("quickLinkMoving")
            << QByteArray("quickLinkMoving") << QByteArray("quickLinkMovingChanged") << QVariant(false)
            << QVariant(true);
        QTest::newRow("quickLinkDrag") << QByteArray("quickLinkDrag") << QByteArray("quickLinkDragChanged")
                                       << QVariant(false) << QVariant(true);
        QTest::newRow("iFavouritePop")
            << QByteArray("iFavouritePop") << QByteArray("favouritePopChanged") << QVariant(0) << QVariant(3);
        QTest::newRow("iconnectedDevicesFrom")
            << QByteArray("iconnectedDevicesFrom") << QByteArray("connectedDevicesFromChanged") << QVariant(0)
            << QVariant(2);
        QTest::newRow("iNAVISelect") << QByteArray("iNAVISelect") << QByteArray("nAVISelectChanged")
                                     << QVariant(0) << QVariant(4);
        QTest::newRow("iMarkDelFlag")
            << QByteArray("iMarkDelFlag") << QByteArray("markDelFlagChanged") << QVariant(0) << QVariant(1);
        QTest::newRow("iSendtoCarFlag") << QByteArray("iSendtoCarFlag") << QByteArray("sendtoCarFlagChanged")
                                        << QVariant(0) << QVariant(1);
    }
    void flagProperties()
    {
        QFETCH(QByteArray, property);
        QFETCH(QByteArray, notify);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, value);
        QCOMPARE(m_ctrl->property(property.constData()), initial);
        QSignalSpy spy(m_ctrl, QByteArray("2" + notify + "()").constData());
        QVERIFY(spy.isValid());
        QVERIFY(m_ctrl->setProperty(property.constData(), value));
        QVERIFY(m_ctrl->setProperty(property.constData(), value));
        QCOMPARE(spy.count(), 2);
        QCOMPARE(m_ctrl->property(property.constData()), value);
        // None of these flags is stored.
        testhost::settle();
        QVERIFY(!QFile::exists(filePath()));
    }

    // The hint ends 4 s after the last start, once: a second start restarts
    // the interval and the timer stops on its tick.
    void userManualHintOnce()
    {
        QSignalSpy hide(m_ctrl, SIGNAL(hideusm()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "userManualTimerstart"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "userManualTimerstart"));
        QVERIFY(hide.wait(15000));
        QCOMPARE(hide.count(), 1);
        // A timer that kept running would tick again 4 s after the first tick.
        QVERIFY(!hide.wait(4800));
        QCOMPARE(hide.count(), 1);
    }

    // Stopped before its tick: no hint end at all.
    void userManualHintStopped()
    {
        QSignalSpy hide(m_ctrl, SIGNAL(hideusm()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "userManualTimerstart"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "userManualTimerstop"));
        QVERIFY(!hide.wait(4800));
        // The tick slot itself ends the hint.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "usmTimer"));
        QCOMPARE(hide.count(), 1);
    }

    // Slot numbers 0..5 are stored; any other number is refused with an error
    // log, reads as 0, and the six keys are written all the same.
    void naviSelectNumbers_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("valid");
        QTest::newRow("first") << 0 << true;
        QTest::newRow("last") << 5 << true;
        QTest::newRow("six") << 6 << false;
        QTest::newRow("negative") << -1 << false;
        QTest::newRow("large") << 100000 << false;
    }
    void naviSelectNumbers()
    {
        QFETCH(int, slot);
        QFETCH(bool, valid);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviSelectNumber", Q_ARG(int, 2), Q_ARG(int, 7)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviSelectNumber", Q_ARG(int, slot), Q_ARG(int, 3)));
        const QString error = QStringLiteral("setNaviSelectNumber(), number = %1").arg(slot);
        QCOMPARE(m_log.errors().contains(error), !valid);

        for (int i = 0; i < 6; ++i) {
            const int expected = (valid && i == slot) ? 3 : (i == 2 ? 7 : 0);
            QCOMPARE(selectNumber(i), expected);
            QCOMPARE(readInt(QStringLiteral("m_naviSelect%1").arg(i + 1)), expected);
        }
        QCOMPARE(selectNumber(slot), valid ? 3 : 0);
        QCOMPARE(m_log.errors().contains(QStringLiteral("getNaviSelectNumber(), number = %1").arg(slot)),
                 !valid);
        QCOMPARE(fileText().count("m_naviSelect"), 6);
    }

    // Names of any characters come back as they were given, and the file
    // holds them as UTF-8 under the slot's key.
    void naviPOINames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("ascii") << QStringLiteral("Home");
        QTest::newRow("nonAscii") << QStringLiteral("Café Zürich – 東京駅 🚗");
        QTest::newRow("lineBreaks") << QStringLiteral("first line\nsecond\r\nthird");
        QTest::newRow("iniSyntax") << QStringLiteral("[setup]\nm_naviPOICount = 9\nkey=value ; # \\n");
        QTest::newRow("spaces") << QStringLiteral("  padded  ");
        QTest::newRow("empty") << QString();
    }
    void naviPOINames()
    {
        QFETCH(QString, name);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 0), Q_ARG(QString, name)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 5), Q_ARG(QString, "Work")));
        QCOMPARE(poi(0), name);
        QCOMPARE(poi(5), QString("Work"));
        QCOMPARE(poi(1), QString());
        QCOMPARE(readText("m_naviPOI1"), name);
        QCOMPARE(readText("m_naviPOI6"), QString("Work"));
        // The other keys are untouched by a name that looks like file syntax.
        QCOMPARE(readInt("m_naviPOICount"), 0);
        QVERIFY(m_log.errors().filter("NaviPOI").isEmpty());
        if (name == name.trimmed() && !name.contains('\n') && !name.contains('\\')) {
            QVERIFY(fileText().contains(name.toUtf8()));
        }
        QVERIFY(m_log.traces(2008, 8).contains(QStringLiteral("setNaviPOI(), sNaviPOI = %1").arg(name)));
    }

    // Slot numbers outside 0..5 change nothing and are logged; reads give the
    // empty text.
    void naviPOIOutOfRange_data()
    {
        QTest::addColumn<int>("slot");
        QTest::newRow("six") << 6;
        QTest::newRow("negative") << -1;
    }
    void naviPOIOutOfRange()
    {
        QFETCH(int, slot);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, slot), Q_ARG(QString, "Nowhere")));
        QVERIFY(m_log.errors().contains(QStringLiteral("setNaviPOI(), iNumber = %1").arg(slot)));
        QCOMPARE(poi(slot), QString());
        QVERIFY(m_log.errors().contains(QStringLiteral("getNaviPOI(), number = %1").arg(slot)));
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(poi(i), QString());
        }
        testhost::settle();
        QVERIFY(!QFile::exists(filePath()));
    }

    // A name longer than the 199 bytes that a start-up reads back is cut at a
    // character boundary, so that it reads the same before and after a restart.
    void naviPOITooLong()
    {
        const QString name = QString(98, QChar('a')) + QString(60, QChar(0x00e9)); // 98 + 120 bytes
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 1), Q_ARG(QString, name)));
        const QString kept = poi(1);
        QCOMPARE(kept, name.left(98 + 50)); // 98 + 100 bytes: the 51st é would need byte 199 and 200
        QVERIFY(kept.toUtf8().size() <= 199);
        QCOMPARE(readText("m_naviPOI2"), kept);
        // A zero character ends the name as the file keeps it.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 2),
                                          Q_ARG(QString, QString::fromUtf8("ab\0cd", 5))));
        QCOMPARE(poi(2), QString("ab"));
        QCOMPARE(readText("m_naviPOI3"), QString("ab"));
    }

    // The update clears the stored names and the count; the names in memory
    // stay until the next start-up.
    void naviUpdateSuccess()
    {
        QSignalSpy count(m_ctrl, SIGNAL(naviPOICountChanged()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 0), Q_ARG(QString, "Old name")));
        QVERIFY(m_ctrl->setProperty("iNaviPOICount", 3));
        QCOMPARE(count.count(), 1);
        QCOMPARE(readInt("m_naviPOICount"), 3);

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviUpdateSuccess"));
        QCOMPARE(m_ctrl->property("iNaviPOICount").toInt(), 0);
        QCOMPARE(count.count(), 1); // no signal from the update
        QCOMPARE(poi(0), QString("Old name"));
        QCOMPARE(readInt("m_naviPOICount"), 0);
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(readText(QStringLiteral("m_naviPOI%1").arg(i)), QString());
        }
    }

    // The empty text binding is re-evaluated on request; it never holds data.
    void naviEmptyStr()
    {
        QSignalSpy changed(m_ctrl, SIGNAL(naviPOINameChangeOK()));
        QCOMPARE(m_ctrl->property("naviEmptyStr").toString(), QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 0), Q_ARG(QString, "x")));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOINameChangeOK"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_ctrl->property("naviEmptyStr").toString(), QString());
        QVERIFY(!m_ctrl->setProperty("naviEmptyStr", "y"));
    }

    // Readiness goes to the telematics service inverted: ready (1) as 0.
    void naviAppReady_data()
    {
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("sent");
        QTest::newRow("ready") << 1 << 0;
        QTest::newRow("notReady") << 0 << 1;
    }
    void naviAppReady()
    {
        QFETCH(int, ready);
        QFETCH(int, sent);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviAppReady", Q_ARG(int, ready)));
        const QList<simsvc::Call> calls = simsvc::takeCalls(simsvc::Service::Net);
        QCOMPARE(names(calls), QStringList({"app_net_navi_start"}));
        QCOMPARE(calls.first().args, QVariantList({sent}));
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getNaviAppReady", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, ready);

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviInfoStatus", Q_ARG(int, 7)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getNaviInfoStatus", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 7);
        QVERIFY(simsvc::takeCalls(simsvc::Service::Net).isEmpty());
    }

    // The common service's navigation check reaches QML; in automatic mode a
    // ready navigation application makes the service send it.
    void naviCheck()
    {
        QSignalSpy enter(m_ctrl, SIGNAL(canEnterNaviStart()));
        QVERIFY(simsvc::registered(simsvc::Service::Common).contains("61"));
        QCOMPARE(simsvc::inject(simsvc::Service::Common, "61", {}), QString());
        QTRY_COMPARE(enter.count(), 1);
        QVERIFY(m_log.traces(2011, 2).contains("setting_commom_navi_check_callback()"));

        simsvc::setAutoMode(simsvc::Service::Net, true);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviAppReady", Q_ARG(int, 0)));
        testhost::settle();
        QCOMPARE(enter.count(), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviAppReady", Q_ARG(int, 1)));
        QTRY_COMPARE(enter.count(), 2);
    }

    // Favourites, names and the count written before a restart are read back
    // by the next start; names cleared by an update are empty after it.
    void naviSurvivesRestart()
    {
        const QString name = QStringLiteral("Straße 5\n=Ünïcødé= [x]");
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviPOI", Q_ARG(int, 3), Q_ARG(QString, name)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviSelectNumber", Q_ARG(int, 4), Q_ARG(int, 9)));
        QVERIFY(m_ctrl->setProperty("iNaviPOICount", 2));
        testhost::settle();
        QVERIFY(testhost::runAfterRestart("restartReadsNavi", m_configDir));

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setNaviUpdateSuccess"));
        QCOMPARE(poi(3), name);
        testhost::settle();
        QVERIFY(testhost::runAfterRestart("restartAfterUpdate", m_configDir));
    }

    // Run by naviSurvivesRestart in a fresh process.
    void restartReadsNavi()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the second start of naviSurvivesRestart");
        }
        QCOMPARE(poi(3), QStringLiteral("Straße 5\n=Ünïcødé= [x]"));
        QCOMPARE(poi(0), QString());
        QCOMPARE(selectNumber(4), 9);
        QCOMPARE(selectNumber(0), 0);
        QCOMPARE(m_ctrl->property("iNaviPOICount").toInt(), 2);
    }

    // Run by naviSurvivesRestart in a fresh process.
    void restartAfterUpdate()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the third start of naviSurvivesRestart");
        }
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(poi(i), QString());
        }
        QCOMPARE(m_ctrl->property("iNaviPOICount").toInt(), 0);
        QCOMPARE(selectNumber(4), 9);
    }

public slots:
    void onShowBlank() { m_seen << QStringLiteral("showBlankScreen@%1").arg(blankState()); }
    void onHideBlank() { m_seen << QStringLiteral("hideBlankScreen@%1").arg(blankState()); }
    void onRecorded()
    {
        const int index = senderSignalIndex();
        m_seen << QString::fromLatin1(sender()->metaObject()->method(index).name());
    }

private:
    // Records the named argument-free (or int) signals of the controller, in order.
    void record(const QStringList& signalNames)
    {
        const QMetaObject* mo = m_ctrl->metaObject();
        const int slotIndex = metaObject()->indexOfSlot("onRecorded()");
        for (int i = 0; i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal &&
                signalNames.contains(QString::fromLatin1(m.name()))) {
                QVERIFY(QObject::connect(m_ctrl, m, this, metaObject()->method(slotIndex)));
            }
        }
    }

    int showState()
    {
        int value = -1;
        [&] {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getQuickLinkShowState", Q_RETURN_ARG(int, value)));
        }();
        return value;
    }
    int blankState()
    {
        int value = -1;
        [&] { QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getBlankScreen", Q_RETURN_ARG(int, value))); }();
        return value;
    }
    int selectNumber(int slot)
    {
        int value = -1;
        [&] {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getNaviSelectNumber", Q_RETURN_ARG(int, value),
                                              Q_ARG(int, slot)));
        }();
        return value;
    }
    QString poi(int slot)
    {
        QString value = QStringLiteral("<unset>");
        [&] {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getNaviPOI", Q_RETURN_ARG(QString, value),
                                              Q_ARG(int, slot)));
        }();
        return value;
    }

    QString filePath() const { return m_configDir + QStringLiteral("/hmi_setting.conf"); }
    QByteArray fileText() const
    {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    int readInt(const QString& key)
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readInt(handle, settingstore::kSettingFile, settingstore::kSetup,
                                     key.toLatin1().constData(), -12345);
    }
    QString readText(const QString& key)
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readText(handle, settingstore::kSettingFile, settingstore::kSetup,
                                      key.toLatin1().constData(), 1000);
    }

    QTemporaryDir m_dir;
    QString m_configDir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;
    QStringList m_seen;
};

QTEST_GUILESS_MAIN(HomeTest)
#include "tst_home.moc"
