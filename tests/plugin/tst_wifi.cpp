// Wi-Fi station end to end: the controller, the worker thread, the bridge and
// the simulated network manager. One controller per process: CTest runs every
// test function in a process of its own.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "PluginHost.h"
#include "WifiFixture.h"

using simsvc::Service;
using testhost::names;
using namespace wifitest;

class WifiTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;

    // Starts the plug-in and waits until the network manager is registered.
    void start(bool automatic)
    {
        simsvc::setAutoMode(Service::Wifi, automatic);
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        testhost::settle();
        simsvc::takeCalls(Service::Wifi);
    }

    QObject* model(const char* name) const { return m_ctrl->property(name).value<QObject*>(); }

    void addNetwork(const QString& ssid, const QString& bssid, int auth, int level, const QString& key = {})
    {
        simsvc::WifiNetwork n;
        n.ssid = ssid;
        n.bssid = bssid;
        n.authType = auth;
        n.signalLevel = level;
        n.key = key;
        QCOMPARE(simsvc::addVisibleNetwork(n), QString());
    }

    // A scan through QML, up to the rebuilt list.
    void scan()
    {
        QSignalSpy rebuilt(m_ctrl, SIGNAL(wifiListChanged()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getWifiList"));
        QVERIFY(rebuilt.wait(10000));
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
    }

    // Both switch setters follow their arbitration table: the combined status
    // is read afresh per matching row and at most one switch call is made.
    void switchArbitration_data()
    {
        QTest::addColumn<bool>("hotspot"); // which setter
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("station"); // pair the network manager reports
        QTest::addColumn<int>("ap");
        QTest::addColumn<QVariantList>("expected"); // the switch call, or empty for none

        const QVariantList none;
        QTest::newRow("station on from all off") << false << 0 << 1 << 1 << QVariantList{0, 1};
        QTest::newRow("station off") << false << 1 << 0 << 1 << QVariantList{1, 1};
        QTest::newRow("station on, hotspot goes off") << false << 0 << 1 << 0 << QVariantList{0, 1};
        QTest::newRow("station off while hotspot on") << false << 1 << 1 << 0 << none;
        QTest::newRow("station on while on") << false << 0 << 0 << 1 << none;
        QTest::newRow("station, pair (0, 0) reads all off") << false << 0 << 0 << 0 << QVariantList{0, 1};
        QTest::newRow("hotspot on from all off") << true << 0 << 1 << 1 << QVariantList{1, 0};
        QTest::newRow("hotspot on, station goes off") << true << 0 << 0 << 1 << QVariantList{1, 0};
        QTest::newRow("hotspot off") << true << 1 << 1 << 0 << QVariantList{1, 1};
        QTest::newRow("hotspot off while station on") << true << 1 << 0 << 1 << none;
        QTest::newRow("hotspot off while all off") << true << 1 << 1 << 1 << none;
        QTest::newRow("unknown value") << true << 5 << 1 << 1 << none;
    }
    void switchArbitration()
    {
        QFETCH(bool, hotspot);
        QFETCH(int, value);
        QFETCH(int, station);
        QFETCH(int, ap);
        QFETCH(QVariantList, expected);
        if (!m_ctrl) {
            start(false);
        }
        QCOMPARE(
            simsvc::setAnswer(Service::Wifi, "zel_net_get_total_on_off_state", QVariantList{station, ap}),
            QString());
        QVERIFY(m_ctrl->setProperty(hotspot ? "iWifiAPSwitchState" : "iWifiSwitchState", value));
        flushWorker(m_ctrl);
        QList<QVariantList> switches;
        for (const simsvc::Call& c : wifiCalls()) {
            if (c.fn == "zel_net_total_on_off") {
                switches << c.args;
            }
        }
        QCOMPARE(switches.size(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty()) {
            QCOMPARE(switches.first(), expected);
        }
        // The synchronous read: 1 only when the station is off.
        QCOMPARE(QMetaObject::invokeMethod(m_ctrl, "getWifiSwitchStateBase"), true);
        int base = -1;
        QMetaObject::invokeMethod(m_ctrl, "getWifiSwitchStateBase", Q_RETURN_ARG(int, base));
        QCOMPARE(base, station == 1 ? 1 : 0);
    }

    // Reading iWifiSwitchState returns 0 at once; the worker's report follows.
    void switchReadAndReport()
    {
        start(true);
        QSignalSpy report(m_ctrl, SIGNAL(wifiSwiChanged(int)));
        QCOMPARE(m_ctrl->property("iWifiSwitchState").toInt(), 0);
        QVERIFY(report.wait(10000));
        QCOMPARE(report.first().first().toInt(), 0); // station on at start

        // The automatic network manager switches the radio and reports it.
        Recorder rec(m_ctrl);
        QSignalSpy state(m_ctrl, SIGNAL(wifiSwitchStateChanged(bool)));
        m_ctrl->setProperty("iWifiAPSwitchState", 0);
        QTRY_COMPARE(rec.count("wifiAPSwitchStateChanged"), 1); // code 3: the hotspot took the radio
        QCOMPARE(simsvc::wifiState().value("apSwitch").toInt(), 0);
        QCOMPARE(simsvc::wifiState().value("switch").toInt(), 1);
        m_ctrl->setProperty("iWifiSwitchState", 0);
        QVERIFY(state.wait(10000));
        QCOMPARE(state.first().first().toBool(), true);
        QCOMPARE(simsvc::wifiState().value("apSwitch").toInt(), 1);
        m_ctrl->setProperty("iWifiSwitchState", 1);
        QVERIFY(state.wait(10000));
        QCOMPARE(state.last().first().toBool(), false);
        QVERIFY(rec.names.contains("wifiDisConnectOK"));
    }

    // Network manager codes become controller events; unknown codes and ids
    // reach the error log and nothing else.
    void eventTranslation_data()
    {
        QTest::addColumn<int>("stat");
        QTest::addColumn<QStringList>("emitted");
        QTest::addColumn<QString>("error");
        QTest::newRow("2 station on")
            << 2 << QStringList{"wifiSwitchStateChanged", "wifiAPSwitchStateChanged"} << QString();
        QTest::newRow("48 wrong key") << 48 << QStringList{"wifiConnectNGByErrorKey"} << QString();
        QTest::newRow("8 connect failed") << 8 << QStringList{"wifiConnectNG"} << QString();
        QTest::newRow("12 disconnect failed") << 12 << QStringList{"wifiDisConnectNG"} << QString();
        QTest::newRow("37 name set") << 37 << QStringList{"wifiAPSSIDChanged", "wifiApSSIDorPasswdSuccess"}
                                     << QString();
        QTest::newRow("38 name refused")
            << 38 << QStringList{"wifiAPSSIDSetFailed", "wifiApSSIDorPasswdSuccess"} << QString();
        QTest::newRow("41 password set")
            << 41 << QStringList{"wifiAPPasswdChanged", "wifiApSSIDorPasswdSuccess"} << QString();
        QTest::newRow("42 password refused")
            << 42 << QStringList{"wifiAPPasswdSetFailed", "wifiApSSIDorPasswdSuccess"} << QString();
        QTest::newRow("3 station dropped")
            << 3 << QStringList{"connStateChanged", "wifiAPSwitchStateChanged"} << QString();
        QTest::newRow("14 has no handler")
            << 14 << QStringList{} << QString("wifiClientStateEvent(), eventid = 15");
        for (int stat : {5, 6, 9, 10, 39, 40, 43, 44, 0, -1}) {
            QTest::newRow(qPrintable(QString("%1 unknown").arg(stat)))
                << stat << QStringList{} << QString("notifyAppWifiCallBack(), stat = %1").arg(stat);
        }
    }
    void eventTranslation()
    {
        QFETCH(int, stat);
        QFETCH(QStringList, emitted);
        QFETCH(QString, error);
        if (!m_ctrl) {
            start(false);
        }
        Recorder rec(m_ctrl);
        const int errorsBefore = m_log.errors().size();
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {stat}), QString());
        testhost::settle();
        QCOMPARE(rec.names, emitted);
        const QStringList errors = m_log.errors().mid(errorsBefore);
        QCOMPARE(errors, error.isEmpty() ? QStringList() : QStringList{error});
        // The bridge traces the code on entry and again at the end, whether or
        // not it knows it.
        QCOMPARE(m_log.traces(2011, 2).count(QString("notifyAppWifiCallBack(), stat = %1").arg(stat)), 2);
    }

    // The list rebuild: names skipped but counted, open networks without their
    // first character, the connected network on top by exact SSID and BSSID,
    // texts without a terminator cut at the field's end, and the line check.
    void listRebuild()
    {
        start(false);
        // Connected to "Home" at BSSID b2 (connection details through event 2).
        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_status", bss("Home", "b2", 3, -40));
        Recorder rec(m_ctrl);
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {7}), QString());
        QTRY_VERIFY(rec.names.contains("wifiConnectOK"));
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString("Home"));
        QVERIFY(m_ctrl->property("currConnState").toBool());
        flushWorker(m_ctrl);
        QVERIFY(names(wifiCalls()).contains("zel_wpa_scan")); // every connection starts a scan

        const QByteArray fullName(256, 'x'); // no terminator inside the field
        const QByteArray fullBssid(24, 'B');
        simsvc::setAnswer(
            Service::Wifi, "zel_wpa_get_wifi_list",
            recordArray({bss("Cafe", "b0", 2, -70), bss("", "e0", 3, -50), bss("*Free", "b1", 0, -60),
                         bss("Home", "b9", 3, -55), bss(fullName, fullBssid, 4, -80), bss("", "e1", 1, -90),
                         bss("home", "b2", 3, -45), bss("Home", "b2", 3, -42)}));
        m_ctrl->setProperty("qRenameInput", QString("kept")); // unrelated member stays
        QMetaObject::invokeMethod(m_ctrl, "setLineConnWifiInfo", Q_ARG(QString, "Free"), Q_ARG(int, 1));
        rec.clear();
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {49}), QString());
        QTRY_VERIFY(rec.names.contains("wifiListChanged"));
        testhost::settle();

        QObject* list = model("wifiListModel");
        QCOMPARE(m_ctrl->property("iWifiTotalCount").toInt(), 8);
        QCOMPARE(rows(list), 6);
        QCOMPARE(column(list, 0), QStringList({"Home", "Cafe", "Free", "Home", QString(fullName), "home"}));
        QCOMPARE(column(list, 1), QStringList({"3", "2", "0", "3", "4", "3"}));
        QCOMPARE(column(list, 2), QStringList({"-42", "-70", "-60", "-55", "-80", "-45"}));
        QCOMPARE(column(list, 3), QStringList({"0", "0", "0", "0", "0", "0"}));
        QCOMPARE(column(list, 4), QStringList({"b2", "b0", "b1", "b9", QString(fullBssid), "b2"}));
        QCOMPARE(rec.count("connSignalLevelChanged"), 1);
        QCOMPARE(rec.count("lineConnSSIDCheckOK"), 1);
        QCOMPARE(rec.count("lineConnSSIDCheckNG"), 0);
        QCOMPARE(m_ctrl->property("reqConnSSID").toString(), QString("Free"));
        QCOMPARE(m_log.traces(2011, 8).count("SSID is NULL!!!!!!!!!!!!!"), 2);
        // The level of the connected network is asked for after the rebuild.
        QTRY_VERIFY(rec.names.indexOf("getConnWifiLevelSignal") > rec.names.indexOf("wifiListChanged"));

        // Without a running line diagnosis every rebuild still answers NG.
        QMetaObject::invokeMethod(m_ctrl, "setLineConnWifiInfo", Q_ARG(QString, "Free"), Q_ARG(int, 0));
        rec.clear();
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {49}), QString());
        QTRY_VERIFY(rec.names.contains("wifiListChanged"));
        QCOMPARE(rec.count("lineConnSSIDCheckNG"), 1);
    }

    // Empty and null lists: the model is cleared, a null list is logged and
    // reports nothing.
    void emptyAndNullList()
    {
        start(false);
        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_list", recordArray({bss("A", "a", 1, 1)}));
        Recorder rec(m_ctrl);
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {49}), QString());
        QTRY_COMPARE(rows(model("wifiListModel")), 1);
        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_list", recordArray({}, 0));
        rec.clear();
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {49}), QString());
        QTRY_VERIFY(rec.names.contains("wifiListChanged"));
        QCOMPARE(rows(model("wifiListModel")), 0);
        QCOMPARE(m_ctrl->property("iWifiTotalCount").toInt(), 0);

        // A null list straight into the controller's slot.
        rec.clear();
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "slot_wifiListChanged", Q_ARG(int, 3),
                                          Q_ARG(wpa_bss_info_t*, nullptr)));
        QVERIFY(m_log.errors().contains("CSettingCtrl::slot_wifiListChanged(), pList = 0"));
        QCOMPARE(rec.names, QStringList());
        QCOMPARE(m_ctrl->property("iWifiTotalCount").toInt(), 3);
    }

    // Connecting with the automatic network manager: an unknown network, a
    // wrong key, the right key, then the connected network on top of the list.
    void connectRightAndWrongKey()
    {
        addNetwork("Office", "00:11:22:33:44:01", 3, -60, "right-key");
        addNetwork("Guest", "00:11:22:33:44:02", 0, -50);
        addNetwork("Lab", "00:11:22:33:44:03", 2, -40, "lab-key");
        start(true);
        scan();
        QObject* list = model("wifiListModel");
        QCOMPARE(column(list, 0), QStringList({"Office", "Guest", "Lab"}));

        Recorder rec(m_ctrl);
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Nowhere"), Q_ARG(QString, "3"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "x"));
        QTRY_COMPARE(rec.count("wifiConnectNG"), 1);

        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Lab"), Q_ARG(QString, "2"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "wrong-key"));
        QTRY_COMPARE(rec.count("wifiConnectNGByErrorKey"), 1);
        QVERIFY(!m_ctrl->property("currConnState").toBool());

        rec.clear();
        QSignalSpy rebuilt(m_ctrl, SIGNAL(wifiListChanged()));
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Lab"), Q_ARG(QString, "2"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "lab-key"));
        QTRY_COMPARE(rec.count("wifiConnectOK"), 1);
        QVERIFY(m_ctrl->property("currConnState").toBool());
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString("Lab"));
        QCOMPARE(m_ctrl->property("currConnBSSID").toString(), QString("00:11:22:33:44:03"));
        QCOMPARE(m_ctrl->property("currConnAuthType").toInt(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(rebuilt.count() >= 1, 10000); // the connection started a scan
        QCOMPARE(column(list, 0), QStringList({"Lab", "Office", "Guest"}));
        QCOMPARE(rec.count("connSignalLevelChanged"), 1);
        QTRY_COMPARE(m_ctrl->property("currConnSignalLevel").toInt(), -40);

        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Wifi);
        for (const simsvc::Call& c : calls) {
            if (c.fn == "zel_wpa_wifi_connect") {
                QCOMPARE(c.args.value(2).toString(), QString("***"));
            }
        }

        // Disconnecting empties the connection.
        rec.clear();
        QMetaObject::invokeMethod(m_ctrl, "requestDisConnectWifi");
        QTRY_COMPARE(rec.count("wifiDisConnectOK"), 1);
        QVERIFY(!m_ctrl->property("currConnState").toBool());
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString());

        // The station off: the request is refused at once.
        m_ctrl->setProperty("iWifiSwitchState", 1);
        QTRY_COMPARE(rec.count("wifiDisConnectOK"), 2);
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "lab-key"));
        QTRY_COMPARE(rec.count("wifiConnectNGByErrorKey"), 1);
    }

    // Connection details without a name start the 200 ms polling; the name
    // arriving on the third query stops it and reports the connection, the
    // state flag left as it was.
    void ssidPolling()
    {
        addNetwork("Slow", "aa:bb:cc:dd:ee:01", 1, -30, "k1");
        simsvc::setWifiStatusNameDelay(3); // the details read and two name queries come without it
        start(true);
        Recorder rec(m_ctrl);
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Slow"), Q_ARG(QString, "1"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "k1"));
        QTRY_COMPARE_WITH_TIMEOUT(rec.count("wifiConnectOK"), 1, 10000);
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString("Slow"));
        QVERIFY(!m_ctrl->property("currConnState").toBool());
        QCOMPARE(rec.count("getConnSSID"), 3);
        for (QTimer* t : m_ctrl->findChildren<QTimer*>()) {
            QVERIFY(!t->isActive());
        }
    }

    // A name that never comes: seven queries at most, the timer keeps ticking.
    void ssidPollingGivesUp()
    {
        addNetwork("Mute", "aa:bb:cc:dd:ee:02", 1, -30, "k2");
        simsvc::setWifiStatusNameDelay(1000);
        start(true);
        Recorder rec(m_ctrl);
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Mute"), Q_ARG(QString, "1"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "k2"));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_log.traces(2011, 8).contains("getConnSSIDSlot(), m_connSSIDRetryCount = 8"), 10000);
        flushWorker(m_ctrl);
        QCOMPARE(rec.count("getConnSSID"), 7);
        QCOMPARE(rec.count("wifiConnectOK"), 0);
        // A disconnection stops the polling.
        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_status", bss("", "", 0, 0));
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {11}), QString());
        testhost::settle();
        for (QTimer* t : m_ctrl->findChildren<QTimer*>()) {
            QVERIFY(!t->isActive());
        }
    }

    // Adding a network by hand: type "0" sends at once with the key "NONE"
    // and no change signal; other types wait for requestHandSet().
    void handAdd()
    {
        addNetwork("Open", "aa:00:00:00:00:01", 0, -20);
        addNetwork("Closed", "aa:00:00:00:00:02", 4, -20, "secret-4");
        start(true);
        Recorder rec(m_ctrl);
        m_ctrl->setProperty("handSetSSID", QString("Open"));
        m_ctrl->setProperty("handSetPasswd", QString("typed"));
        m_ctrl->setProperty("handSetAuthType", QString("0"));
        QCOMPARE(rec.count("wifiHandSetAuthTypeChanged"), 0);
        QCOMPARE(rec.count("requestHandSetSingal"), 1);
        QCOMPARE(m_ctrl->property("handSetPasswd").toString(), QString("NONE"));
        QTRY_COMPARE(rec.count("wifiConnectOK"), 1);
        flushWorker(m_ctrl);
        QList<simsvc::Call> adds;
        for (const simsvc::Call& c : wifiCalls()) {
            if (c.fn == "zel_net_manual_add_net") {
                adds << c;
            }
        }
        QCOMPARE(adds.size(), 1);
        QCOMPARE(adds.first().args, QVariantList({"Open", "***", 0}));

        rec.clear();
        m_ctrl->setProperty("handSetSSID", QString("Closed"));
        m_ctrl->setProperty("handSetAuthType", QString("4"));
        QCOMPARE(rec.count("wifiHandSetAuthTypeChanged"), 1);
        QCOMPARE(rec.count("requestHandSetSingal"), 0);
        m_ctrl->setProperty("handSetPasswd", QString("secret-4"));
        QMetaObject::invokeMethod(m_ctrl, "requestHandSet");
        QTRY_COMPARE(rec.count("wifiConnectOK"), 1);
        QCOMPARE(m_ctrl->property("currConnSSID").toString(), QString("Closed"));
        QCOMPARE(simsvc::wifiState().value("connected").toString(), QString("Closed"));
    }

    // Without a network manager every request takes the null-handle path and
    // nothing crashes: reads report off, refused requests report failure.
    void withoutNetworkManager()
    {
        simsvc::setAnswer(Service::Wifi, "zel_net_new", QVariant::fromValue(nullptr));
        m_ctrl = m_plugin.create();
        QTRY_VERIFY(m_log.errors().contains("zel_net_new(), wifi_net_t = 0"));
        Recorder rec(m_ctrl);
        int base = -1;
        QMetaObject::invokeMethod(m_ctrl, "getWifiSwitchStateBase", Q_RETURN_ARG(int, base));
        QCOMPARE(base, 1);
        QMetaObject::invokeMethod(m_ctrl, "getWifiAPSwitchStateBase", Q_RETURN_ARG(int, base));
        QCOMPARE(base, 1);
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, "k"));
        m_ctrl->setProperty("sWifiAPSSID", QString("name"));
        m_ctrl->setProperty("sWifiAPPasswd", QString("password"));
        QMetaObject::invokeMethod(m_ctrl, "getWifiList");
        QTRY_COMPARE(rec.count("wifiConnectNGByErrorKey"), 1);
        QTRY_COMPARE(rec.count("wifiAPSSIDSetFailed"), 1);
        QTRY_COMPARE(rec.count("wifiAPPasswdSetFailed"), 1);
        QTRY_VERIFY(m_log.errors().contains("CSettingLib::reqGetWifiList(), wifi_net_t = 0"));
        QCOMPARE(names(simsvc::takeCalls(Service::Wifi)), QStringList({"zel_net_new"}));
    }
};

QTEST_MAIN(WifiTest)
#include "tst_wifi.moc"
