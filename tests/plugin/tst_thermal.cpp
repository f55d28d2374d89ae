// Thermal monitoring end to end through the loaded plug-in: the SOC and
// display unit temperatures, the high-temperature records in
// hmi_setting.conf, and what the factory-reset flag keeps the display from
// doing. One controller per process: CTest runs every test function (and
// every data row) in a process of its own.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "DisplayTimeFixture.h"
#include "PluginHost.h"
#include "SettingCtrl.h"
#include "SettingStore.h"
#include "services/app_common.h"

using displaytime::bytesOf;
using displaytime::callsOf;
using simsvc::Service;
using testhost::names;

class ThermalTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        const bool without = QTest::currentTestFunction() == QByteArray("withoutCommonService");
        QVERIFY(m_app.start(m_dir.path(), without));
    }

    // The SOC temperature is stored as %g text with six significant digits.
    void socRecordText_data()
    {
        QTest::addColumn<QVariant>("reading");
        QTest::addColumn<QString>("text");
        QTest::newRow("fraction") << QVariant(70.25) << "70.25";
        QTest::newRow("half") << QVariant(45.5) << "45.5";
        QTest::newRow("whole") << QVariant(100.0) << "100";
        QTest::newRow("exponent") << QVariant(1.5e7) << "1.5e+07";
        QTest::newRow("rounded") << QVariant(123456789.0) << "1.23457e+08";
        QTest::newRow("small") << QVariant(0.0001) << "0.0001";
        QTest::newRow("below-zero") << QVariant(-12.5) << "-12.5";
        QTest::newRow("not-filled") << QVariant() << "0";
    }
    void socRecordText()
    {
        QFETCH(QVariant, reading);
        QFETCH(QString, text);
        if (reading.isValid()) {
            QCOMPARE(simsvc::setAnswer(Service::Common, "app_diag_get_soc_temperature", reading), QString());
        }
        setClock(2021, 6, 30, 14, 5);
        const QString stamp = m_app.ctrl()->highTimeChange();
        QVERIFY(!stamp.isEmpty());
        m_app.inject(APP_COMM_EVT_SOC_HIGH_TEMP, {});
        QCOMPARE(storedText("m_socTemp"), text);
        QCOMPARE(storedText("m_socHighTmpTime"), stamp);
        // A fresh reading is taken for the record.
        QVERIFY(names(m_app.commonCalls()).contains("app_diag_get_soc_temperature"));
    }

    // Each notification overwrites the record: only the last event remains,
    // and QML hears nothing of it.
    void socRecordKeepsTheLast()
    {
        QSignalSpy soc(m_app.ctrl(), SIGNAL(socTemperatureChanged()));
        simsvc::setAnswer(Service::Common, "app_diag_get_soc_temperature", 91.5);
        setClock(2021, 6, 30, 14, 5);
        const QString first = m_app.ctrl()->highTimeChange();
        m_app.inject(APP_COMM_EVT_SOC_HIGH_TEMP, {});
        QCOMPARE(storedText("m_socTemp"), QString("91.5"));
        QCOMPARE(storedText("m_socHighTmpTime"), first);

        simsvc::setAnswer(Service::Common, "app_diag_get_soc_temperature", 97.0);
        setClock(2022, 1, 2, 3, 4);
        const QString second = m_app.ctrl()->highTimeChange();
        QVERIFY(second != first);
        m_app.inject(APP_COMM_EVT_SOC_HIGH_TEMP, {});
        QCOMPARE(storedText("m_socTemp"), QString("97"));
        QCOMPARE(storedText("m_socHighTmpTime"), second);
        QCOMPARE(soc.count(), 0);
        QCOMPARE(m_app.signalNames(), QStringList());
        // The display unit's record is a separate one and stays untouched.
        QCOMPARE(storedText("m_mduHighTmpTime"), QString());
        QCOMPARE(displaytime::storedSetupInt("m_mduHighTmpStatus"), 0);
    }

    // The SOC callback is registered once, as the last common-service callback.
    void socCallbackRegisteredLast()
    {
        QCOMPARE(simsvc::registered(Service::Common).count(QString::number(APP_COMM_EVT_SOC_HIGH_TEMP)), 1);
        QVERIFY(m_app.log().errors().filter("connection 50 =").isEmpty());
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "startSettingApp"));
        testhost::settle();
        const QList<QVariantList> registrations =
            callsOf(m_app.commonCalls(), "app_common_register_callback");
        QVERIFY(!registrations.isEmpty());
        QCOMPARE(registrations.last().value(0).toInt(), int(APP_COMM_EVT_SOC_HIGH_TEMP));
        QCOMPARE(registrations.at(registrations.size() - 2).value(0).toInt(), 61);
    }

    // The display unit's record: only the value 1 writes the time and the status.
    void mduRecord_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("written");
        QTest::newRow("one") << 1 << true;
        QTest::newRow("zero") << 0 << false;
        QTest::newRow("two") << 2 << false;
        QTest::newRow("negative") << -1 << false;
    }
    void mduRecord()
    {
        QFETCH(int, status);
        QFETCH(bool, written);
        setClock(2023, 12, 24, 23, 59);
        const QString stamp = m_app.ctrl()->highTimeChange();
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setMduhighTmpTime", Q_ARG(int, status)));
        QCOMPARE(storedText("m_mduHighTmpTime"), written ? stamp : QString());
        QCOMPARE(displaytime::storedSetupInt("m_mduHighTmpStatus"), written ? 1 : 0);
        QCOMPARE(storedText("m_socHighTmpTime"), QString());
        QCOMPARE(m_app.signalNames(), QStringList());
    }

    // A later report overwrites the time; a report with 0 leaves status and
    // time of the earlier one alone.
    void mduRecordKeepsTheLast()
    {
        setClock(2023, 1, 1, 8, 0);
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setMduhighTmpTime", Q_ARG(int, 1)));
        setClock(2023, 2, 3, 9, 30);
        const QString second = m_app.ctrl()->highTimeChange();
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setMduhighTmpTime", Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setMduhighTmpTime", Q_ARG(int, 0)));
        QCOMPARE(storedText("m_mduHighTmpTime"), second);
        QCOMPARE(displaytime::storedSetupInt("m_mduHighTmpStatus"), 1);
    }

    // Both temperatures are read from the platform at every use; the
    // properties and the invokable READ functions agree, and no change
    // signal is ever sent.
    void temperatureReads()
    {
        QSignalSpy soc(m_app.ctrl(), SIGNAL(socTemperatureChanged()));
        QSignalSpy mdu(m_app.ctrl(), SIGNAL(mduTemperatureChanged()));
        QCOMPARE(m_app.ctrl()->property("dSOCTemperature").toDouble(), 0.0);
        QCOMPARE(m_app.ctrl()->property("dMDUTemperature").toDouble(), 0.0);
        simsvc::setAnswer(Service::Common, "app_diag_get_soc_temperature", 48.75);
        simsvc::setAnswer(Service::Common, "app_common_get_mdu_temperature", 36.5);
        QCOMPARE(m_app.ctrl()->property("dSOCTemperature").toDouble(), 48.75);
        QCOMPARE(m_app.ctrl()->property("dMDUTemperature").toDouble(), 36.5);
        double value = 0.0;
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "getSOCTemperature", Q_RETURN_ARG(double, value)));
        QCOMPARE(value, 48.75);
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "getMDUTemperature", Q_RETURN_ARG(double, value)));
        QCOMPARE(value, 36.5);
        QCOMPARE(m_app.ctrl()->getStringSOCTemperature(), QString("48.75"));
        QCOMPARE(names(m_app.commonCalls()),
                 QStringList({"app_diag_get_soc_temperature", "app_common_get_mdu_temperature",
                              "app_diag_get_soc_temperature", "app_common_get_mdu_temperature",
                              "app_diag_get_soc_temperature", "app_common_get_mdu_temperature",
                              "app_diag_get_soc_temperature"}));
        // Each platform call is framed by its traces: the preset before, the
        // answer after.
        QVERIFY(m_app.log().traces(2005, 2).contains("getSOCTemperature(), socTemp = 0 "));
        QVERIFY(m_app.log().traces(2005, 4).contains("getSOCTemperature(), socTemp = 48 "));
        QVERIFY(!m_app.log().traces(2005, 8).contains("getSOCTemperature(), socTemp = 48 "));
        QVERIFY(m_app.log().traces(2002, 2).contains("getMDUTemperature()"));
        QVERIFY(m_app.log().traces(2002, 4).contains("getMDUTemperature()"));
        QCOMPARE(soc.count() + mdu.count(), 0);
    }

    // Without the common service the display unit reads 0.0 with an error
    // log, while the SOC, which needs no handle, still reads the platform.
    void withoutCommonService()
    {
        simsvc::setAnswer(Service::Common, "app_diag_get_soc_temperature", 55.5);
        simsvc::setAnswer(Service::Common, "app_common_get_mdu_temperature", 44.0);
        QCOMPARE(m_app.ctrl()->property("dMDUTemperature").toDouble(), 0.0);
        QVERIFY(m_app.log().errors().contains("getMDUTemperature(), m_AppCommon = 0"));
        QCOMPARE(m_app.ctrl()->property("dSOCTemperature").toDouble(), 55.5);
        QCOMPARE(names(m_app.commonCalls()), QStringList({"app_diag_get_soc_temperature"}));
        // No notification can arrive, and nothing was registered for it.
        QVERIFY(!simsvc::registered(Service::Common).contains(QString::number(APP_COMM_EVT_SOC_HIGH_TEMP)));
    }

    // setWaringFalse only relays to QML: no state, no file.
    void warningFalse()
    {
        QSignalSpy warning(m_app.ctrl(), SIGNAL(warningFalse()));
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setWaringFalse"));
        QVERIFY(QMetaObject::invokeMethod(m_app.ctrl(), "setWaringFalse"));
        QCOMPARE(warning.count(), 2);
        QCOMPARE(m_app.signalNames(), QStringList({"warningFalse", "warningFalse"}));
        QVERIFY(m_app.commonCalls().isEmpty());
    }

    // While a factory reset runs (iVehicleResetFlag written by QML) a
    // vehicle-level change neither pushes the head-unit backlight nor writes
    // the dimming back; once the flag is cleared both happen again. The level
    // itself is stored either way.
    void factoryResetKeepsDisplayQuiet_data()
    {
        QTest::addColumn<int>("resetFlag");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("reset-running") << 1 << true;
        QTest::newRow("other-non-zero") << 2 << true;
        QTest::newRow("reset-cleared") << 0 << false;
    }
    void factoryResetKeepsDisplayQuiet()
    {
        QFETCH(int, resetFlag);
        QFETCH(bool, quiet);
        displaytime::answerDayNight(0, 11);
        QVERIFY(m_app.ctrl()->setProperty("iVehicleResetFlag", 1));
        if (resetFlag != 1) {
            QVERIFY(m_app.ctrl()->setProperty("iVehicleResetFlag", resetFlag));
        }
        m_app.drain();

        app_comm_dimming_mhu_callback_t dimming{};
        dimming.dimming_vehicle_ipc_darkoff = 11;
        dimming.dimming_vehicle_ipc_darkon = 4;
        dimming.stat_ipc_brightness_offset_darkoff = 7;
        dimming.stat_ipc_brightness_offset_darkon = 7;
        dimming.stat_hud_brightness_offset_darkoff = 7;
        dimming.stat_hud_brightness_offset_darkon = 7;
        dimming.stat_positionlight = 0;
        dimming.dimmingVehicleDarkoffChange = 1;
        m_app.inject(APP_COMM_EVT_DIMMING, {bytesOf(dimming)});

        const QList<simsvc::Call> calls = m_app.commonCalls();
        const QList<QVariantList> backlight = callsOf(calls, "app_common_set_car_backlight_setting");
        const QList<QVariantList> writeBack = callsOf(calls, "app_common_set_dimming_setting");
        QCOMPARE(backlight.size(), quiet ? 0 : 1);
        QCOMPARE(writeBack.size(), quiet ? 0 : 1);
        if (!quiet) {
            QCOMPARE(displaytime::argsAsInts(backlight.first()), displaytime::ints({0, 11, 4}));
            QCOMPARE(displaytime::argsAsInts(writeBack.first()), displaytime::ints({11, 16, 15, 15, 15, 15}));
        }
        QCOMPARE(displaytime::storedSetupInt("m_dimmingVehicleDarkoff"), 11);
        QVERIFY(m_app.signalNames().contains("brightnessChanged"));
    }

private:
    void setClock(int year, int month, int day, int hour, int minute)
    {
        m_app.ctrl()->setProperty("iYear", year);
        m_app.ctrl()->setProperty("iMonth", month);
        m_app.ctrl()->setProperty("iDay", day);
        m_app.ctrl()->setProperty("iHour", hour);
        m_app.ctrl()->setProperty("iMinute", minute);
        m_app.clearSignals();
    }

    static QString storedText(const char* key)
    {
        _io_conf_inst_t* handle = nullptr;
        return settingstore::readText(handle, settingstore::kSettingFile, settingstore::kSetup, key);
    }

    QTemporaryDir m_dir;
    displaytime::Started m_app;
};

QTEST_GUILESS_MAIN(ThermalTest)
#include "tst_thermal.moc"
