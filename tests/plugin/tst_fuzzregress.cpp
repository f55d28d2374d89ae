// Service callbacks: cases found by the fuzz target fuzz_callbacks, kept as
// tests of their own. One controller per process (one CTest entry per test
// function). The suite runs under LeakSanitizer, which fails the process at
// exit when a block the plug-in owns was lost.
#include <QtTest>
#include <cstring>

#include "PluginHost.h"
#include "services/zel_net.h"

class FuzzRegressTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        CHmiBackUp::setConfigDirectory(m_dir.path());
        simsvc::reset();
        QVERIFY(m_plugin.load());
        QVERIFY(m_plugin.create());
        QTRY_VERIFY_WITH_TIMEOUT(simsvc::registered(simsvc::Service::Wifi).contains("aplist"), 10000);
    }

    // A hotspot client list delivered as the station list belongs to the
    // plug-in; one that nothing kept was lost. Lists of any length, an empty
    // one (one zeroed record) and none at all, with the station-list code and
    // another one.
    void stationListsAreReleased()
    {
        // Any bytes, except that the first element counts what the array holds.
        auto clients = [](int n) {
            QVariantList out;
            for (int i = 0; i < n; ++i) {
                station_info_t client;
                std::memset(&client, 0x41 + i, sizeof client);
                client.station_count = n;
                out << QByteArray(reinterpret_cast<const char*>(&client), int(sizeof client));
            }
            return out;
        };
        const QVariantList lists[] = {clients(0), clients(1), clients(3), clients(1)};
        for (const QVariantList& list : lists) {
            QCOMPARE(simsvc::inject(simsvc::Service::Wifi, "aplist", {int(HMI_WIFI_AP_STATION_LIST), list}),
                     QString());
            QCOMPARE(simsvc::inject(simsvc::Service::Wifi, "aplist", {0, list}), QString());
            testhost::settle();
        }
        QCOMPARE(simsvc::inject(simsvc::Service::Wifi, "aplist",
                                {int(HMI_WIFI_AP_STATION_LIST), QVariant::fromValue(nullptr)}),
                 QString());
        testhost::settle();
    }

private:
    QTemporaryDir m_dir;
    testhost::Plugin m_plugin;
};

QTEST_GUILESS_MAIN(FuzzRegressTest)
#include "tst_fuzzregress.moc"
