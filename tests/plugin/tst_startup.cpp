// Start-up of the plug-in against the simulated services. A controller lives
// once per process: CTest runs every test function in a process of its own.
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "PluginHost.h"
#include "SettingLib.h"

using testhost::names;

class StartupTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
    }

    // Both services up: sound, then common with the brightness read, then the
    // Wi-Fi registration thread; the controller is published before the ready
    // callback, which gets the host's data and 1.
    void bothServicesUp()
    {
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        QCOMPARE(m_plugin.ready().calls, 1);
        QCOMPARE(m_plugin.ready().data, m_plugin.readyData());
        QCOMPARE(m_plugin.ready().value, 1);
        QVERIFY(m_plugin.ready().publishedBefore);

        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Sound)),
                 QStringList({"app_sound_attach", "app_sound_register_callback"}));
        const QStringList common = names(simsvc::takeCalls(simsvc::Service::Common));
        QVERIFY(common.startsWith("app_common_attach"));
        QCOMPARE(common.count("app_common_get_LCD_backlight"), 2); // bridge, then the controller's one read

        QTRY_VERIFY(simsvc::registered(simsvc::Service::Wifi).contains("state"));
        QVERIFY(simsvc::registered(simsvc::Service::Wifi).contains("aplist"));
        QTRY_VERIFY(
            names(simsvc::peekCalls(simsvc::Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Wifi)),
                 QStringList({"zel_net_new", "zel_net_register_callback", "zel_wpa_set_wifi_switch_store"}));

        const QStringList order = m_log.traces(2011, 8);
        const int start = order.indexOf("startSettingApp()");
        const int sound = order.indexOf("registerSoundCallBack()");
        const int common2 = order.indexOf("registerCommonCallBack()");
        const int wifi = order.indexOf("registerWifiCallBack()");
        QVERIFY(order.indexOf("startApp()") < start);
        QVERIFY(start >= 0 && start < sound && sound < common2 && common2 < wifi);
    }

    // The controller announces the head-unit brightness, then that the
    // registration is done, once per registration.
    void registrationFinishedOnce()
    {
        simsvc::setAnswer(simsvc::Service::Common, "app_common_get_LCD_backlight", 6);
        QObject* ctrl = m_plugin.create();
        QCOMPARE(ctrl->property("iMHUBrightness").toInt(), 6);
        testhost::settle();

        // QML may start the services again; that is one more registration.
        connect(ctrl, SIGNAL(setRegisteCallbackFinish()), this, SLOT(recordFinished()));
        connect(ctrl, SIGNAL(mhuBrightnessChanged()), this, SLOT(recordBrightness()));
        QVERIFY(QMetaObject::invokeMethod(ctrl, "startSettingApp"));
        testhost::settle();
        QCOMPARE(m_order.count("finished"), 1);
        QVERIFY(m_order.indexOf("brightness") >= 0);
        QVERIFY(m_order.indexOf("brightness") < m_order.indexOf("finished"));
    }

    // Sound not running: its callbacks are registered only when the process
    // manager reports it started, on the process manager's thread.
    void soundDownThenStarted()
    {
        simsvc::setProcessState("app-sound", 1);
        QVERIFY(m_plugin.create());
        QVERIFY(names(simsvc::takeCalls(simsvc::Service::Sound)).isEmpty());
        QVERIFY(names(simsvc::takeCalls(simsvc::Service::Common)).contains("app_common_attach"));
        QVERIFY(simsvc::pendingStarts().contains("app-sound"));

        QCOMPARE(simsvc::startProcess("app-sound"), QString());
        testhost::settle();
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Sound)),
                 QStringList({"app_sound_attach", "app_sound_register_callback"}));
        QVERIFY(m_log.traces(2011, 8).contains("setting_sound_app_start()"));
    }

    // Common not running: registered from its start callback, and the
    // brightness read follows on the GUI thread.
    void commonDownThenStarted()
    {
        simsvc::setProcessState("app-common", 1);
        simsvc::setAnswer(simsvc::Service::Common, "app_common_get_LCD_backlight", 5);
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        QVERIFY(m_log.traces(2011, 8).contains("zel_cas_start_proc_async()"));
        QVERIFY(!names(simsvc::takeCalls(simsvc::Service::Common)).contains("app_common_attach"));
        QSignalSpy finished(ctrl, SIGNAL(setRegisteCallbackFinish()));

        QCOMPARE(simsvc::startProcess("app-common"), QString());
        testhost::settle();
        QTRY_COMPARE(finished.count(), 1);
        QTRY_COMPARE(ctrl->property("iMHUBrightness").toInt(), 5);
        QVERIFY(names(simsvc::takeCalls(simsvc::Service::Common)).startsWith("app_common_attach"));
    }

    // A second CreateAppControl publishes the same controller again, registers
    // the services again and starts another Wi-Fi registration thread.
    void secondCreate()
    {
        QObject* first = m_plugin.create();
        QTRY_VERIFY(
            names(simsvc::peekCalls(simsvc::Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        simsvc::takeCalls(simsvc::Service::Wifi);
        simsvc::takeCalls(simsvc::Service::Sound);
        m_plugin.destroy();
        QVERIFY(m_log.traces(2011, 8).contains("DestroyAppControl()"));

        QObject* second = m_plugin.create(QStringLiteral("settings2"));
        QCOMPARE(second, first);
        QCOMPARE(m_plugin.ready().calls, 2);
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Sound)),
                 QStringList({"app_sound_attach", "app_sound_register_callback"}));
        QTRY_VERIFY(
            names(simsvc::peekCalls(simsvc::Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Wifi)).count("zel_net_new"), 1);
    }

    // A common service that cannot be attached: error log, no registration,
    // no finish signal; the controller stays usable.
    void commonAttachFails()
    {
        QCOMPARE(
            simsvc::setAnswer(simsvc::Service::Common, "app_common_attach", QVariant::fromValue(nullptr)),
            QString());
        QObject* ctrl = m_plugin.create();
        QVERIFY(ctrl);
        QSignalSpy finished(ctrl, SIGNAL(setRegisteCallbackFinish()));
        testhost::settle();
        QCOMPARE(finished.count(), 0);
        QVERIFY(m_log.errors().contains("registerCommonCallBack(), m_AppCommon = 0"));
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Common)), QStringList({"app_common_attach"}));
        QVERIFY(simsvc::registered(simsvc::Service::Common).isEmpty());
        QCOMPARE(ctrl->property("iHourMode").toInt(), 1);
    }

    // A network manager that cannot be created is logged; the telematics
    // service is attached when its process is up.
    void wifiCreateFails()
    {
        simsvc::setAnswer(simsvc::Service::Wifi, "zel_net_new", QVariant::fromValue(nullptr));
        QVERIFY(m_plugin.create());
        QTRY_VERIFY(m_log.errors().contains("zel_net_new(), wifi_net_t = 0"));
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Wifi)), QStringList({"zel_net_new"}));
        QVERIFY(simsvc::registered(simsvc::Service::Wifi).isEmpty());
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Net)),
                 QStringList({"app_net_attach", "app_net_register_callback"}));
    }

    // A battery-on recovery handed over before the network manager is
    // registered writes the saved switch pair back once, at the end of the
    // registration.
    void pendingRecoveryAtRegistration()
    {
        CSettingLib::instance()->battOnRecoveryWifi(0, 1, 1);
        QVERIFY(m_plugin.create());
        QTRY_VERIFY(names(simsvc::peekCalls(simsvc::Service::Wifi)).contains("zel_net_total_on_off"));
        const QList<simsvc::Call> calls = simsvc::takeCalls(simsvc::Service::Wifi);
        QCOMPARE(names(calls), QStringList({"zel_net_new", "zel_net_register_callback",
                                            "zel_wpa_set_wifi_switch_store", "zel_net_total_on_off"}));
        QCOMPARE(calls.last().args, QVariantList({0, 1}));
        QCOMPARE(CSettingLib::instance()->battOnRecoveryPending(), 0);

        // Registered again: the recovery is not repeated.
        QVERIFY(QMetaObject::invokeMethod(m_plugin.controller(), "registerWifiCallBack"));
        QTRY_VERIFY(
            names(simsvc::peekCalls(simsvc::Service::Wifi)).contains("zel_wpa_set_wifi_switch_store"));
        testhost::settle();
        QVERIFY(!names(simsvc::takeCalls(simsvc::Service::Wifi)).contains("zel_net_total_on_off"));
    }

    // Without a network manager the pending recovery still runs (and can only
    // log the missing handle) and the pending flag is cleared.
    void pendingRecoveryWithoutNetworkManager()
    {
        simsvc::setAnswer(simsvc::Service::Wifi, "zel_net_new", QVariant::fromValue(nullptr));
        CSettingLib::instance()->battOnRecoveryWifi(1, 0, 1);
        QVERIFY(m_plugin.create());
        QTRY_VERIFY(m_log.errors().contains("recoveryWifi(), wifi_net_t = 0"));
        QCOMPARE(CSettingLib::instance()->battOnRecoveryPending(), 0);
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Wifi)), QStringList({"zel_net_new"}));
    }

    // Telematics not running: attached from its start callback.
    void telematicsDownThenStarted()
    {
        simsvc::setProcessState("app-net", 1);
        QVERIFY(m_plugin.create());
        QVERIFY(simsvc::takeCalls(simsvc::Service::Net).isEmpty());
        QCOMPARE(simsvc::startProcess("app-net"), QString());
        testhost::settle();
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Net)),
                 QStringList({"app_net_attach", "app_net_register_callback"}));
        // Both calls are framed by the method's own name.
        QCOMPARE(m_log.traces(2011, 2).count("registerAppnetCallBack()"), 2);
        QCOMPARE(m_log.traces(2011, 4).count("registerAppnetCallBack()"), 2);
    }

    // First start without files: defaults read, nothing written.
    void firstStartDefaults()
    {
        QObject* ctrl = m_plugin.create();
        QCOMPARE(ctrl->property("iHourMode").toInt(), 1);
        QCOMPARE(ctrl->property("iAM_PM").toInt(), 0);
        QCOMPARE(ctrl->property("iBackground").toInt(), 0);
        QCOMPARE(ctrl->property("iWifiAPConnCount").toInt(), 0);
        QCOMPARE(ctrl->property("currUsage").toString(), QString("--"));
        QCOMPARE(ctrl->property("totalUsage").toString(), QString("--"));
        QCOMPARE(ctrl->property("warningUsage").toString(), QString("--"));
        QCOMPARE(ctrl->property("disConnUsage").toString(), QString("--"));
        testhost::settle();
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList());
        QVERIFY(names(simsvc::takeCalls(simsvc::Service::Net)).filter("flow").isEmpty());
    }

    // Stored values are read at start-up; the clock format file wins over the
    // main file. Thresholds derived from the plan total reach the telematics
    // service once it is attached.
    void restartReadsStoredValues()
    {
        writeFile("hmi_setting.conf", "[setup]\nm_ampm = 0\nm_hourMode = 1\nm_background = 3\n");
        writeFile("hmi_mini_get_data.conf", "[diag]\nm_mduUpdateFlag = 0\n[hmi_mini_get_data.conf]\n"
                                            "m_hourMode = 0\nm_ampm = 1\n \n");
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=512MB\ntotalflow=2GB\n");
        QObject* ctrl = m_plugin.create();
        QCOMPARE(ctrl->property("iAM_PM").toInt(), 1);
        QCOMPARE(ctrl->property("iHourMode").toInt(), 0);
        QCOMPARE(ctrl->property("iBackground").toInt(), 3);
        QCOMPARE(ctrl->property("currUsage").toString(), QString("0.5GB"));
        QCOMPARE(ctrl->property("totalUsage").toString(), QString("2.0GB"));
        QCOMPARE(ctrl->property("warningUsage").toString(), QString("1638.4"));
        QCOMPARE(ctrl->property("disConnUsage").toString(), QString("2048.0"));

        const QList<simsvc::Call> net = simsvc::takeCalls(simsvc::Service::Net);
        QCOMPARE(names(net), QStringList({"app_net_attach", "app_net_register_callback",
                                          "app_net_flow_alert_set", "app_net_flow_disconnect_set"}));
        QCOMPARE(net.at(2).args.value(0).toDouble(), 1638.4);
        QCOMPARE(net.at(3).args.value(0).toDouble(), 2048.0);
    }

    // A usage text whose last two characters are no unit reads as zero.
    void usageUnitError()
    {
        writeFile("carlink.cfg", "[InternetUsage]\ncurrentflow=300\ntotalflow=-1\n");
        QObject* ctrl = m_plugin.create();
        QCOMPARE(ctrl->property("currUsage").toString(), QString("0.0GB"));
        QCOMPARE(ctrl->property("totalUsage").toString(), QString("--"));
        QVERIFY(m_log.traces(2011, 16).contains("getFileData(), m_currUsage unit error "));
    }

public slots:
    void recordFinished() { m_order << "finished"; }
    void recordBrightness() { m_order << "brightness"; }

private:
    void writeFile(const QString& name, const QByteArray& content)
    {
        QFile f(m_dir.filePath(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    QList<QByteArray> m_order;
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
