// Counts and lengths in the services' answers, end to end: the plug-in keeps
// to what any answer can carry and to what was actually delivered, with an
// error line, however large the number the service gives. The lists that the
// simulated services refuse (a count above the records given) are played
// here the way a broken service would hand them over: unchecked answers, and
// the plug-in's registered callback called with a short array on the
// service's thread. One controller per process: CTest runs every test
// function in a process of its own.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "PluginHost.h"
#include "WifiFixture.h"
#include "simsvc/SimCore.h"

using simsvc::Service;
using testhost::names;
using namespace wifitest;

class ServiceAnswersTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;

    void start()
    {
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        testhost::settle();
    }

    QObject* model(const char* name) const { return m_ctrl->property(name).value<QObject*>(); }

    static QVariantList records(int n, const char* prefix)
    {
        QVariantList out;
        for (int i = 0; i < n; ++i) {
            out << bss(prefix + QByteArray::number(i), "b" + QByteArray::number(i), 2, -50);
        }
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
    }

    // The client count the network manager answers: 10^8 clients build no
    // more rows than any hotspot holds.
    void hotspotClientCount_data()
    {
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("error");
        QTest::newRow("within") << 3 << 3 << QString();
        QTest::newRow("at the bound") << 64 << 64 << QString();
        QTest::newRow("10^8") << 100000000 << 64
                              << "CSettingLib::getWifiAPList(), count = 100000000, kept = 64";
        QTest::newRow("INT_MAX") << 2147483647 << 64
                                 << "CSettingLib::getWifiAPList(), count = 2147483647, kept = 64";
        QTest::newRow("negative") << -5 << 0 << "CSettingLib::getWifiAPList(), count = -5, kept = 0";
    }
    void hotspotClientCount()
    {
        QFETCH(int, answered);
        QFETCH(int, shown);
        QFETCH(QString, error);
        start();
        QCOMPARE(simsvc::setAnswer(Service::Wifi, "zel_wpa_get_station_list_new", answered), QString());
        QSignalSpy list(m_ctrl, SIGNAL(wifiAPListChanged()));
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {45}), QString()); // a client joined
        QVERIFY(list.wait(10000));
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), shown);
        QCOMPARE(rows(model("wifiAPListModel")), shown);
        if (error.isEmpty()) {
            QCOMPARE(m_log.errors().filter("count"), QStringList());
        } else {
            QVERIFY2(m_log.errors().contains(error), qPrintable(m_log.errors().join('\n')));
        }
    }

    // Scan lists: never more rows than the block the service filled holds,
    // nor than a station keeps of what it sees.
    void scanList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("given");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("error");
        QTest::newRow("as given") << 5 << 5 << true << 5 << QString();
        QTest::newRow("fewer counted than given") << 2 << 5 << true << 2 << QString();
        QTest::newRow("300 networks")
            << 300 << 300 << true << 256 << "CSettingLib::getWifiList(), count = 300, kept = 256";
        QTest::newRow("10^8 counted, 1 given")
            << 100000000 << 1 << false << 1 << "CSettingLib::getWifiList(), count = 100000000, kept = 1";
        QTest::newRow("4 counted, 3 given")
            << 4 << 3 << false << 3 << "CSettingLib::getWifiList(), count = 4, kept = 3";
    }
    void scanList()
    {
        QFETCH(int, count);
        QFETCH(int, given);
        QFETCH(bool, checked);
        QFETCH(int, shown);
        QFETCH(QString, error);
        start();
        const QVariantMap answer{{"count", count}, {"records", records(given, "net")}};
        if (checked) {
            QCOMPARE(simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_list", answer), QString());
        } else {
            // What the simulated service refuses to answer (next test), as a
            // broken one would.
            QVERIFY(!simsvc::setAnswer(Service::Wifi, "zel_wpa_get_wifi_list", answer).isEmpty());
            simsvc::core::storeAnswer(Service::Wifi, "zel_wpa_get_wifi_list", answer);
        }
        Recorder rec(m_ctrl);
        QCOMPARE(simsvc::inject(Service::Wifi, "state", {49}), QString()); // scan results
        QTRY_VERIFY(rec.names.contains("wifiListChanged"));
        QCOMPARE(m_ctrl->property("iWifiTotalCount").toInt(), shown);
        QCOMPARE(rows(model("wifiListModel")), shown);
        QCOMPARE(rowText(model("wifiListModel"), shown - 1, 0), QStringLiteral("net%1").arg(shown - 1));
        if (error.isEmpty()) {
            QCOMPARE(m_log.errors().filter("count ="), QStringList());
        } else {
            QVERIFY2(m_log.errors().contains(error), qPrintable(m_log.errors().join('\n')));
        }
    }

    // The white list, same contract as the scan list.
    void whiteList()
    {
        start();
        QVariantList entries;
        for (const char* mac : {"aa:00", "aa:01"}) {
            ap_bw_list_info_t e;
            std::memset(&e, 0, sizeof e);
            std::strcpy(e.bssid, mac);
            entries << QByteArray(reinterpret_cast<const char*>(&e), int(sizeof e));
        }
        const QVariantMap lying{{"count", 50000}, {"records", entries}};
        QVERIFY(simsvc::setAnswer(Service::Wifi, "zel_net_ap_get_bw_list", lying).contains("50000"));
        simsvc::core::storeAnswer(Service::Wifi, "zel_net_ap_get_bw_list", lying);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getWhiteList"));
        QCOMPARE(m_ctrl->property("iWhiteListTotalCount").toInt(), 2);
        QCOMPARE(column(model("whiteListModel"), 0), QStringList({"aa:00", "aa:01"}));
        QVERIFY(m_log.errors().contains("CSettingLib::getWhiteList(), count = 50000, kept = 2"));
    }

    // A client list whose first element counts more elements than came: the
    // rows stop at the last element delivered (a read past it fails ASan).
    void clientListShorterThanItsCount_data()
    {
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("stationCount");
        QTest::addColumn<int>("shown");
        QTest::newRow("5 counted, 1 came") << 1 << 5 << 1;
        QTest::newRow("10^8 counted, 2 came") << 2 << 100000000 << 2;
        QTest::newRow("70 counted, 70 came") << 70 << 70 << 64;
        QTest::newRow("negative") << 1 << -3 << 0;
    }
    void clientListShorterThanItsCount()
    {
        QFETCH(int, delivered);
        QFETCH(int, stationCount);
        QFETCH(int, shown);
        start();
        using ListCallback = void (*)(net_operate_stat_t, station_info_t*);
        auto callback =
            reinterpret_cast<ListCallback>(simsvc::core::registeredCallback(Service::Wifi, "aplist"));
        QVERIFY(callback);
        auto* list = static_cast<station_info_t*>(std::calloc(size_t(delivered), sizeof(station_info_t)));
        QVERIFY(list);
        for (int i = 0; i < delivered; ++i) {
            std::snprintf(list[i].device_name, sizeof list[i].device_name, "client%d", i);
        }
        list[0].station_count = stationCount;
        QSignalSpy changed(m_ctrl, SIGNAL(wifiAPListChanged()));
        // Handed over on the network manager's thread, as the service does;
        // the plug-in owns and frees the array from then on.
        simsvc::core::postTask(Service::Wifi, [callback, list] { callback(HMI_WIFI_AP_STATION_LIST, list); });
        QVERIFY(changed.wait(10000));
        QCOMPARE(m_ctrl->property("iWifiAPConnCount").toInt(), shown);
        QObject* clients = model("wifiAPListModel");
        QCOMPARE(rows(clients), shown);
        if (shown > 0) {
            // Last element first: the first row is the last element kept.
            QCOMPARE(rowText(clients, 0, 0), QStringLiteral("client%1").arg(shown - 1));
            QCOMPARE(rowText(clients, shown - 1, 0), QStringLiteral("client0"));
        }
        if (shown != stationCount) {
            QVERIFY2(m_log.errors().contains(QStringLiteral("CSettingCtrl::slot_apListChangedSuccess(), "
                                                            "station_count = %1, kept = %2")
                                                 .arg(stationCount)
                                                 .arg(shown)),
                     qPrintable(m_log.errors().join('\n')));
        }
    }

    // Temperatures: any finite reading passes as it came (the traces hold it
    // to an int); one that is no number is an error line and 0.0.
    void temperatureReadings_data()
    {
        QTest::addColumn<double>("reading");
        QTest::addColumn<double>("shown");
        QTest::addColumn<bool>("error");
        QTest::newRow("70.25") << 70.25 << 70.25 << false;
        QTest::newRow("1.5e7") << 1.5e7 << 1.5e7 << false;
        QTest::newRow("-1e300") << -1e300 << -1e300 << false;
        QTest::newRow("NaN") << std::nan("") << 0.0 << true;
        QTest::newRow("infinity") << HUGE_VAL << 0.0 << true;
        QTest::newRow("minus infinity") << -HUGE_VAL << 0.0 << true;
    }
    void temperatureReadings()
    {
        QFETCH(double, reading);
        QFETCH(double, shown);
        QFETCH(bool, error);
        start();
        const int before = m_log.errors().filter("temperature =").size();
        for (const char* fn : {"app_diag_get_soc_temperature", "app_common_get_mdu_temperature"}) {
            QCOMPARE(simsvc::setAnswer(Service::Common, fn, reading), QString());
        }
        QCOMPARE(m_ctrl->property("dSOCTemperature").toDouble(), shown);
        QCOMPARE(m_ctrl->property("dMDUTemperature").toDouble(), shown);
        QCOMPARE(m_log.errors().filter("temperature =").size() - before, error ? 2 : 0);
    }

    // A telematics answer's length is the service's word only up to the
    // first zero byte and the bound of an answer text.
    void telematicsTextLength()
    {
        start();
        QTRY_VERIFY(simsvc::registered(Service::Net).contains("net"));
        QCOMPARE(simsvc::inject(Service::Net, "net",
                                {14, 2, QVariantMap{{"text", "1536,x,10240"}, {"data_len", 100000000}}}),
                 QString());
        testhost::settle();
        QCOMPARE(m_ctrl->property("currUsage").toString(), QString("1.5GB"));
        QCOMPARE(m_ctrl->property("totalUsage").toString(), QString("10.0GB"));
        QVERIFY(m_log.errors().contains(
            "CSettingLib::notifyAppnetCallBack(), data_len = 100000000, kept = 4096"));
    }
};

QTEST_GUILESS_MAIN(ServiceAnswersTest)
#include "tst_serviceanswers.moc"
