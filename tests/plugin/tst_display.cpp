// Display: dimming notifications, the pending window of a user change, the
// backlight step, the head-up display and the background loop, end to end
// through the simulated common service. One controller per process: CTest
// runs every test function in a process of its own.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <limits>

#include "DisplayTimeFixture.h"

using namespace displaytime;
using simsvc::Service;

namespace {

// Change flags of one dimming notification. A default-made object reports nothing as changed, so a
// test sets just the flags its case is about and leaves the record's values free to differ.
struct Flags
{
    // v is the vehicle level, c the cluster offset and h the HUD offset. Off is the value used
    // with the lights off (day), On the one used with them on (night).
    int vOff = 0, vOn = 0, cOff = 0, cOn = 0, hOff = 0, hOn = 0, dayNight = 0;
};

// Packs one dimming notification into raw bytes for inject(). Values come in day/night pairs:
// vehicle level, cluster offset, HUD offset, then the position light. Values and flags are
// independent, so a record can carry a new level without flagging it, which several rows rely on.
QByteArray dimming(int v0, int v1, int c0, int c1, int h0, int h1, int light, Flags f)
{
    // The empty braces zero the whole record, so any field not assigned below travels as 0 instead
    // of leftover stack bytes.
    app_comm_dimming_mhu_callback_t d{};
    d.dimming_vehicle_ipc_darkoff = v0;
    d.dimming_vehicle_ipc_darkon = v1;
    d.stat_ipc_brightness_offset_darkoff = c0;
    d.stat_ipc_brightness_offset_darkon = c1;
    d.stat_hud_brightness_offset_darkoff = h0;
    d.stat_hud_brightness_offset_darkon = h1;
    d.stat_positionlight = light;
    d.dimmingVehicleDarkoffChange = uint8_t(f.vOff);
    d.dimmingVehicleDarkonChange = uint8_t(f.vOn);
    d.dimmingIpcDarkoffChange = uint8_t(f.cOff);
    d.dimmingIpcDarkonChange = uint8_t(f.cOn);
    d.dimmingHudDarkoffChange = uint8_t(f.hOff);
    d.dimmingHudDarkonChange = uint8_t(f.hOn);
    d.dayNightStatusChange = uint8_t(f.dayNight);
    return bytesOf(d);
}

// Marks a stored key that the notification must leave alone. It is never compared itself:
// dimmingNotification() replaces it with the value read from the file before the injection.
constexpr int kUnchanged = -999;

// Picks the dimming writes out of the recorded calls, in call order. Each entry has six slots: day
// level, night level, HUD day, HUD night, cluster day, cluster night. A slot that is not being
// changed holds 16 for a level and 15 for an offset, so {16, 9, 15, 15, 15, 15} sets just the
// night level to 9.
QList<QVariantList> dimmingSets(const QList<simsvc::Call>& calls)
{
    QList<QVariantList> out;
    for (const QVariantList& args : callsOf(calls, "app_common_set_dimming_setting")) {
        out << argsAsInts(args);
    }
    return out;
}

// Picks the backlight pushes out of the recorded calls, in call order. Each entry is day/night
// status, vehicle level, backlight step: {1, 5, 7} means night, level 5, step 7.
QList<QVariantList> backlightSets(const QList<simsvc::Call>& calls)
{
    QList<QVariantList> out;
    for (const QVariantList& args : callsOf(calls, "app_common_set_car_backlight_setting")) {
        out << argsAsInts(args);
    }
    return out;
}

} // namespace

class DisplayTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row, so a row
    // starts from whatever the rows before it left in the shared directory.
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The case is chosen by function name. Renaming withoutCommonService() without changing
        // this string would start it with the service present and its expectations would fail.
        const bool withoutService = QByteArray(QTest::currentTestFunction()) == "withoutCommonService";
        QVERIFY(m_app.start(m_dir.path(), withoutService));
    }

    // Without the common service every query answers its preset and each call
    // that needs the service writes the error log instead.
    void withoutCommonService()
    {
        QCOMPARE(m_app.ctrl()->property("iDayNightStatus").toInt(), 0);
        QCOMPARE(m_app.ctrl()->property("iHUDangle").toInt(), 10);
        QCOMPARE(m_app.ctrl()->property("iBrightness").toInt(), 7);
        // The argument selects the half of the day: 1 asks for the night level, whose preset is 4,
        // while the status preset 0 makes the property above give the day level 7.
        QCOMPARE(m_app.lib()->getBrightness(1), 4);
        m_app.ctrl()->setBrightness(5);
        // A change that cannot be sent must not open the pending window, because no echo could
        // ever close it.
        QCOMPARE(m_app.lib()->brightnessPending(), 0);
        m_app.ctrl()->setProperty("iIPCBrightness", 5);
        QMetaObject::invokeMethod(m_app.ctrl(), "setHUDangle", Q_ARG(int, 3), Q_ARG(int, 0), Q_ARG(int, 0));
        QMetaObject::invokeMethod(m_app.ctrl(), "setMHUBrightness", Q_ARG(int, 0), Q_ARG(int, 5),
                                  Q_ARG(int, 6));
        // The error log is read once, after all the calls above, so the checks below depend on
        // which lines are present and not on their order.
        const QStringList errors = m_app.log().errors();
        QVERIFY(errors.contains("CSettingLib::getDayNightStatus(), m_AppCommon = 0"));
        QVERIFY(errors.contains("CSettingLib::getHUDangle(), m_AppCommon = 0"));
        QVERIFY(errors.contains("CSettingLib::setBrightness(), m_AppCommon = 0"));
        QVERIFY(errors.contains("CSettingLib::setIPCBrightness(), m_AppCommon = 0"));
        QVERIFY(errors.contains("CSettingLib::setHUDangle(), m_AppCommon = 0"));
        // The backlight calls skip without a word.
        QVERIFY(errors.filter("setMHUBrightness").isEmpty());
        // The calls above must leave no trace at the simulated service either, not even a partial
        // one.
        QCOMPARE(testhost::names(m_app.commonCalls()), QStringList{});
        // The stored values still follow the user.
        QCOMPARE(storedSetupInt("m_dayipcbrightness"), 5);
        QCOMPARE(m_app.ctrl()->getMHUBrightness(), 6);
        // The backlight query still traces its entry and its preset.
        const int before = m_app.log().traces(2002, 8).size();
        QMetaObject::invokeMethod(m_app.ctrl(), "getMHUBrightnessOnce");
        QCOMPARE(m_app.log().traces(2002, 8).mid(before),
                 (QStringList{"getMHUBrightnessOnce()", "CSettingLib::getMHUBrightness()",
                              "CSettingLib::getMHUBrightness(), step = 3"}));
        // The query overwrites the 6 set by the user above with the preset 3.
        QCOMPARE(m_app.ctrl()->getMHUBrightness(), 3);
    }

    // The backlight query, also through getMHUBrightnessOnce, traces its entry,
    // the call and its exit with the display module.
    void backlightQueryTraced()
    {
        // setAnswer() hands back an error text. Comparing it with an empty string makes a mistyped
        // function name fail here and not later as a puzzling value.
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_LCD_backlight", 6), QString());
        // Everything logged before this point, such as start-up lines, is cut off by the index.
        const int before = m_app.log().lines().size();
        QSignalSpy changed(m_app.ctrl(), SIGNAL(mhuBrightnessChanged()));
        QMetaObject::invokeMethod(m_app.ctrl(), "getMHUBrightnessOnce");
        QCOMPARE(changed.count(), 1);
        QStringList lines;
        for (const hmilog::Line& l : m_app.log().lines().mid(before)) {
            // Other modules may log in between, so only debug lines of the display module 2002 are
            // kept. The level goes into the text because it is part of what is checked.
            if (l.kind == hmilog::Line::Debug && l.module == 2002) {
                lines << QStringLiteral("%1/%2 %3").arg(l.module).arg(l.level).arg(l.text);
            }
        }
        QCOMPARE(m_app.ctrl()->getMHUBrightness(), 6);
        // The second line is written before the service is asked and still shows the old step 3;
        // the third and fourth show the answer 6. Swapping the trace and the call would change the
        // 3.
        QCOMPARE(lines,
                 (QStringList{"2002/8 getMHUBrightnessOnce()", "2002/8 CSettingLib::getMHUBrightness()",
                              "2002/2 app_common_get_LCD_backlight(), step = 3",
                              "2002/4 app_common_get_LCD_backlight(), step = 6",
                              "2002/8 CSettingLib::getMHUBrightness(), step = 6"}));
    }

    // ---- Dimming notification: what reaches QML, in order, what is stored and
    //      what is written back to the service.
    void dimmingNotification_data()
    {
        // Each row gives a record and everything it may cause. The lists are compared whole, so an
        // extra signal or call fails a row just as a missing one does, and an empty list demands
        // silence.
        QTest::addColumn<QByteArray>("record");
        // This answer is separate from the light in the record, because the controller asks the
        // service for the status instead of taking it from the notification.
        QTest::addColumn<int>("serviceDayNight"); // what the dimming query answers
        QTest::addColumn<QStringList>("expectedSignals");
        // Maps a key of the settings file to the value expected after the notification, or to
        // kUnchanged.
        QTest::addColumn<QVariantMap>("storedKeys");
        QTest::addColumn<QList<QVariantList>>("writeBacks");
        QTest::addColumn<QList<QVariantList>>("backlight");

        Flags dayNightOnly;
        dayNightOnly.dayNight = 1;
        // With light 1 the status flag alone forwards night level 5 and cluster offset 9, which
        // are stored. The status change then re-reads level, cluster and HUD, so the first two
        // signals come twice and the backlight is pushed twice. No vehicle flag is set, so nothing
        // is written back.
        QTest::newRow("night falls: level and cluster, then the status")
            << dimming(7, 5, 7, 9, 7, 7, 1, dayNightOnly) << 1
            << QStringList{"brightnessChanged",    "iPCBrightnessChanged", "brightnessChanged",
                           "iPCBrightnessChanged", "hUDBrightnessChanged", "dayNightStatusChanged"}
            << QVariantMap{{"m_dimmingVehicleDarkon", 5}, {"m_nightipcbrightness", 9}}
            << QList<QVariantList>{} << QList<QVariantList>{ints({1, 5, 4}), ints({1, 5, 4})};

        Flags dayLevel;
        dayLevel.vOff = 1;
        // Level 9 is stored, written back in the day slot with 16 for night, and pushed to the
        // backlight with status 0 and the current step 4.
        QTest::newRow("day level with position light 3 counts as day")
            << dimming(9, 4, 7, 7, 7, 7, 3, dayLevel) << 0 << QStringList{"brightnessChanged"}
            << QVariantMap{{"m_dimmingVehicleDarkoff", 9}}
            << QList<QVariantList>{ints({9, 16, 15, 15, 15, 15})} << QList<QVariantList>{ints({0, 9, 4})};

        // The record carries level 9 and has the status flag set, yet light 3 selects neither half
        // here. The row before shows that the same light does count as day when the day level
        // itself is flagged.
        QTest::newRow("status change alone with light 3 forwards nothing")
            << dimming(9, 5, 7, 7, 7, 7, 3, dayNightOnly) << 0 << QStringList{}
            << QVariantMap{{"m_dimmingVehicleDarkoff", kUnchanged}, {"m_dimmingVehicleDarkon", kUnchanged}}
            << QList<QVariantList>{} << QList<QVariantList>{};

        Flags nightWithCluster;
        nightWithCluster.dayNight = 1;
        nightWithCluster.cOn = 1;
        // The cluster offset 8 is forwarded once for the status flag and once for its own flag,
        // and the re-read after the status change announces it a third time. That gives three
        // cluster signals against two for the level.
        QTest::newRow("status and night cluster: cluster forwarded twice")
            << dimming(7, 4, 7, 8, 7, 7, 1, nightWithCluster) << 1
            << QStringList{"brightnessChanged",    "iPCBrightnessChanged", "iPCBrightnessChanged",
                           "brightnessChanged",    "iPCBrightnessChanged", "hUDBrightnessChanged",
                           "dayNightStatusChanged"}
            << QVariantMap{{"m_nightipcbrightness", 8}} << QList<QVariantList>{}
            << QList<QVariantList>{ints({1, 4, 4}), ints({1, 4, 4})};

        // Level 20 takes three different paths: it is neither stored nor announced, the backlight
        // push still carries the raw 20, and the write-back replaces it with the day default 7.
        QTest::newRow("day level out of range: not stored, backlight pushed, default written back")
            << dimming(20, 4, 7, 7, 7, 7, 0, dayLevel) << 0 << QStringList{}
            << QVariantMap{{"m_dimmingVehicleDarkoff", kUnchanged}}
            << QList<QVariantList>{ints({7, 16, 15, 15, 15, 15})} << QList<QVariantList>{ints({0, 20, 4})};

        Flags nightLevel;
        nightLevel.vOn = 1;
        // The night counterpart of the row above: the raw -1 reaches the backlight, while the
        // night default 4 goes into the second slot.
        QTest::newRow("night level out of range is written back as 4")
            << dimming(7, -1, 7, 7, 7, 7, 1, nightLevel) << 1 << QStringList{}
            << QVariantMap{{"m_dimmingVehicleDarkon", kUnchanged}}
            << QList<QVariantList>{ints({16, 4, 15, 15, 15, 15})} << QList<QVariantList>{ints({1, -1, 4})};

        // The write-back follows the light and not the flag: the night level is flagged, but light
        // 0 sends the day level 6 in the day slot. The reported night level 9 goes nowhere.
        QTest::newRow("night level with day light selects nothing but is written back")
            << dimming(6, 9, 7, 7, 7, 7, 0, nightLevel) << 0 << QStringList{}
            << QVariantMap{{"m_dimmingVehicleDarkon", kUnchanged}, {"m_dimmingVehicleDarkoff", kUnchanged}}
            << QList<QVariantList>{ints({6, 16, 15, 15, 15, 15})} << QList<QVariantList>{};

        Flags huds;
        huds.hOff = 1;
        huds.hOn = 1;
        // The two offsets differ on purpose, 5 and 9, so the stored key shows which one was taken.
        // One signal is expected for two flags, and HUD offsets cause neither a write-back nor a
        // backlight push.
        QTest::newRow("HUD: day flag wins over night flag")
            << dimming(7, 4, 7, 7, 5, 9, 0, huds) << 0 << QStringList{"hUDBrightnessChanged"}
            << QVariantMap{{"m_dayhudbrightness", 5}, {"m_nighthudbrightness", kUnchanged}}
            << QList<QVariantList>{} << QList<QVariantList>{};

        Flags hudNight;
        hudNight.hOn = 1;
        // Offset 12 is dropped entirely. Unlike a vehicle level out of range, it is not answered
        // with a default.
        QTest::newRow("HUD offset out of range is dropped")
            << dimming(7, 4, 7, 7, 7, 12, 1, hudNight) << 1 << QStringList{}
            << QVariantMap{{"m_nighthudbrightness", kUnchanged}} << QList<QVariantList>{}
            << QList<QVariantList>{};

        Flags clusterDay;
        clusterDay.cOff = 1;
        // Together with the next row this pins the lower limit: 3 is stored and announced, 2 is
        // ignored.
        QTest::newRow("cluster offset at the range ends")
            << dimming(7, 4, 3, 7, 7, 7, 0, clusterDay) << 0 << QStringList{"iPCBrightnessChanged"}
            << QVariantMap{{"m_dayipcbrightness", 3}} << QList<QVariantList>{} << QList<QVariantList>{};

        QTest::newRow("cluster offset 2 is dropped")
            << dimming(7, 4, 2, 7, 7, 7, 0, clusterDay) << 0 << QStringList{}
            << QVariantMap{{"m_dayipcbrightness", kUnchanged}} << QList<QVariantList>{}
            << QList<QVariantList>{};
    }

    void dimmingNotification()
    {
        QFETCH(QByteArray, record);
        QFETCH(int, serviceDayNight);
        QFETCH(QStringList, expectedSignals);
        QFETCH(QVariantMap, storedKeys);
        QFETCH(QList<QVariantList>, writeBacks);
        QFETCH(QList<QVariantList>, backlight);

        // Rows share one controller and one file: "unchanged" is checked against
        // what the file held before.
        QVariantMap before;
        // The snapshot has to be taken before the injection, otherwise a key that was wrongly
        // overwritten would be compared with itself.
        for (auto it = storedKeys.constBegin(); it != storedKeys.constEnd(); ++it) {
            before.insert(it.key(), storedSetupInt(it.key().toLatin1().constData()));
        }
        // The service holds the levels it reports.
        const auto* reported = reinterpret_cast<const app_comm_dimming_mhu_callback_t*>(record.constData());
        // Without this the reported level would differ from the one the service holds, and the
        // controller would treat it as stale and skip the write-back the rows expect.
        answerDayNight(serviceDayNight, reported->dimming_vehicle_ipc_darkoff,
                       reported->dimming_vehicle_ipc_darkon);
        m_app.inject(APP_COMM_EVT_DIMMING, {record});

        QCOMPARE(m_app.signalNames(), expectedSignals);
        for (auto it = storedKeys.constBegin(); it != storedKeys.constEnd(); ++it) {
            // A key marked kUnchanged is compared with the snapshot, any other with the row's own
            // value.
            const int expected =
                it.value().toInt() == kUnchanged ? before.value(it.key()).toInt() : it.value().toInt();
            QCOMPARE(storedSetupInt(it.key().toLatin1().constData()), expected);
        }
        // commonCalls() hands out the calls recorded since it was last asked, so it is fetched
        // once here and filtered twice. A second fetch would come back empty.
        const QList<simsvc::Call> calls = m_app.commonCalls();
        QCOMPARE(dimmingSets(calls), writeBacks);
        QCOMPARE(backlightSets(calls), backlight);
        // The bridge keeps a copy of the last notification.
        const hmi_set_brightness_t copy = m_app.lib()->lastDimming();
        const auto* sent = reinterpret_cast<const app_comm_dimming_mhu_callback_t*>(record.constData());
        QCOMPARE(copy.dimming_vehicle_ipc_darkon, sent->dimming_vehicle_ipc_darkon);
        QCOMPARE(copy.stat_positionlight, sent->stat_positionlight);
        QCOMPARE(copy.dayNightStatusChange, int(sent->dayNightStatusChange));
    }

    // ---- Pending window of a user change of the vehicle level.
    void userChangeEchoIsNotWrittenBack()
    {
        // By night the user's change belongs in the second slot, which the expected call below
        // shows.
        answerDayNight(1);
        m_app.ctrl()->setProperty("iBrightness", 9);
        QList<simsvc::Call> calls = m_app.commonCalls();
        QCOMPARE(dimmingSets(calls), QList<QVariantList>{ints({16, 9, 15, 15, 15, 15})});
        // One write is outstanding and the window timer runs. Both are needed for the next report
        // of this level to be recognised as the echo.
        QCOMPARE(m_app.lib()->brightnessPending(), 1);
        QVERIFY(m_app.lib()->brightnessWindowRunning());
        // Nothing is stored before the service echoes it.
        QCOMPARE(storedSetupInt("m_dimmingVehicleDarkon"), 4);
        QCOMPARE(m_app.ctrl()->property("iBrightness").toInt(), 4);

        Flags night;
        night.vOn = 1;
        // The echo carries the level just sent, 9, with the night flag set. It is stored like any
        // report, but must not cause another write.
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(7, 9, 7, 7, 7, 7, 1, night)});
        calls = m_app.commonCalls();
        QCOMPARE(dimmingSets(calls), QList<QVariantList>{});
        QCOMPARE(m_app.lib()->brightnessPending(), 0);
        // The pending mark is already gone when the injection returns, but the timer is polled
        // because it may stop a little later.
        QTRY_VERIFY(!m_app.lib()->brightnessWindowRunning());
        QCOMPARE(storedSetupInt("m_dimmingVehicleDarkon"), 9);
        QCOMPARE(m_app.ctrl()->property("iBrightness").toInt(), 9);

        // The window is closed: a change made elsewhere is written back once.
        answerDayNight(1, 7, 11);
        // The service has to hold 11 as well, otherwise the report would count as stale and the
        // missing write-back would prove nothing about the window.
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(7, 11, 7, 7, 7, 7, 1, night)});
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({16, 11, 15, 15, 15, 15})});
    }

    void windowClosesWithoutEcho()
    {
        // No echo is injected in this test until the window has run out, so only the timer can
        // clear the pending mark.
        answerDayNight(0);
        m_app.ctrl()->setBrightness(3);
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({3, 16, 15, 15, 15, 15})});
        QCOMPARE(m_app.lib()->brightnessSent(), 3);
        // A second write restarts the window.
        m_app.ctrl()->setBrightness(5);
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({5, 16, 15, 15, 15, 15})});
        QVERIFY(m_app.lib()->brightnessWindowRunning());
        // The mark is still 1 after two writes: it says that a change is pending and does not
        // count them.
        QCOMPARE(m_app.lib()->brightnessPending(), 1);
        // The 5000 ms are an upper limit for the wait, not the length of the window.
        QTRY_COMPARE_WITH_TIMEOUT(m_app.lib()->brightnessPending(), 0, 5000);
        QVERIFY(!m_app.lib()->brightnessWindowRunning());
        // The value in the trace is the mark as found when the timer fired, before it was cleared.
        // The blank at the end belongs to the text.
        QVERIFY(m_app.log().traces(2002).contains("CSettingLib::brightnessSlot(), m_brightness = 1 "));

        // A late report is now a change made elsewhere.
        answerDayNight(0, 5);
        Flags day;
        day.vOff = 1;
        // The level 5 is the very one sent last, but after the window has closed an equal value no
        // longer counts as an echo and is written back.
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(5, 4, 7, 7, 7, 7, 0, day)});
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({5, 16, 15, 15, 15, 15})});
    }

    void noWriteBackDuringFactoryReset()
    {
        // setProperty() returns true only for a declared property, so a mistyped name fails here
        // instead of quietly creating a dynamic one.
        QVERIFY(m_app.ctrl()->setProperty("iVehicleResetFlag", 1));
        Flags day;
        day.vOff = 1;
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(5, 4, 7, 7, 7, 7, 0, day)});
        // The reset flag suppresses the write-back only. The reported level is still stored, as
        // the next check shows.
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{});
        QCOMPARE(storedSetupInt("m_dimmingVehicleDarkoff"), 5);
    }

    // The simulated service in automatic mode echoes the user's change; the
    // echo is stored and not written back, and nothing loops.
    void userChangeWithAutomaticService()
    {
        answerDayNight(0);
        simsvc::setAutoMode(Service::Common, true);
        QSignalSpy brightness(m_app.ctrl(), SIGNAL(brightnessChanged()));
        m_app.ctrl()->setBrightness(12);
        QTRY_COMPARE(brightness.count(), 1);
        // Waiting for the first signal is not enough to rule out a loop: this gives further echoes
        // time to arrive before the calls are counted.
        testhost::settle();
        QCOMPARE(storedSetupInt("m_dimmingVehicleDarkoff"), 12);
        QCOMPARE(m_app.ctrl()->getBrightness(), 12);
        // Exactly one write, the user's own. A second entry would mean that the echo had been
        // written back.
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({12, 16, 15, 15, 15, 15})});
        QTRY_VERIFY(!m_app.lib()->brightnessWindowRunning());
        QCOMPARE(m_app.lib()->brightnessPending(), 0);
    }

    // A level changed elsewhere is written back once; the service already
    // holds it, so nothing changes and nothing more is reported.
    void writeBackSettlesWithAutomaticService()
    {
        // The service must hold 9 before automatic mode is switched on, so that the write-back of
        // 9 changes nothing there and is not reported again.
        answerDayNight(1, 7, 9);
        simsvc::setAutoMode(Service::Common, true);
        Flags night;
        night.vOn = 1;
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(7, 9, 7, 7, 7, 7, 1, night)});
        // A longer wait than usual, so that an endless exchange would show up as more than one
        // write.
        testhost::settle(6);
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{ints({16, 9, 15, 15, 15, 15})});
        QCOMPARE(storedSetupInt("m_dimmingVehicleDarkon"), 9);
    }

    // Two quick changes made elsewhere: when the first report is handled the
    // service already holds the second level. Writing the first back would
    // undo the newer level, and with a service that reports every change the
    // two would chase each other for good. Only the level the service holds
    // is written back, and everything comes to rest on it.
    void staleVehicleLevelIsNotWrittenBack_data()
    {
        QTest::addColumn<int>("light");
        // The levels are reported in this order, and the last one is what the service holds from
        // the start. In the third row it also comes first, so two reports match it.
        QTest::addColumn<QList<int>>("levels");
        QTest::newRow("day, two") << 0 << QList<int>{3, 9};
        QTest::newRow("night, three") << 1 << QList<int>{2, 12, 6};
        QTest::newRow("day, back to the first") << 0 << QList<int>{5, 10, 5};
    }

    void staleVehicleLevelIsNotWrittenBack()
    {
        QFETCH(int, light);
        QFETCH(QList<int>, levels);
        const int last = levels.last();
        // The half not under test gets its usual level, 7 by day or 4 by night. For the row 2, 12,
        // 6 the service answers day 7 and night 6.
        answerDayNight(light, light ? 7 : last, light ? last : 4);
        simsvc::setAutoMode(Service::Common, true);
        Flags changed;
        changed.vOff = light ? 0 : 1;
        changed.vOn = light ? 1 : 0;
        // The vehicle side has moved on to the last level while its reports
        // are still queued on the service thread.
        for (int level : levels) {
            const QVariantList args{
                dimming(light ? 7 : level, light ? level : 4, 7, 7, 7, 7, light, changed)};
            QCOMPARE(simsvc::injectBurst(Service::Common, QString::number(APP_COMM_EVT_DIMMING), args, 1),
                     QString());
        }
        // The number of rounds is limited so that two sides chasing each other end in the failure
        // message below and not in a hanging test.
        for (int round = 0; round < 100 && !simsvc::idle(); ++round)
            testhost::settle(1);
        // One more pass after the service is idle lets the controller handle what was delivered
        // last.
        testhost::settle();
        QVERIFY2(simsvc::idle(), "the service did not come to rest");

        // Each report of the level the service holds is written back once;
        // the service already holds it, so none of them is reported again.
        QList<QVariantList> expected;
        // For 3, 9 this gives one write of 9. For 5, 10, 5 it gives two writes of 5, one for each
        // matching report, and none for 10.
        for (int level : levels) {
            if (level == last)
                expected.append(light ? ints({16, last, 15, 15, 15, 15}) : ints({last, 16, 15, 15, 15, 15}));
        }
        QCOMPARE(dimmingSets(m_app.commonCalls()), expected);
        QCOMPARE(storedSetupInt(light ? "m_dimmingVehicleDarkon" : "m_dimmingVehicleDarkoff"), last);
        QCOMPARE(m_app.lib()->getBrightness(light), last);
        // Each row has at least one level that differs from the last, so at least one report must
        // have been recognised as stale. This shows that the skipped writes were skipped for that
        // reason.
        QVERIFY(m_app.log().traces(2002).filter("stale level = ").size() >= 1);
    }

    // ---- Day/night is asked from the service at every read.
    void dayNightFromService_data()
    {
        // Only the answer 1 means night. The other rows make sure that an unexpected or negative
        // answer falls back to day and is not passed on.
        QTest::addColumn<int>("answered");
        QTest::addColumn<int>("status");
        QTest::newRow("day") << 0 << 0;
        QTest::newRow("night") << 1 << 1;
        QTest::newRow("2 reads as day") << 2 << 0;
        QTest::newRow("-1 reads as day") << -1 << 0;
    }

    void dayNightFromService()
    {
        QFETCH(int, answered);
        QFETCH(int, status);
        // The service gets 6 and 3, while the controller still has 7 and 4. The difference lets
        // the checks below tell which side a value came from.
        answerDayNight(answered, 6, 3);
        QCOMPARE(m_app.ctrl()->property("iDayNightStatus").toInt(), status);
        // The controller's members, chosen by the status.
        QCOMPARE(m_app.ctrl()->property("iBrightness").toInt(), status ? 4 : 7);
        // The library asks the service for the level, so it returns 3 or 6, whereas the property
        // above keeps to the controller's own 4 or 7.
        QCOMPARE(m_app.lib()->getBrightness(status), status ? 3 : 6);
    }

    void dayNightStateReReadsEverything()
    {
        answerDayNight(1);
        // Level 20 and cluster offset 1 are out of range, so the direct forwarding stays silent
        // and the signals left over are those of the re-read after the status change.
        m_app.inject(APP_COMM_EVT_DIMMING, {[] {
                         Flags f;
                         f.dayNight = 1;
                         return dimming(20, 20, 1, 1, 7, 7, 1, f);
                     }()});
        QCOMPARE(m_app.signalNames(), (QStringList{"brightnessChanged", "iPCBrightnessChanged",
                                                   "hUDBrightnessChanged", "dayNightStatusChanged"}));
    }

    // ---- Cluster and HUD offsets are stored at once, for the current half of the day.
    void offsetSetters_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("dayNight");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("sent");
        QTest::addColumn<QString>("notify");
        // Each row names a different slot of the six, so a mix-up of HUD and cluster or of day and
        // night shows in the sent list as well as in the stored key.
        QTest::newRow("cluster by night") << "iIPCBrightness" << 1 << "m_nightipcbrightness"
                                          << ints({16, 16, 15, 15, 15, 9}) << "iPCBrightnessChanged";
        QTest::newRow("cluster by day") << "iIPCBrightness" << 0 << "m_dayipcbrightness"
                                        << ints({16, 16, 15, 15, 9, 15}) << "iPCBrightnessChanged";
        QTest::newRow("HUD by night") << "iHUDBrightness" << 1 << "m_nighthudbrightness"
                                      << ints({16, 16, 15, 9, 15, 15}) << "hUDBrightnessChanged";
        QTest::newRow("HUD by day") << "iHUDBrightness" << 0 << "m_dayhudbrightness"
                                    << ints({16, 16, 9, 15, 15, 15}) << "hUDBrightnessChanged";
    }

    void offsetSetters()
    {
        QFETCH(QString, property);
        QFETCH(int, dayNight);
        QFETCH(QString, key);
        QFETCH(QVariantList, sent);
        QFETCH(QString, notify);
        // The status must be set before the property is written, because it decides which key and
        // which slot receive the 9.
        answerDayNight(dayNight);
        QVERIFY(m_app.ctrl()->setProperty(property.toLatin1().constData(), 9));
        QCOMPARE(storedSetupInt(key.toLatin1().constData()), 9);
        QCOMPARE(m_app.ctrl()->property(property.toLatin1().constData()).toInt(), 9);
        QCOMPARE(dimmingSets(m_app.commonCalls()), QList<QVariantList>{sent});
        QCOMPARE(m_app.signalNames(), QStringList{notify});
    }

    void defaultSetters()
    {
        // The 99 shows that the first argument is not used: the second one picks the half of the
        // day, and the fixed default for it, 4 by night or 7 by day, is sent.
        m_app.ctrl()->setDefaultBrightness(99, 1);
        m_app.ctrl()->setDefaultBrightness(99, 0);
        // Status 2 ends up in the night slot here, although a service answer of 2 reads as day.
        m_app.ctrl()->setDefaultIPCBrightness(99, 2);
        m_app.ctrl()->setDefaultHUDBrightness(99, 0);
        QCOMPARE(dimmingSets(m_app.commonCalls()),
                 (QList<QVariantList>{ints({16, 4, 15, 15, 15, 15}), ints({7, 16, 15, 15, 15, 15}),
                                      ints({16, 16, 15, 15, 15, 7}), ints({16, 16, 7, 15, 15, 15})}));
        // The default setters send without announcing anything to QML.
        QCOMPARE(m_app.signalNames(), QStringList{});
        QCOMPARE(storedSetupInt("m_nightipcbrightness"), 7);
    }

    // ---- Head-unit backlight step.
    void backlightReportAfterEchoIsSwallowedOnce()
    {
        Flags day;
        day.vOff = 1;
        // A report of the vehicle level makes the controller push the backlight and raise
        // iBriDefaultFlag, which marks the next backlight report as the answer to that push.
        m_app.inject(APP_COMM_EVT_DIMMING, {dimming(6, 4, 7, 7, 7, 7, 0, day)});
        QCOMPARE(m_app.ctrl()->property("iBriDefaultFlag").toInt(), 1);
        // Drops the brightness signal of the first report so that the following checks see the
        // backlight reports alone.
        m_app.clearSignals();

        // Step 6 is discarded because the flag is up: the member keeps 4 and no signal is sent.
        // Handling it also lowers the flag, which is why the next report gets through.
        m_app.inject(APP_COMM_EVT_MHU_SET, {6});
        QCOMPARE(m_app.signalNames(), QStringList{});
        QCOMPARE(m_app.ctrl()->property("iMHUBrightness").toInt(), 4);
        QCOMPARE(m_app.ctrl()->property("iBriDefaultFlag").toInt(), 0);

        m_app.inject(APP_COMM_EVT_MHU_SET, {2});
        QCOMPARE(m_app.signalNames(), QStringList{"mhuBrightnessChanged"});
        QCOMPARE(m_app.ctrl()->property("iMHUBrightness").toInt(), 2);
        // Reports are not persisted.
        QCOMPARE(storedSetupInt("m_mhubrightness"), 4);
    }

    void backlightGetReport()
    {
        answerDayNight(1);
        // Unlike a set report, a get report is also pushed back to the service, with the status
        // and level in force: night, level 4, step 6.
        m_app.inject(APP_COMM_EVT_MHU_GET, {6});
        QCOMPARE(m_app.ctrl()->property("iMHUBrightness").toInt(), 6);
        QCOMPARE(backlightSets(m_app.commonCalls()), QList<QVariantList>{ints({1, 4, 6})});
        QCOMPARE(m_app.signalNames(), QStringList{"mhuBrightnessChanged"});
    }

    void setMHUBrightnessStoresAndSendsCurrentStatus()
    {
        answerDayNight(1);
        // The first argument says day, but the call sent below says night: the status comes from
        // the service and the caller's value is not used. The level 5 is passed on as given.
        QMetaObject::invokeMethod(m_app.ctrl(), "setMHUBrightness", Q_ARG(int, 0), Q_ARG(int, 5),
                                  Q_ARG(int, 7));
        QCOMPARE(storedSetupInt("m_mhubrightness"), 7);
        QCOMPARE(m_app.ctrl()->property("iMHUBrightness").toInt(), 7);
        QCOMPARE(backlightSets(m_app.commonCalls()), QList<QVariantList>{ints({1, 5, 7})});
        QCOMPARE(m_app.signalNames(), QStringList{"mhuBrightnessChanged"});
    }

    void voiceBrighterDarker_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("info");
        QTest::addColumn<int>("target");
        QTest::newRow("brighter 0") << 0 << 1 << 4;
        // A voice command moves the step by 4 and keeps the target within 0 to 8: 3 gives 7, 4
        // gives exactly 8, and 8 stays at 8.
        QTest::newRow("brighter 3") << 3 << 1 << 7;
        QTest::newRow("brighter 4") << 4 << 1 << 8;
        QTest::newRow("brighter 8") << 8 << 1 << 8;
        QTest::newRow("darker 8") << 8 << 0 << 4;
        QTest::newRow("darker 5") << 5 << 0 << 1;
        QTest::newRow("darker 4") << 4 << 0 << 0;
        QTest::newRow("darker 0") << 0 << 0 << 0;
        // Adding 4 to the largest int, or taking 4 from the smallest, would overflow, so the
        // limits have to be applied without computing that sum first.
        QTest::newRow("brighter int max") << std::numeric_limits<int>::max() << 1 << 8;
        QTest::newRow("darker int min") << std::numeric_limits<int>::min() << 0 << 0;
    }

    void voiceBrighterDarker()
    {
        QFETCH(int, step);
        QFETCH(int, info);
        QFETCH(int, target);
        // The starting step is set through a report, which takes the value as it is, even at the
        // ends of the int range.
        m_app.inject(APP_COMM_EVT_MHU_SET, {step});
        // Clears away what the report caused, so that the single backlight call found below is the
        // voice command's.
        m_app.drain();
        QMetaObject::invokeMethod(m_app.ctrl(), "setVrMHUBrightness", Q_ARG(int, info));
        QCOMPARE(backlightSets(m_app.commonCalls()), QList<QVariantList>{ints({0, 7, target})});
        // The member waits for the service's report.
        QCOMPARE(m_app.ctrl()->getMHUBrightness(), step);
        // The one signal belongs to the report that set the starting step. The voice command
        // itself announces nothing.
        QCOMPARE(m_app.signalNames(), QStringList{"mhuBrightnessChanged"});
    }

    void backlightRequestWithAutomaticService()
    {
        simsvc::setAutoMode(Service::Common, true);
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_LCD_backlight", 5), QString());
        QSignalSpy changed(m_app.ctrl(), SIGNAL(mhuBrightnessChanged()));
        QMetaObject::invokeMethod(m_app.ctrl(), "setCarMHUBrightness");
        // Kind 32 with the service's step, then the step pushed back and confirmed with kind 31.
        QTRY_COMPARE(changed.count(), 2);
        // Leaves time for a third report, which would come if the confirmation were pushed back
        // again.
        testhost::settle();
        QCOMPARE(m_app.ctrl()->getMHUBrightness(), 5);
        const QStringList names = testhost::names(m_app.commonCalls());
        QCOMPARE(names.count("app_common_set_car_backlight_getting"), 1);
        // Only the answer to the request is pushed back; the confirmation is not, and that ends
        // the exchange.
        QCOMPARE(names.count("app_common_set_car_backlight_setting"), 1);
    }

    // ---- Head-up display angle.
    void hudAngleReport_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<bool>("accepted");
        // The accepted range is closed, 0 to 20: 20 is announced, 21 and 255 are dropped without a
        // signal.
        QTest::newRow("0") << 0 << true;
        QTest::newRow("20") << 20 << true;
        QTest::newRow("21") << 21 << false;
        QTest::newRow("255") << 255 << false;
    }

    void hudAngleReport()
    {
        QFETCH(int, angle);
        QFETCH(bool, accepted);
        m_app.inject(APP_COMM_EVT_HUD_ANGLE, {angle});
        QCOMPARE(m_app.signalNames(), accepted ? QStringList{"hUDangleChanged"} : QStringList{});
    }

    void hudAngleReadAndSet()
    {
        QCOMPARE(m_app.ctrl()->property("iHUDangle").toInt(), 10);
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_rcv_stat_hud_level", 14), QString());
        // The second read returns 14 without any notification in between, so the property asks the
        // service every time and keeps no old value.
        QCOMPARE(m_app.ctrl()->property("iHUDangle").toInt(), 14);
        m_app.commonCalls();

        simsvc::setAutoMode(Service::Common, true);
        QSignalSpy changed(m_app.ctrl(), SIGNAL(hUDangleChanged()));
        // 260 does not fit into eight bits and is sent as 260 - 256 = 4. The two other arguments
        // are passed on unchanged.
        QMetaObject::invokeMethod(m_app.ctrl(), "setHUDangle", Q_ARG(int, 260), Q_ARG(int, 1), Q_ARG(int, 0));
        // value(0) gives an empty list if the call was never made, so the comparison fails cleanly
        // instead of reading past the end.
        QCOMPARE(argsAsInts(callsOf(m_app.commonCalls(), "app_common_hud_angle_setting").value(0)),
                 ints({4, 1, 0}));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(m_app.ctrl()->property("iHUDangle").toInt(), 4);
    }

    // ---- Position light of the simulated vehicle.
    void positionLightSwitch()
    {
        simsvc::setAutoMode(Service::Common, true);
        QSignalSpy status(m_app.ctrl(), SIGNAL(dayNightStatusChanged()));
        simsvc::setPositionLight(1);
        // The switch is reported asynchronously, hence the polling before status and level are
        // read.
        QTRY_COMPARE(status.count(), 1);
        testhost::settle();
        QCOMPARE(simsvc::positionLight(), 1);
        QCOMPARE(m_app.ctrl()->property("iDayNightStatus").toInt(), 1);
        // With the status now night, the same property returns the night level 4 in place of the
        // day level.
        QCOMPARE(m_app.ctrl()->property("iBrightness").toInt(), 4);
        // Switching to the same state says nothing.
        simsvc::setPositionLight(1);
        testhost::settle();
        QCOMPARE(status.count(), 1);
    }

    // ---- Background verification loop.
    void backgroundLoopEndsWhenStored()
    {
        m_app.ctrl()->setProperty("iBackground", 3);
        QCOMPARE(storedSetupInt("m_background"), 3);
        writeSetupInt("m_background", 5); // changed behind the controller's back
        // Drops the signal of the property write above, so the one expected below can only come
        // from the rewrite.
        m_app.clearSignals();

        // Writes the controller's own value 3 over the 5 in the file, announces it and starts the
        // timer that checks the result.
        m_app.ctrl()->setBackgroundForMirrorlink();
        QCOMPARE(storedSetupInt("m_background"), 3);
        QCOMPARE(m_app.signalNames(), QStringList{"backgroundChanged"});
        // The first tick, with the counter at 0, already finds the stored value equal and stops
        // the timer.
        QTRY_VERIFY(m_app.log().traces(2005).contains("getBackgroundSlot(), getBackgroundTimes = 0 "));
        testhost::settle();
        QVERIFY(!backgroundTimerActive());
        // Still a single signal: a tick that finds a match does not write again.
        QCOMPARE(m_app.signalNames(), QStringList{"backgroundChanged"});
    }

    void backgroundLoopGivesUp()
    {
        m_app.ctrl()->setProperty("iBackground", 3);
        // A file that cannot be written: the stored value never matches.
        QTemporaryDir broken;
        QVERIFY(broken.isValid());
        // A plain file stands where the path below needs a directory, so "file/conf" can be
        // neither created nor written, whatever rights the user running the test has.
        QFile blocker(broken.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The directory is a static setting that applies to every later read and write of the
        // configuration, so it is put back at the end of the test.
        CHmiBackUp::setConfigDirectory(broken.filePath("file/conf"));

        QSignalSpy changed(m_app.ctrl(), SIGNAL(backgroundChanged()));
        m_app.ctrl()->setBackgroundForMirrorlink();
        // The ticks with the counter at 0 to 5 each write again; the one at 6 gives up. The
        // generous limit covers all seven.
        QTRY_COMPARE_WITH_TIMEOUT(m_app.log().traces(2005).filter("getBackgroundTimes = 6").size(), 1, 10000);
        QTRY_VERIFY(!backgroundTimerActive());
        // Written once by the call and six more times by the timer.
        QCOMPARE(changed.count(), 7);

        // The counter stays above 5: the next mismatch stops at its first tick.
        changed.clear();
        m_app.ctrl()->setBackgroundForMirrorlink();
        // The log still holds the line from the first run, so the second one brings the count to
        // 2.
        QTRY_COMPARE(m_app.log().traces(2005).filter("getBackgroundTimes = 6").size(), 2);
        QTRY_VERIFY(!backgroundTimerActive());
        // The call writes once, and its only tick stops without another write.
        QCOMPARE(changed.count(), 1);
        CHmiBackUp::setConfigDirectory(m_dir.path());
    }

    void backPropertiesStoreAndNotify()
    {
        m_app.ctrl()->setProperty("bDisplayBackVisible", true);
        m_app.ctrl()->setProperty("iBriDefaultFlag", 3);
        QCOMPARE(m_app.ctrl()->property("bDisplayBackVisible").toBool(), true);
        QCOMPARE(m_app.ctrl()->property("iBriDefaultFlag").toInt(), 3);
        // The signals are compared in the order in which the properties were set.
        QCOMPARE(m_app.signalNames(), (QStringList{"displayBackChanged", "briDefaultFlagChanged"}));
    }

    void aboxBrightnessReport()
    {
        const int before = m_app.log().errors().size();
        m_app.inject(APP_COMM_EVT_ABOX_BRIGHTNESS, {1});
        QCOMPARE(m_app.log().errors().size(), before);
        m_app.inject(APP_COMM_EVT_ABOX_BRIGHTNESS, {7});
        // Status 1 is accepted in silence, while 7 is logged as an error. Neither reaches QML, as
        // the last check shows.
        QCOMPARE(m_app.log().errors().mid(before),
                 QStringList{"CSettingLib::notifyAppCommonAboxBrightnessCallBack(), brightness_sts = 7"});
        QCOMPARE(m_app.signalNames(), QStringList{});
    }

private:
    // Looks for any running timer that is a direct child of the controller, without telling them
    // apart. A second timer with the same parent would make the background tests wait for that one
    // too.
    bool backgroundTimerActive() const
    {
        for (QTimer* t : m_app.ctrl()->findChildren<QTimer*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (t->isActive()) {
                return true;
            }
        }
        return false;
    }

    // Declared before m_app so that it is destroyed after it: the settings directory must exist
    // for as long as the application may still write to it.
    QTemporaryDir m_dir;
    Started m_app;
};

// Supplies main() with the application object. The moc file is included below because a Q_OBJECT
// class defined in a .cpp file needs its generated code in the same translation unit.
QTEST_MAIN(DisplayTest)
#include "tst_display.moc"
