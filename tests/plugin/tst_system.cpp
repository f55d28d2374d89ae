// System information, factory reset and the system flags, end to end through
// the loaded plug-in. A controller lives once per process: CTest runs every
// test function (and every data row) in a process of its own.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "FreshProcess.h"
#include "PluginHost.h"
#include "SettingCtrl.h"
#include "SettingLib.h"
#include "SettingStore.h"

using testhost::names;

class SystemTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const QString restart = testhost::restartDirectory();
        m_configDir = restart.isEmpty() ? m_dir.path() : restart;
        QVERIFY(m_plugin.load(m_configDir));
        const QString function = QString::fromLatin1(QTest::currentTestFunction());
        if (function == QLatin1String("withoutCommonService")) {
            simsvc::setAnswer(simsvc::Service::Common, "app_common_attach", QVariant::fromValue(nullptr));
        }
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        simsvc::takeCalls(simsvc::Service::Common);
    }

    // Version buffers: twelve bytes, one character each; all 0xFF means erased.
    void versionTexts_data()
    {
        QTest::addColumn<QByteArray>("function");
        QTest::addColumn<QByteArray>("invokable");
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<QString>("expected");
        const QByteArray erased(12, '\xff');
        const QByteArray almost = QByteArray(11, '\xff') + 'A';
        const QByteArray shortText = QByteArray("V1.2") + QByteArray(8, '\0');
        const QByteArray full("SW0123456789");
        for (const char* which : {"software", "hardware"}) {
            const QByteArray fn = QByteArray("app_common_get_") + which + "_version";
            const QByteArray inv = QByteArray("get") + char(which[0] - 32) + (which + 1) + "Version";
            QTest::newRow(QByteArray(which) + "Erased") << fn << inv << erased << QString();
            QTest::newRow(QByteArray(which) + "AlmostErased")
                << fn << inv << almost << QString::fromLatin1(almost.constData(), 12);
            QTest::newRow(QByteArray(which) + "ZeroPadded")
                << fn << inv << shortText << QString::fromLatin1(shortText.constData(), 12);
            QTest::newRow(QByteArray(which) + "Full") << fn << inv << full << QString("SW0123456789");
            QTest::newRow(QByteArray(which) + "Unanswered")
                << fn << inv << QByteArray() << QString(12, QChar(0));
        }
    }
    void versionTexts()
    {
        QFETCH(QByteArray, function);
        QFETCH(QByteArray, invokable);
        QFETCH(QByteArray, buffer);
        QFETCH(QString, expected);
        if (!buffer.isNull()) {
            QCOMPARE(simsvc::setAnswer(simsvc::Service::Common, function, buffer), QString());
        }
        QString text = QStringLiteral("<unset>");
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, invokable.constData(), Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, expected);
        QCOMPARE(text.isEmpty() ? 0 : text.size(), expected.isEmpty() ? 0 : 12);
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Common)), QStringList({QString(function)}));
        // The bridge tells the text it built; an erased version builds none.
        const QString which = QString::fromLatin1(invokable.mid(3, 8)).toLower();
        const QString told = QStringLiteral("[Setting debug]=-------%1Version =").arg(which);
        bool toldText = false;
        for (const QString& line : m_log.traces(2011, 8)) {
            toldText = toldText || line.startsWith(told);
        }
        QCOMPARE(toldText, !expected.isEmpty());
    }

    // The product identifier keeps all fifteen bytes, 0xFF included.
    void productIdentifier_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::newRow("text") << QByteArray("LKV123456789012");
        QTest::newRow("erased") << QByteArray(15, '\xff');
        QTest::newRow("short") << QByteArray("AB");
    }
    void productIdentifier()
    {
        QFETCH(QByteArray, buffer);
        QCOMPARE(
            simsvc::setAnswer(simsvc::Service::Common, "app_common_get_korvane_product_id_number", buffer),
            QString());
        QByteArray expected = buffer;
        expected.append(QByteArray(15 - buffer.size(), '\0'));
        QString text;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getKorvanProductID", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QString::fromLatin1(expected.constData(), 15));
        QVERIFY(m_log.traces(2011, 8).contains("CSettingCtrl::getKorvanProductID()"));
        // The call is framed by the identifier's traces: empty before, the text after.
        QVERIFY(m_log.traces(2011, 2).contains("getIdentifier(), korvanProductID =  "));
        const QStringList after = m_log.traces(2011, 4).filter("getIdentifier(), korvanProductID = ");
        QCOMPARE(after.size(), 1);
        if (buffer.at(0) != '\xff') {
            QCOMPARE(after.at(0),
                     QStringLiteral("getIdentifier(), korvanProductID = %1 ").arg(QString(buffer)));
        }
    }

    // Battery as the service reports it, 0 when it leaves the value alone;
    // the car type is always 1.
    void batteryAndCarType()
    {
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getBatteryvalue", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 0);
        simsvc::setAnswer(simsvc::Service::Common, "app_common_get_car_battery", 124);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getBatteryvalue", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 124);
        // Traced with the preset before the call and with the answer after it.
        QCOMPARE(m_log.traces(2011, 2).count("### battery = 0"), 2);
        QVERIFY(m_log.traces(2011, 4).contains("### battery = 124"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getCarType", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getCarType", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 1);
    }

    // Without the common service nothing is asked; texts are empty, the
    // battery 0 and the requests are logged instead of sent.
    void withoutCommonService()
    {
        QString text = QStringLiteral("<unset>");
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getSoftwareVersion", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getHardwareVersion", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getKorvanProductID", Q_RETURN_ARG(QString, text)));
        QCOMPARE(text, QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getBatteryvalue", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 0);

        QSignalSpy flag(m_ctrl, SIGNAL(vehicleResetFlagChanged()));
        QVERIFY(m_ctrl->setProperty("iVehicleResetFlag", 1));
        QCOMPARE(flag.count(), 1);
        QCOMPARE(CSettingLib::instance()->vehicleResetState(), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMHURecovery"));
        QVERIFY(m_log.errors().contains("setVehicleResetFlag(), m_AppCommon = 0"));
        QVERIFY(m_log.errors().contains("requestMHURecovery(), m_AppCommon = 0"));
        QVERIFY(simsvc::takeCalls(simsvc::Service::Common).isEmpty());
    }

    // The reset flag is kept in the controller and the bridge; the
    // forbid-backup request goes out for every value, 0 included.
    void vehicleResetFlag_data()
    {
        QTest::addColumn<int>("value");
        QTest::newRow("set") << 1;
        QTest::newRow("cleared") << 0;
        QTest::newRow("other") << 2;
    }
    void vehicleResetFlag()
    {
        QFETCH(int, value);
        QSignalSpy flag(m_ctrl, SIGNAL(vehicleResetFlagChanged()));
        QVERIFY(m_ctrl->setProperty("iVehicleResetFlag", value));
        QCOMPARE(flag.count(), 1);
        QCOMPARE(m_ctrl->property("iVehicleResetFlag").toInt(), value);
        QCOMPARE(CSettingLib::instance()->vehicleResetState(), value);
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Common)),
                 QStringList({"app_common_req_forbid_back_up"}));
    }

    // The reset request goes to the service; a failure comes back as event 60
    // and reaches QML. In automatic mode a refused request sends it.
    void factoryReset()
    {
        QSignalSpy failed(m_ctrl, SIGNAL(resetFactoryFailed()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMHURecovery"));
        QCOMPARE(names(simsvc::takeCalls(simsvc::Service::Common)),
                 QStringList({"app_common_req_restore_factory_settings"}));
        QVERIFY(simsvc::registered(simsvc::Service::Common).contains("60"));
        QCOMPARE(simsvc::inject(simsvc::Service::Common, "60", {}), QString());
        QTRY_COMPARE(failed.count(), 1);
        QVERIFY(m_log.traces(2011, 2).contains("setting_commom_resetfactory_failed_callback()"));

        simsvc::setAutoMode(simsvc::Service::Common, true);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMHURecovery"));
        testhost::settle();
        QCOMPARE(failed.count(), 1); // accepted: the reset itself is the answer
        simsvc::setAnswer(simsvc::Service::Common, "app_common_req_restore_factory_settings", 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requestMHURecovery"));
        QTRY_COMPARE(failed.count(), 2);
    }

    // Update, picture-default and language flags: stored where other parts
    // read them and announced.
    void systemFlags()
    {
        QSignalSpy update(m_ctrl, SIGNAL(socMcuUpdateFlagChanged()));
        QSignalSpy picture(m_ctrl, SIGNAL(pictureDefaultChanged()));
        QSignalSpy language(m_ctrl, SIGNAL(languageFlagChanged()));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSocMcuUpdateFlag", Q_ARG(int, 1)));
        QCOMPARE(update.count(), 1);
        QCOMPARE(CSettingLib::instance()->socMcuUpdateState(), 1);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setSocMcuUpdateFlag", Q_ARG(int, 0)));
        QCOMPARE(CSettingLib::instance()->socMcuUpdateState(), 0);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "requesPictureDefault"));
        QCOMPARE(picture.count(), 1);
        QVERIFY(m_ctrl->setProperty("iLanguageFlag", 3));
        QVERIFY(m_ctrl->setProperty("iLanguageFlag", 3));
        QCOMPARE(language.count(), 2);
        QCOMPARE(m_ctrl->property("iLanguageFlag").toInt(), 3);
        QVERIFY(m_log.traces(2011, 8).contains("setLanguageFlag(),iLanguageFlag=3"));
        QVERIFY(simsvc::takeCalls(simsvc::Service::Common).isEmpty());
        testhost::settle();
        QVERIFY(!QFile::exists(filePath()));
    }

    // Bluetooth states from the host, stored inverted (0 = on), through the
    // class and through the C entry points the console finds with dlsym.
    void bluetoothStates_data()
    {
        QTest::addColumn<bool>("viaC");
        QTest::addColumn<bool>("power");
        QTest::addColumn<bool>("autoSwitch");
        QTest::newRow("classOnOff") << false << true << false;
        QTest::newRow("classOffOn") << false << false << true;
        QTest::newRow("cOnOff") << true << true << false;
        QTest::newRow("cOffOn") << true << false << true;
    }
    void bluetoothStates()
    {
        QFETCH(bool, viaC);
        QFETCH(bool, power);
        QFETCH(bool, autoSwitch);
        QCOMPARE(readInt("m_BTAutoSwitchState"), -12345); // never set: not in the file
        QSignalSpy powerSpy(m_ctrl, SIGNAL(btPowerSettingStateChanged()));
        if (viaC) {
            auto setPower =
                reinterpret_cast<void (*)(int)>(m_plugin.symbol("settingCtrl_host_setBTSwitchStatus"));
            auto setAuto =
                reinterpret_cast<void (*)(int)>(m_plugin.symbol("settingCtrl_host_setBTAutoSwitchState"));
            QVERIFY(setPower && setAuto);
            setPower(power ? 1 : 0);
            setAuto(autoSwitch ? 7 : 0); // any non-zero value is on
        } else {
            CSettingCtrl* ctrl = qobject_cast<CSettingCtrl*>(m_ctrl);
            QVERIFY(ctrl);
            ctrl->setBTSwitchStatus(power);
            ctrl->setBTAutoSwitchState(autoSwitch);
        }
        QCOMPARE(readInt("m_BTPowerState"), power ? 0 : 1);
        QCOMPARE(readInt("m_BTAutoSwitchState"), autoSwitch ? 0 : 1);
        QCOMPARE(powerSpy.count(), 0);
        // They survive a restart: the next start keeps what was stored.
        QVERIFY(testhost::runAfterRestart("restartKeepsStoredStates", m_configDir));
        QCOMPARE(readInt("m_BTPowerState"), power ? 0 : 1);
        QCOMPARE(readInt("m_BTAutoSwitchState"), autoSwitch ? 0 : 1);
    }

    // The pseudo-sleep flag is written through and read back after a restart.
    void pSleepFlagSurvivesRestart()
    {
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setpSleepFlag", Q_ARG(int, 1)));
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getpSleepFlag", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, 1);
        QCOMPARE(readInt("m_pSleepFlag"), 1);
        QVERIFY(testhost::runAfterRestart("restartKeepsStoredStates", m_configDir));
    }

    // Run by bluetoothStates and pSleepFlagSurvivesRestart in a fresh process.
    void restartKeepsStoredStates()
    {
        if (testhost::restartDirectory().isEmpty()) {
            QSKIP("runs as the second start of the restart tests");
        }
        const int sleep = readInt("m_pSleepFlag");
        int value = -1;
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getpSleepFlag", Q_RETURN_ARG(int, value)));
        QCOMPARE(value, sleep);
        QVERIFY(readInt("m_BTPowerState") == 0 || readInt("m_BTPowerState") == 1);
    }

private:
    QString filePath() const { return m_configDir + QStringLiteral("/hmi_setting.conf"); }
    int readInt(const char* key)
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

QTEST_GUILESS_MAIN(SystemTest)
#include "tst_system.moc"
