// Hotspot end to end: name, password, clients and white list through the
// worker thread and the simulated network manager. One controller per
// process: CTest runs every test function in a process of its own.
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FreshProcess.h"
#include "PluginHost.h"
#include "QtMessageCapture.h"
#include "SettingStore.h"
#include "WifiFixture.h"
#include "services/app_common.h"

using simsvc::Service;
using testhost::names;
using namespace wifitest;

namespace {

// Everything written to the Qt debug stream while the tests run.
pluginharness::QtMessageCapture g_debug(pluginharness::QtMessageCapture::Pass::Forward);

} // namespace

class WifiApTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;

    void start(bool automatic)
    {
        simsvc::setAutoMode(Service::Wifi, automatic);
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        testhost::settle();
        simsvc::takeCalls(Service::Wifi);
    }

    QObject* clients() const { return m_ctrl->property("wifiAPListModel").value<QObject*>(); }

    void hotspotOn()
    {
        QSignalSpy report(m_ctrl, SIGNAL(wifiAPSwitchStateChanged()));
        m_ctrl->setProperty("iWifiAPSwitchState", 0);
        QVERIFY(report.wait(10000));
        QCOMPARE(simsvc::wifiState().value("apSwitch").toInt(), 0);
    }

    // A client joins; the provisional rows and then the full list follow.
    void join(const QString& mac, const QString& name, const QStringList& shown)
    {
        QCOMPARE(simsvc::addHotspotClient(mac, name), QString());
        QTRY_COMPARE_WITH_TIMEOUT(column(clients(), 0), shown, 10000);
        testhost::settle();
    }

    QString readName()
    {
        QSignalSpy name(m_ctrl, SIGNAL(sSIDChanged(QString)));
        m_ctrl->property("sWifiAPSSID");
        if (!name.wait(10000)) {
            return QStringLiteral("<no answer>");
        }
        return name.first().first().toString();
    }

    int storedFlag()
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readInt(handle, settingstore::kSettingFile, settingstore::kSetup,
                                     "m_aPSsidOverlengthFlag", -1);
    }
    QString storedName()
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readText(handle, settingstore::kSettingFile, settingstore::kSetup, "m_aPSsid");
    }

    void writeConfig(const QByteArray& content)
    {
        QFile file(m_dir.filePath("hmi_setting.conf"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

private slots:
    void initTestCase() { g_debug.start(); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString restart = testhost::restartDirectory();
        QVERIFY(m_plugin.load(restart.isEmpty() ? m_dir.path() : restart));
    }

    // The name: up to 32 bytes sent as given; longer ones stored in full, sent
    // cut on a whole character and shown in full when read back.
    void hotspotName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("flag");
        QTest::addColumn<QString>("shown"); // and stored: what the loader reads back, 199 bytes at most
        const QString name32(32, QLatin1Char('a'));
        const QString name40 = QString(32, QLatin1Char('b')) + QStringLiteral("cdefghij");
        const QString wide = QString(12, QChar(0x4E2D)); // 36 UTF-8 bytes
        const QString mixed =
            QStringLiteral("a") + QString(11, QChar(0x00E9)) + QString(3, QChar(0x4E2D)); // 32
        const QString huge(70000, QLatin1Char('h'));
        const QString wide251 = QStringLiteral("ab") + QString(83, QChar(0x4E2D)); // 251 bytes
        QTest::newRow("32 bytes") << name32 << name32 << 0 << name32;
        QTest::newRow("40 bytes") << name40 << name40.left(32) << 1 << name40;
        QTest::newRow("multi-byte, 36 bytes") << wide << wide.left(10) << 1 << wide;
        QTest::newRow("multi-byte, 32 bytes") << mixed << mixed << 0 << mixed;
        QTest::newRow("multi-byte, 33 bytes") << mixed + "z" << mixed << 1 << mixed + "z";
        QTest::newRow("multi-byte, 251 bytes") << wide251 << wide251.left(12) << 1 << wide251.left(67);
        QTest::newRow("70000 bytes") << huge << huge.left(32) << 1 << huge.left(199);
    }
    void hotspotName()
    {
        QFETCH(QString, name);
        QFETCH(QString, sent);
        QFETCH(int, flag);
        QFETCH(QString, shown);
        if (!m_ctrl) {
            start(true);
        }
        simsvc::setAutoMode(Service::Wifi, true); // every row starts from a reset
        QSignalSpy outcome(m_ctrl, SIGNAL(wifiApSSIDorPasswdSuccess()));
        QSignalSpy failed(m_ctrl, SIGNAL(wifiAPSSIDSetFailed()));
        m_ctrl->setProperty("sWifiAPSSID", name);
        QVERIFY(outcome.wait(10000));
        QCOMPARE(failed.count(), 0);
        QString journaled;
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Wifi)) {
            if (c.fn == "zel_net_ap_set_ssid") {
                journaled = c.args.value(0).toString();
            }
        }
        QCOMPARE(journaled, sent);
        QCOMPARE(simsvc::wifiState().value("apSsid").toString(), sent);
        QCOMPARE(storedFlag(), flag);
        if (flag) {
            QCOMPARE(storedName(), shown);
        }
        QCOMPARE(readName(), shown);
    }

    // A restart shows the stored full name, and a short name given later
    // clears the flag for the next restart.
    void hotspotNameAfterRestart()
    {
        const QString longName = QString(20, QChar(0x00FC)) + QStringLiteral("-hotspot"); // 48 bytes
        writeConfig("[setup]\nm_aPSsidOverlengthFlag = 1\nm_aPSsid = " + longName.toUtf8() + "\n");
        start(true);
        QCOMPARE(readName(), longName);
        QSignalSpy outcome(m_ctrl, SIGNAL(wifiApSSIDorPasswdSuccess()));
        m_ctrl->setProperty("sWifiAPSSID", QString("short"));
        QVERIFY(outcome.wait(10000));
        QCOMPARE(readName(), QString("short"));
        QCOMPARE(storedFlag(), 0);
    }

    // A long name is shown after a restart as it was shown before.
    void longHotspotNameAfterRestart()
    {
        const QString shown = QStringLiteral("ab") + QString(65, QChar(0x4E2D)); // 197 bytes
        start(true);
        if (!testhost::restartDirectory().isEmpty()) {
            QCOMPARE(readName(), shown);
            return;
        }
        simsvc::setAutoMode(Service::Wifi, true);
        QSignalSpy outcome(m_ctrl, SIGNAL(wifiApSSIDorPasswdSuccess()));
        m_ctrl->setProperty("sWifiAPSSID", shown + QString(18, QChar(0x4E2D))); // 251 bytes
        QVERIFY(outcome.wait(10000));
        QCOMPARE(readName(), shown);
        QVERIFY(testhost::runAfterRestart("longHotspotNameAfterRestart", m_dir.path()));
    }

    // A name the store does not take changes neither the name shown nor its
    // flag: the hotspot's own (cut) name shows, now and after a restart.
    void refusedNameChangesNothing()
    {
        QVERIFY(QDir(m_dir.path()).mkdir("hmi_setting.conf")); // unreadable, never written over
        start(true);
        simsvc::setAutoMode(Service::Wifi, true);
        const QString name40 = QString(32, QLatin1Char('r')) + QStringLiteral("efused!!");
        QSignalSpy outcome(m_ctrl, SIGNAL(wifiApSSIDorPasswdSuccess()));
        m_ctrl->setProperty("sWifiAPSSID", name40);
        QVERIFY(outcome.wait(10000));
        QCOMPARE(simsvc::wifiState().value("apSsid").toString(), name40.left(32));
        QCOMPARE(readName(), name40.left(32));
    }

    // The password: read as "PASSWD" at once, the real one arrives later; a
    // refused one reports the failure and then the outcome.
    void hotspotPassword()
    {
        start(true);
        QSignalSpy password(m_ctrl, SIGNAL(aPPasswordChanged(QString)));
        QCOMPARE(m_ctrl->property("sWifiAPPasswd").toString(), QString("PASSWD"));
        QVERIFY(password.wait(10000));
        QCOMPARE(password.first().first().toString(), QString("12345678"));

        Recorder rec(m_ctrl);
        m_ctrl->setProperty("sWifiAPPasswd", QString("short"));
        QTRY_COMPARE(rec.count("wifiApSSIDorPasswdSuccess"), 1);
        QCOMPARE(rec.names.filter("wifiAP"), QStringList({"wifiAPPasswdSetFailed"}));
        rec.clear();
        m_ctrl->setProperty("sWifiAPPasswd", QString("long enough"));
        QTRY_COMPARE(rec.count("wifiApSSIDorPasswdSuccess"), 1);
        QCOMPARE(rec.names.filter("wifiAP"), QStringList({"wifiAPPasswdChanged"}));
        password.clear();
        m_ctrl->property("sWifiAPPasswd");
        QVERIFY(password.wait(10000));
        QCOMPARE(password.first().first().toString(), QString("long enough"));

        // A set call the network manager refuses at once.
        simsvc::setAnswer(Service::Wifi, "zel_net_ap_set_passwd", 1);
        rec.clear();
        m_ctrl->setProperty("sWifiAPPasswd", QString("whatever1"));
        QTRY_COMPARE(rec.count("wifiAPPasswdSetFailed"), 1);
    }

    // Clients A, B, C joining one after the other are shown C, B, A; while a
    // client joins, its row waits for its name; leaving empties the rows.
    void clientsShownLastFirst()
    {
        start(true);
        hotspotOn();
        join("02:00:00:00:00:0a", "A", {"A"});
        join("02:00:00:00:00:0b", "B", {"B", "A"});

        // Event 12 with a count of 3 after a full list of 2: the stored names
        // and an empty third row (the list callback is held back here).
        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_station_list_new", 3);
        QSignalSpy list(m_ctrl, SIGNAL(wifiAPListChanged()));
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {45}), QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(column(clients(), 0), QStringList({"B", "A", ""}));
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 3);
        simsvc::clearAnswer(Service::Wifi, "zel_wpa_get_station_list_new");

        join("02:00:00:00:00:0c", "C", {"C", "B", "A"});
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 3);

        // Event 13 only counts.
        QSignalSpy count(m_ctrl, SIGNAL(wifiAPConnCountChanged()));
        QCOMPARE(simsvc::removeHotspotClient("02:00:00:00:00:0b"), QString());
        QTRY_COMPARE(count.count(), 1); // from the full list that follows the count
        testhost::settle();
        QCOMPARE(column(clients(), 0), QStringList({"C", "A"}));

        // Hotspot off: count and rows emptied.
        QSignalSpy off(m_ctrl, SIGNAL(apSwiChanged(int)));
        m_ctrl->setProperty("iWifiAPSwitchState", 1);
        m_ctrl->property("iWifiAPSwitchState");
        QTRY_VERIFY(!off.isEmpty() && off.last().first().toInt() == 1);
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 0);
        QCOMPARE(rows(clients()), 0);
    }

    // More clients than the 15 name slots: every client is listed, names are
    // kept for 15 rows only, and the provisional rows stay inside the slots.
    void moreThanFifteenClients()
    {
        start(false);
        QList<QVariant> records;
        for (int i = 0; i < 17; ++i) {
            records << station(QByteArray("02:00:00:00:01:") + QByteArray::number(i),
                               "client" + QByteArray::number(i), 17);
        }
        QSignalSpy list(m_ctrl, SIGNAL(wifiAPListChanged()));
        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {47, QVariant(records)}), QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 17);
        QCOMPARE(rows(clients()), 17);
        QCOMPARE(rowText(clients(), 0, 0), QString("client16"));
        QCOMPARE(rowText(clients(), 16, 0), QString("client0"));

        simsvc::setAnswer(Service::Wifi, "zel_wpa_get_station_list_new", 20);
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {45}), QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(rows(clients()), 20);
        QCOMPARE(rowText(clients(), 14, 0), QString("client2"));
        for (int r = 15; r < 20; ++r) {
            QCOMPARE(rowText(clients(), r, 0), QString());
        }

        // A name that fills its field without a terminator is cut at the field's end.
        const QByteArray longName(262, 'n');
        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {47, QVariantList{station("m", longName, 1)}}),
                 QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(column(clients(), 0), QStringList({QString(longName)}));

        // A count beyond what any hotspot holds is a corrupt list: cut, logged.
        QList<QVariant> many;
        for (int i = 0; i < 70; ++i) {
            many << station(QByteArray("02:00:00:00:02:") + QByteArray::number(i),
                            "m" + QByteArray::number(i), 70);
        }
        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {47, QVariant(many)}), QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 64);
        QCOMPARE(rows(clients()), 64);
        QVERIFY(m_log.errors().contains(
            "CSettingCtrl::slot_apListChangedSuccess(), station_count = 70, kept = 64"));
    }

    // A null list clears everything; a list with another code is not taken.
    void nullAndForeignLists()
    {
        start(false);
        QSignalSpy list(m_ctrl, SIGNAL(wifiAPListChanged()));
        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {47, QVariantList{station("m1", "one", 1)}}),
                 QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(rows(clients()), 1);

        Recorder rec(m_ctrl);
        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {46, QVariantList{station("m2", "two", 1)}}),
                 QString());
        testhost::settle();
        QCOMPARE(rec.names, QStringList());
        QCOMPARE(rows(clients()), 1);

        QCOMPARE(simsvc::inject(Service::Wifi, "aplist", {47, QVariant::fromValue(nullptr)}), QString());
        QVERIFY(list.wait(10000));
        QCOMPARE(rows(clients()), 0);
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), 0);
        QCOMPARE(rec.names, QStringList({"wifiAPConnCountChanged", "wifiAPListChanged"}));

        // The slot itself with a null list: debug line, nothing else.
        rec.clear();
        QVERIFY(
            QMetaObject::invokeMethod(m_ctrl, "slot_apListChangedSuccess", Q_ARG(station_info_t*, nullptr)));
        QCOMPARE(rec.names, QStringList());
        QVERIFY(g_debug.messages().contains("slot_apListChangedSuccess ------->apList == NULL"));
    }

    // The white list and its filter, read and written on the GUI thread.
    void whiteList()
    {
        start(true);
        hotspotOn();
        QMetaObject::invokeMethod(m_ctrl, "changeWhiteList", Q_ARG(QString, "02:00:00:00:00:01"),
                                  Q_ARG(int, 0));
        QMetaObject::invokeMethod(m_ctrl, "changeWhiteList", Q_ARG(QString, "02:00:00:00:00:02"),
                                  Q_ARG(int, 0));
        QSignalSpy changed(m_ctrl, SIGNAL(whiteListChanged()));
        QMetaObject::invokeMethod(m_ctrl, "getWhiteList");
        QCOMPARE(changed.count(), 1);
        QCOMPARE(m_ctrl->property("iWhiteListTotalCount").toInt(), 2);
        QObject* model = m_ctrl->property("whiteListModel").value<QObject*>();
        QCOMPARE(column(model, 0), QStringList({"02:00:00:00:00:01", "02:00:00:00:00:02"}));
        // The rebuild writes the list pointer to the error log before its loop.
        QStringList rebuild;
        for (const hmilog::Line& l : m_log.lines()) {
            if (l.text.startsWith("CSettingCtrl::getWhiteList(), ")) {
                rebuild << l.text.section(',', 1).section('=', 0, 0).trimmed();
            }
        }
        QCOMPARE(rebuild, QStringList({"count", "m_whiteListTotalCount", "m_pWhiteListData", "i", "bssid",
                                       "i", "bssid"}));
        const QStringList gate = m_log.errors().filter("CSettingCtrl::getWhiteList(), m_pWhiteListData = ");
        QCOMPARE(gate.size(), 1);
        QVERIFY(gate.first() != "CSettingCtrl::getWhiteList(), m_pWhiteListData = 0");

        QMetaObject::invokeMethod(m_ctrl, "changeWhiteList", Q_ARG(QString, "02:00:00:00:00:01"),
                                  Q_ARG(int, 1));
        QMetaObject::invokeMethod(m_ctrl, "getWhiteList");
        QCOMPARE(column(model, 0), QStringList({"02:00:00:00:00:02"}));

        QSignalSpy never(m_ctrl, SIGNAL(wihteListSwiStateChanged()));
        QCOMPARE(m_ctrl->property("iWhiteListSwiState").toInt(), 0);
        m_ctrl->setProperty("iWhiteListSwiState", 1);
        QCOMPARE(m_ctrl->property("iWhiteListSwiState").toInt(), 1);
        QCOMPARE(never.count(), 0);
        QVERIFY(!simsvc::addHotspotClient("02:00:00:00:00:09", "stranger").isEmpty());
        QCOMPARE(simsvc::addHotspotClient("02:00:00:00:00:02", "friend"), QString());
    }

    // Station keys and the hotspot password never reach a trace, the error
    // log, the Qt debug stream or the journal.
    void secretsNeverLogged()
    {
        simsvc::WifiNetwork n;
        n.ssid = "Private";
        n.bssid = "02:aa:00:00:00:01";
        n.authType = 3;
        n.key = "St4tionKey-0815";
        QCOMPARE(simsvc::addVisibleNetwork(n), QString());
        start(true);
        const QStringList secrets{"St4tionKey-0815", "Wr0ngKey-4711", "H4ndKey-2342", "H0tspotPass-99",
                                  "AboxPass-321"};
        Recorder rec(m_ctrl);
        QMetaObject::invokeMethod(m_ctrl, "setConnWifiInfo", Q_ARG(QString, "Private"), Q_ARG(QString, "3"));
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, secrets[1]));
        QTRY_COMPARE(rec.count("wifiConnectNGByErrorKey"), 1);
        QMetaObject::invokeMethod(m_ctrl, "reqConnWifi", Q_ARG(QString, secrets[0]));
        QTRY_COMPARE(rec.count("wifiConnectOK"), 1);
        m_ctrl->setProperty("handSetSSID", QString("Private"));
        m_ctrl->setProperty("handSetPasswd", secrets[2]);
        m_ctrl->setProperty("handSetAuthType", QString("3"));
        QMetaObject::invokeMethod(m_ctrl, "requestHandSet");
        QSignalSpy password(m_ctrl, SIGNAL(aPPasswordChanged(QString)));
        m_ctrl->setProperty("sWifiAPPasswd", secrets[3]);
        QTRY_COMPARE(rec.count("wifiAPPasswdChanged"), 1);
        m_ctrl->property("sWifiAPPasswd");
        QVERIFY(password.wait(10000));
        QCOMPARE(password.first().first().toString(), secrets[3]);
        // The common service's Wi-Fi name and password notification.
        app_comm_wifi_name_and_pw_t namePw;
        std::memset(&namePw, 0, sizeof namePw);
        std::strcpy(namePw.wifi_name, "AboxNet");
        std::strcpy(namePw.wifi_pw, "AboxPass-321");
        QCOMPARE(simsvc::inject(Service::Common, "64",
                                {QByteArray(reinterpret_cast<const char*>(&namePw), int(sizeof namePw))}),
                 QString());
        flushWorker(m_ctrl);

        QStringList lines;
        for (const hmilog::Line& l : m_log.lines()) {
            lines << l.text;
        }
        lines << g_debug.messages();
        for (const simsvc::Call& c : simsvc::takeCalls(Service::Wifi)) {
            for (const QVariant& a : c.args) {
                lines << a.toString();
            }
        }
        QVERIFY(lines.size() > 50);
        QVERIFY(lines.contains("notifyAppCommonWifiCallBack(), wifi_name = AboxNet"));
        for (int s = 0; s < secrets.size(); ++s) {
            for (int i = 0; i < lines.size(); ++i) {
                // The message names the secret and the line by number only.
                QVERIFY2(!lines.at(i).contains(secrets.at(s)),
                         qPrintable(QString("secret %1 is in captured line %2").arg(s).arg(i)));
            }
        }
    }
};

QTEST_MAIN(WifiApTest)
#include "tst_wifi_ap.moc"
