// Wi-Fi power handling end to end: the switch-off for the pseudo-sleep with
// the saved pair stored, the restore on wake-up, the restore after a power
// loss at the end of the network manager registration, and the two Wi-Fi
// flags of the screens. One controller per process: every test function (and
// every data row) runs in a process of its own; restarts run this binary
// again on the same configuration directory.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FreshProcess.h"
#include "PluginHost.h"
#include "SettingCtrl.h"
#include "SettingLib.h"
#include "SettingStore.h"
#include "WifiFixture.h"
#include "services/zel_net.h"

using simsvc::Service;
using testhost::names;

namespace {

QVariantList pair(int station, int hotspot)
{
    return QVariantList{station, hotspot};
}

// The switch pairs the network manager was told, in order.
QList<QVariantList> switchRequests(const QList<simsvc::Call>& calls)
{
    QList<QVariantList> out;
    for (const simsvc::Call& c : calls) {
        if (c.fn == QLatin1String("zel_net_total_on_off")) {
            out << QVariantList{c.args.value(0).toInt(), c.args.value(1).toInt()};
        }
    }
    return out;
}

} // namespace

class WifiPowerTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString restart = testhost::restartDirectory();
        m_configDir = restart.isEmpty() ? m_dir.path() : restart;
        CHmiBackUp::setConfigDirectory(m_configDir);
        simsvc::reset();
        QVERIFY(m_plugin.load());
        const QByteArray function = QTest::currentTestFunction();
        if (function == "withoutNetworkManager") {
            simsvc::setAnswer(Service::Wifi, "zel_net_new", QVariant::fromValue(nullptr));
        }
        // The power-up cases start the plug-in themselves.
        if (function.startsWith("afterPowerLoss")) {
            return;
        }
        start(function == "withoutNetworkManager" ? "zel_net_new" : "zel_wpa_set_wifi_switch_store");
    }

    // Sleep and wake-up: the pair read at the switch-off is stored and comes
    // back unchanged, whatever it is.
    void sleepAndWake_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<int>("hotspot");
        QTest::newRow("station-on") << 0 << 1;
        QTest::newRow("hotspot-on") << 1 << 0;
        QTest::newRow("all-off") << 1 << 1;
        QTest::newRow("both-on") << 0 << 0; // not meaningful: written back as stored
    }
    void sleepAndWake()
    {
        QFETCH(int, station);
        QFETCH(int, hotspot);
        QCOMPARE(simsvc::setAnswer(Service::Wifi, "zel_net_get_total_on_off_state", pair(station, hotspot)),
                 QString());
        QSignalSpy off(m_ctrl, SIGNAL(disableWifiSignal()));
        QSignalSpy on(m_ctrl, SIGNAL(recoveryWifiSignal()));

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 1);
        QCOMPARE(sleepFlag(), 1);
        QCOMPARE(off.count(), 1);
        wifitest::flushWorker(m_ctrl);
        QList<simsvc::Call> calls = wifitest::wifiCalls();
        QCOMPARE(names(calls), QStringList({"zel_net_get_total_on_off_state", "zel_net_total_on_off"}));
        QCOMPARE(switchRequests(calls), QList<QVariantList>({pair(1, 1)}));
        QCOMPARE(readInt("m_wifiConfig"), station);
        QCOMPARE(readInt("m_wifiAPConfig"), hotspot);

        // The radio is now off; what it reports does not change the restore.
        simsvc::setAnswer(Service::Wifi, "zel_net_get_total_on_off_state", pair(1, 1));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 0);
        QCOMPARE(sleepFlag(), 0);
        QCOMPARE(on.count(), 1);
        wifitest::flushWorker(m_ctrl);
        calls = wifitest::wifiCalls();
        QCOMPARE(switchRequests(calls), QList<QVariantList>({pair(station, hotspot)}));
        QVERIFY(!names(calls).contains("zel_net_get_total_on_off_state"));
        // Switch-off and wake-up frame their switch call alike.
        for (int level : {2, 4}) {
            QCOMPARE(m_log.traces(2011, level).count("zel_net_total_on_off()"), 2);
            QVERIFY(m_log.traces(2011, level).filter("zel_net_total_on_off(),").isEmpty());
        }
        // The stored pair stays for a later power loss.
        QCOMPARE(readInt("m_wifiConfig"), station);
        QCOMPARE(readInt("m_wifiAPConfig"), hotspot);
    }

    // With the network manager running by itself: the radio really goes off
    // and comes back as it was, the hotspot included.
    void radioFollowsSleep_data()
    {
        QTest::addColumn<bool>("hotspot");
        QTest::newRow("station") << false;
        QTest::newRow("hotspot") << true;
    }
    void radioFollowsSleep()
    {
        QFETCH(bool, hotspot);
        simsvc::setAutoMode(Service::Wifi, true);
        if (hotspot) {
            zel_net_total_on_off(CSettingLib::instance()->wifiHandle(), 1, 0);
        }
        const QVariantMap before = simsvc::wifiState();
        QCOMPARE(before.value("apSwitch").toInt(), hotspot ? 0 : 1);
        testhost::settle();
        simsvc::takeCalls(Service::Wifi);

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(simsvc::wifiState().value("switch").toInt(), 1);
        QCOMPARE(simsvc::wifiState().value("apSwitch").toInt(), 1);
        QCOMPARE(readInt("m_wifiConfig"), hotspot ? 1 : 0);
        QCOMPARE(readInt("m_wifiAPConfig"), hotspot ? 0 : 1);

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(simsvc::wifiState().value("switch"), before.value("switch"));
        QCOMPARE(simsvc::wifiState().value("apSwitch"), before.value("apSwitch"));
    }

    // A wake-up only restores after a switch-off: the second one, and one
    // without any sleep, do nothing but trace.
    void wakeUpOnlyAfterSleep_data()
    {
        QTest::addColumn<bool>("slept");
        QTest::newRow("twice") << true;
        QTest::newRow("never-slept") << false;
    }
    void wakeUpOnlyAfterSleep()
    {
        QFETCH(bool, slept);
        if (slept) {
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
            QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
            wifitest::flushWorker(m_ctrl);
            wifitest::wifiCalls();
        }
        const int storedFlag = readInt("m_pSleepFlag");
        const QStringList filesBefore = QDir(m_configDir).entryList(QDir::Files);
        QSignalSpy on(m_ctrl, SIGNAL(recoveryWifiSignal()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(on.count(), 0);
        QVERIFY(wifitest::wifiCalls().isEmpty());
        QCOMPARE(sleepFlag(), 0);
        QCOMPARE(readInt("m_pSleepFlag"), storedFlag);
        QCOMPARE(QDir(m_configDir).entryList(QDir::Files), filesBefore);
    }

    // A second switch-off while already off saves the all-off pair over the
    // first, so the next wake-up leaves the radio off.
    void secondSleepSavesAllOff()
    {
        simsvc::setAutoMode(Service::Wifi, true);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(readInt("m_wifiConfig"), 0);
        QCOMPARE(readInt("m_wifiAPConfig"), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(readInt("m_wifiConfig"), 1);
        QCOMPARE(readInt("m_wifiAPConfig"), 1);
        wifitest::wifiCalls();
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(switchRequests(wifitest::wifiCalls()), QList<QVariantList>({pair(1, 1)}));
        QCOMPARE(simsvc::wifiState().value("switch").toInt(), 1);
    }

    // Without a network manager the bridge logs the missing handle; the flag
    // and the stored pair (the bridge's last copy) change all the same.
    void withoutNetworkManager()
    {
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 1);
        QTRY_VERIFY(!m_log.errors().filter("disableWifi()").isEmpty());
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(readInt("m_wifiConfig"), 0);
        QCOMPARE(readInt("m_wifiAPConfig"), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 0);
        QTRY_VERIFY(m_log.errors().contains("recoveryWifi(), wifi_net_t = 0"));
        QVERIFY(switchRequests(simsvc::takeCalls(Service::Wifi)).isEmpty());
    }

    // The two flags of the Wi-Fi screens: both always notify; only the switch
    // flag is stored, as 1 or 0.
    void screenFlags()
    {
        QSignalSpy disconnect(m_ctrl, SIGNAL(DisconnectwififlagChanged()));
        QSignalSpy wifiSwitch(m_ctrl, SIGNAL(WifiswitchflagChanged()));
        QCOMPARE(m_ctrl->property("iDisconnectwififlag").toBool(), false);
        QCOMPARE(m_ctrl->property("iwifiswitchflag").toBool(), true);
        QVERIFY(m_ctrl->setProperty("iDisconnectwififlag", true));
        QVERIFY(m_ctrl->setProperty("iDisconnectwififlag", true));
        QCOMPARE(disconnect.count(), 2);
        QCOMPARE(m_ctrl->property("iDisconnectwififlag").toBool(), true);
        QVERIFY(m_log.traces(2005).contains("getDisconnectwififlag(), m_Disconnectwififlag = 1 "));
        QCOMPARE(readInt("m_Disconnectwififlag"), -12345);

        QVERIFY(m_ctrl->setProperty("iwifiswitchflag", false));
        QCOMPARE(readInt("m_wifiswitchflag"), 0);
        QVERIFY(m_ctrl->setProperty("iwifiswitchflag", false));
        QCOMPARE(wifiSwitch.count(), 2);
        QCOMPARE(m_ctrl->property("iwifiswitchflag").toBool(), false);
        QVERIFY(testhost::runAfterRestart("afterRestartSwitchFlagOff", m_configDir));
        QVERIFY(m_ctrl->setProperty("iwifiswitchflag", true));
        QCOMPARE(readInt("m_wifiswitchflag"), 1);
    }

    // Run by screenFlags in a fresh process.
    void afterRestartSwitchFlagOff()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the second start of screenFlags");
        }
        start("zel_wpa_set_wifi_switch_store");
        QCOMPARE(m_ctrl->property("iwifiswitchflag").toBool(), false);
        QCOMPARE(m_ctrl->property("iDisconnectwififlag").toBool(), false);
    }

    // Power loss while off for the sleep: the next start restores the saved
    // pair once, at the end of the registration, when battOnRecoveryWifi came
    // first; a call after the registration only updates the bridge's copies.
    void powerLossWhileAsleep_data()
    {
        QTest::addColumn<QString>("afterRestart");
        QTest::newRow("before-registration") << "afterPowerLossBeforeRegistration";
        QTest::newRow("after-registration") << "afterPowerLossAfterRegistration";
    }
    void powerLossWhileAsleep()
    {
        QFETCH(QString, afterRestart);
        QCOMPARE(simsvc::setAnswer(Service::Wifi, "zel_net_get_total_on_off_state", pair(1, 0)), QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "disableWifi"));
        wifitest::flushWorker(m_ctrl);
        QCOMPARE(readInt("m_pSleepFlag"), 1);
        QCOMPARE(readInt("m_wifiConfig"), 1);
        QCOMPARE(readInt("m_wifiAPConfig"), 0);
        // The power goes; the next start finds the files as they are.
        QVERIFY(testhost::runAfterRestart(afterRestart, m_configDir));
        QCOMPARE(readInt("m_pSleepFlag"), 0);
        QCOMPARE(readInt("m_wifiConfig"), 1);
        QCOMPARE(readInt("m_wifiAPConfig"), 0);
    }

    void afterPowerLossBeforeRegistration()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the second start of powerLossWhileAsleep");
        }
        // The controller exists before the host starts it: battOnRecoveryWifi
        // runs before the network manager registration.
        CSettingCtrl* ctrl = CMultileton<CSettingCtrl>::instance();
        QCOMPARE(ctrl->getpSleepFlag(), 1);
        QVERIFY(QMetaObject::invokeMethod(ctrl, "battOnRecoveryWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 0);
        QCOMPARE(ctrl->getpSleepFlag(), 0);
        QCOMPARE(CSettingLib::instance()->battOnRecoveryPending(), 1);

        start("zel_net_total_on_off");
        QCOMPARE(m_ctrl, static_cast<QObject*>(ctrl));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Wifi);
        QCOMPARE(names(calls), QStringList({"zel_net_new", "zel_net_register_callback",
                                            "zel_wpa_set_wifi_switch_store", "zel_net_total_on_off"}));
        QCOMPARE(switchRequests(calls), QList<QVariantList>({pair(1, 0)}));
        QCOMPARE(CSettingLib::instance()->battOnRecoveryPending(), 0);

        // Once only: a second registration restores nothing, nor does a wake-up.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "registerWifiCallBack"));
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "recoveryWifi"));
        wifitest::flushWorker(m_ctrl);
        QVERIFY(switchRequests(wifitest::wifiCalls()).isEmpty());
    }

    void afterPowerLossAfterRegistration()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the second start of powerLossWhileAsleep");
        }
        start("zel_wpa_set_wifi_switch_store");
        testhost::settle();
        simsvc::takeCalls(Service::Wifi);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "battOnRecoveryWifi"));
        QCOMPARE(readInt("m_pSleepFlag"), 0);
        int station = -1, hotspot = -1;
        CSettingLib::instance()->savedWifiPair(&station, &hotspot);
        QCOMPARE(pair(station, hotspot), pair(1, 0));
        wifitest::flushWorker(m_ctrl);
        QVERIFY(switchRequests(wifitest::wifiCalls()).isEmpty());
        // The next registration takes the pending restore.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "registerWifiCallBack"));
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains("zel_net_total_on_off"));
        QCOMPARE(switchRequests(simsvc::takeCalls(Service::Wifi)), QList<QVariantList>({pair(1, 0)}));
    }

private:
    // Starts the plug-in like the host and waits until the network manager
    // registration made its last call `lastCall`; the journal is then empty.
    void start(const char* lastCall)
    {
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        QTRY_VERIFY(names(simsvc::peekCalls(Service::Wifi)).contains(QString::fromLatin1(lastCall)));
        testhost::settle();
        if (QByteArray(lastCall) != "zel_net_total_on_off") {
            simsvc::takeCalls(Service::Wifi);
        }
    }

    int sleepFlag()
    {
        int value = -1;
        if (!QMetaObject::invokeMethod(m_ctrl, "getpSleepFlag", Q_RETURN_ARG(int, value))) {
            return -2;
        }
        return value;
    }

    static int readInt(const char* key)
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readInt(handle, settingstore::kSettingFile, settingstore::kSetup, key, -12345);
    }

    QTemporaryDir m_dir;
    QString m_configDir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QObject* m_ctrl = nullptr;
};

QTEST_GUILESS_MAIN(WifiPowerTest)
#include "tst_wifipower.moc"
