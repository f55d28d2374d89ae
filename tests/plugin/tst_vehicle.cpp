// Vehicle pages against the simulated common service: live body and comfort
// options, locks, seat memory, wireless charging, the vehicle mode
// dispatcher, driver assistance and remote-control permissions.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>
#include <functional>

#include "PluginHost.h"
#include "SignalRecorder.h"
#include "services/app_common.h"

using simsvc::Service;
using testhost::names;

namespace {

// Copies the raw object representation of a record, padding included, into a buffer of its own.
// The result stays valid after a temporary argument is gone, so calls such as
// bytes(lockSetting(...)) work. T must be trivially copyable, because the tests turn the bytes
// back into a struct with memcpy.
template <class T> QByteArray bytes(const T& record)
{
    return QByteArray(reinterpret_cast<const char*>(&record), int(sizeof(T)));
}

// Takes the five lock values in the order door, feedback, auto unlock, auto relock, speed lock.
// The tests depend on that order: lockSetting(0, 2, 1, 0, 0) means feedback 2 and auto unlock 1,
// with everything else 0.
app_comm_lock_setting_t lockSetting(int door, int feedback, int unlock, int relock, int speed)
{
    app_comm_lock_setting_t s{};
    s.lock_unlock_sts = door;
    s.lock_unlock_feedback_sts = feedback;
    s.auto_unlock_sts = unlock;
    s.auto_relock_sts = relock;
    s.speed_lock_sts = speed;
    return s;
}

// Arguments come in pairs, each value followed by its change flag, for EBA, the FCW switch and the
// FCW level. For example, ebaFcw(4, 1, 0, 0, 0, 0) reports EBA status 4 and marks nothing else as
// changed.
app_comm_eba_fcw_chg_sts_callback_t ebaFcw(int eba, int ebaFlag, int fcw, int fcwFlag, int level,
                                           int levelFlag)
{
    app_comm_eba_fcw_chg_sts_callback_t r;
    // Clears the padding along with the fields, since bytes() later copies the whole struct and
    // the payload would otherwise carry indeterminate bytes.
    memset(&r, 0, sizeof(r));
    r.eba_sts = eba;
    r.eba_chg_flag = uint8_t(ebaFlag);
    r.fcw_sts = fcw;
    r.fcw_chg_flag = uint8_t(fcwFlag);
    r.fcw_adjust_sts = level;
    r.fcw_adjust_chg_flag = uint8_t(levelFlag);
    return r;
}

// The recorded signals without the start-up ones.
QStringList pageSignals(const QStringList& all)
{
    // Order and repeats are kept, so a comparison with the result checks which signals came, in
    // what sequence and how often.
    QStringList out;
    for (const QString& s : all) {
        if (s != QLatin1String("setRegisteCallbackFinish") && s != QLatin1String("mhuBrightnessChanged")) {
            out << s;
        }
    }
    return out;
}

// Listed in the order the controller emits them. The remote tests compare the whole list for
// equality, so a change in emission order has to be made here as well.
const QStringList kRemoteSignals{"faultChanged",        "vehicleChanged",          "remoteLightChanged",
                                 "remoteHornChanged",   "remoteEnginesChanged",    "remoteAirChanged",
                                 "remoteSeatChanged",   "remoteEnginelockChanged", "remoteDoorChanged",
                                 "remoteWindowChanged", "remoteSunRoofChanged"};

} // namespace

// Runs its function while the signal it is connected to is delivered, so a
// test can see the controller's state at that moment.
class DeliveryProbe : public QObject
{
    Q_OBJECT
public:
    // Takes the callback by value and moves it into the member, so the probe owns it. Whatever the
    // callback captures by pointer or reference must outlive the probe.
    explicit DeliveryProbe(std::function<void()> onSignal) : m_onSignal(std::move(onSignal)) {}
public slots:
    void fire() { m_onSignal(); }

private:
    std::function<void()> m_onSignal;
};

// Every test first prepares the simulated service where it needs to, then calls start(), which
// creates the controller and discards the start-up traffic. After that it drives the controller
// through properties and invokable methods, or injects notifications, and compares the calls sent,
// the signals recorded, the log and the settings file.
class VehicleTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this before every test function and data row. It only loads the plug-in; the
    // controller is created later by start(), which leaves a test room to change the service's
    // answers before the constructor uses them.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_plugin.load(m_dir.path()));
    }

    // ---- Registration and connections -------------------------------------

    // The vehicle and sound callbacks are registered in table order and every
    // connection of these pages is made.
    void registrationAndConnections()
    {
        // start() moves the calls made during construction into m_startCalls, which is where the
        // registrations are found.
        start();
        QList<int> ids;
        for (const simsvc::Call& c : m_startCalls) {
            if (c.fn == QLatin1String("app_common_register_callback")) {
                ids << c.args.at(0).toInt();
            }
        }
        // Event ids in the expected registration order. Ids outside this list are skipped below,
        // so registrations of other pages may stand in between, but a missing, repeated or
        // reordered id from this list makes the comparison fail.
        const QList<int> ours{13, 11, 10, 14, 24, 17, 18, 38, 42, 39, 68, 22, 23, 26, 41, 43, 44, 40};
        QList<int> seen;
        for (int id : ids) {
            if (ours.contains(id)) {
                seen << id;
            }
        }
        QCOMPARE(seen, ours);
        // A connection that failed is logged with its row number and the result 0. The test looks
        // for the absence of that line for each row listed here; the row number serves as the
        // failure message.
        for (int row : {2,  3,  4,  5,  6,  7,  8,  15, 16, 27, 29, 30, 31, 32,
                        35, 40, 41, 52, 53, 54, 55, 56, 57, 58, 59, 60, 76, 77}) {
            QVERIFY2(!m_log.errors().contains(
                         QStringLiteral("CSettingCtrl::CSettingCtrl(), connection %1 = 0").arg(row)),
                     qPrintable(QString::number(row)));
        }
    }

    // ---- Live options ---------------------------------------------------------

    // Without the service every read is the row's preset and every write is
    // logged and lost.
    void presetsWithoutService()
    {
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr)),
                 QString());
        start();
        // The presets are not uniformly 0: the welcome light reads 2 and easy entry reads 1, for
        // instance. A read that returned a plain zero instead of its row's preset would fail on
        // those entries.
        const QList<QPair<const char*, int>> presets{{"iWelcomeLight", 2},
                                                     {"iFollowMeHomeT", 2},
                                                     {"iEasyentry", 1},
                                                     {"iMirrorAutoFold", 1},
                                                     {"iDaytimeRunning", 1},
                                                     {"iETG", 1},
                                                     {"iAmbient", 1},
                                                     {"iMemorymode", 0},
                                                     {"iDoor", 0},
                                                     {"iHorn", 0},
                                                     {"iAutoUnlock", 0},
                                                     {"iAutoRelock", 0},
                                                     {"iSpeedAutoLock", 0},
                                                     {"iWirelessChargSwitch", 0},
                                                     {"dspeed", 0},
                                                     {"iBsd", 1},
                                                     {"iEba", 0},
                                                     {"iAccon", 0},
                                                     {"iBeltup", 0},
                                                     {"iRemoteLockSwitch", 0}};
        for (const auto& p : presets) {
            // The property name is passed as the message, because one loop checks all rows and the
            // line number alone would not tell which one failed.
            QVERIFY2(m_ctrl->property(p.first).toInt() == p.second, p.first);
        }
        QVERIFY(m_log.errors().contains("getWelcomeLight(), m_AppCommon = 0"));

        // A lock write: four queries and the set, each logged; nothing sent.
        const int before = m_log.errors().size();
        // The reads above have already logged errors of their own, so the size was taken just
        // before and only the growth counts: one error for each of the four other lock options
        // queried, plus one for the request, makes 5.
        QVERIFY(m_ctrl->setProperty("iHorn", 1));
        QCOMPARE(m_log.errors().size() - before, 5);
        QVERIFY(m_log.errors().contains("setHorn(), m_AppCommon = 0"));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());

        // The seat-memory query still reports its presets.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getseatmemoryswitch"));
        // Both properties read 0 in the table above. The query's own presets are 1, and they are
        // stored even though there is no service to answer.
        QCOMPARE(m_ctrl->property("iAccon").toInt(), 1);
        QCOMPARE(m_ctrl->property("iBeltup").toInt(), 1);
    }

    // Each live option, end to end: the write sends and emits nothing; the
    // service's notification brings the NOTIFY signal, and the read shows the
    // new value.
    void liveOptionRoundTrip_data()
    {
        // One row per option: the property written, the service function that must be called and
        // the signal that must follow the notification. The five lock options share
        // app_common_set_lock_setting, so for them it is the signal and the value read back that
        // tell one row from another.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("setter");
        QTest::addColumn<QString>("notify");
        QTest::newRow("easy entry") << "iEasyentry"
                                    << "app_common_set_easy_entry_car_setting"
                                    << "easyentryChanged";
        QTest::newRow("memory mode") << "iMemorymode"
                                     << "app_common_set_memory_mode_setting"
                                     << "memorymodeChanged";
        QTest::newRow("mirror") << "iMirrorAutoFold"
                                << "app_common_set_mirror_fold_switch"
                                << "mirrorAutoFoldChanged";
        QTest::newRow("daytime") << "iDaytimeRunning"
                                 << "app_common_set_daytime_light_switch"
                                 << "daytimeRunningChanged";
        QTest::newRow("welcome") << "iWelcomeLight"
                                 << "app_common_set_welcome_light"
                                 << "welcomeLightChanged";
        QTest::newRow("follow me home") << "iFollowMeHomeT"
                                        << "app_common_set_followmehome_time"
                                        << "followMeHomeTChanged";
        QTest::newRow("fks") << "iETG"
                             << "app_common_set_fks_sensor_switch"
                             << "eTGChanged";
        QTest::newRow("ambient") << "iAmbient"
                                 << "app_common_set_ambient_light_switch"
                                 << "ambientChanged";
        QTest::newRow("wireless") << "iWirelessChargSwitch"
                                  << "app_common_set_wireless_charging_switch"
                                  << "wirelessChargChanged";
        QTest::newRow("door") << "iDoor"
                              << "app_common_set_lock_setting"
                              << "doorChanged";
        QTest::newRow("feedback") << "iHorn"
                                  << "app_common_set_lock_setting"
                                  << "hornChanged";
        QTest::newRow("auto unlock") << "iAutoUnlock"
                                     << "app_common_set_lock_setting"
                                     << "autoUnlockChanged";
        QTest::newRow("auto relock") << "iAutoRelock"
                                     << "app_common_set_lock_setting"
                                     << "autoRelockChanged";
        QTest::newRow("speed lock") << "iSpeedAutoLock"
                                    << "app_common_set_lock_setting"
                                    << "speedAutoLockChanged";
    }
    void liveOptionRoundTrip()
    {
        QFETCH(QString, property);
        QFETCH(QString, setter);
        QFETCH(QString, notify);
        start();
        const QByteArray name = property.toLatin1();
        // From here on the simulated service answers a write with the matching notification by
        // itself. It is switched on after start(), so only the writes of this test are affected.
        simsvc::setAutoMode(Service::Common, true);
        QVERIFY(m_ctrl->setProperty(name.constData(), 1));
        // A membership check rather than equality, since a lock option first queries the other
        // four values and the setter is then only the last of several calls.
        QVERIFY(names(simsvc::takeCalls(Service::Common)).contains(setter));
        QVERIFY(!m_rec->names().contains(notify)); // nothing before the service answers
        // QTRY_VERIFY runs the event loop until the notification has been delivered; the plain
        // check just above must come before it, while nothing has been processed yet.
        QTRY_VERIFY(m_rec->names().contains(notify));
        QCOMPARE(m_ctrl->property(name.constData()).toInt(), 1);
        // Empties the recorder so that the count further down covers the second write alone.
        m_rec->take();

        QVERIFY(m_ctrl->setProperty(name.constData(), 0));
        QTRY_VERIFY(m_rec->names().contains(notify));
        // QTRY_VERIFY stops at the first matching signal. Letting the loop settle gives a second
        // one the chance to arrive, so that the count of exactly 1 means something.
        testhost::settle();
        QCOMPARE(m_rec->names().count(notify), 1);
        QCOMPARE(m_ctrl->property(name.constData()).toInt(), 0);
    }

    // ---- Locks ------------------------------------------------------------------

    // The request carries all five values, the four others read just before.
    void lockRequest()
    {
        start();
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_lock_setting",
                                   bytes(lockSetting(0, 2, 1, 0, 0))),
                 QString());
        // Writing the speed lock needs door, feedback, auto unlock and auto relock as well, so
        // four identical queries precede the request. Each query fetches the whole record for one
        // value.
        QVERIFY(m_ctrl->setProperty("iSpeedAutoLock", 1));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(calls), (QStringList{"app_common_get_lock_setting", "app_common_get_lock_setting",
                                            "app_common_get_lock_setting", "app_common_get_lock_setting",
                                            "app_common_set_lock_setting"}));
        app_comm_lock_setting_req_t request;
        const QByteArray sent = calls.last().args.at(0).toByteArray();
        // The size is checked before the copy, so memcpy never reads past the end of a shorter
        // payload.
        QCOMPARE(sent.size(), int(sizeof(request)));
        // The payload is copied into a real struct instead of being cast in place, since a byte
        // buffer need not have the struct's alignment.
        memcpy(&request, sent.constData(), sizeof(request));
        // Item 4 names the speed lock as the option being changed. The next four numbers, 0, 2, 1,
        // 0, are the service's answer set above, and the final 1 is the value just written in
        // place of the stored 0.
        QCOMPARE((QList<int>{request.item, request.lock_unlock_sts, request.lock_unlock_feedback_sts,
                             request.auto_unlock_sts, request.auto_relock_sts, request.speed_lock_sts}),
                 (QList<int>{4, 0, 2, 1, 0, 1}));
        // Reads go to the service again, so they show the answer set above and not something kept
        // from the request.
        QCOMPARE(m_ctrl->property("iHorn").toInt(), 2);
        QCOMPARE(m_ctrl->property("iAutoUnlock").toInt(), 1);
        testhost::settle();
        // The service is not in automatic mode here, so no notification follows and the write by
        // itself must emit nothing.
        QCOMPARE(pageSignals(m_rec->take()), QStringList());
    }

    // Each lock wrapper frames its query and its request with the option's
    // own format at levels 2 and 4: the preset before the query, the value
    // read after it, the value sent around the request.
    void lockTraces_data()
    {
        // The stored numbers are all different and match lockSetting(5, 6, 7, 8, 3) in the test
        // body, so a getter that picked the wrong field of the record would show the wrong number.
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("name"); // of the getter and setter, without get/set
        QTest::addColumn<int>("stored");   // what the service holds for this option
        QTest::newRow("door") << "iDoor"
                              << "Door" << 5;
        QTest::newRow("feedback") << "iHorn"
                                  << "Horn" << 6;
        QTest::newRow("auto unlock") << "iAutoUnlock"
                                     << "AutoUnlock" << 7;
        QTest::newRow("auto relock") << "iAutoRelock"
                                     << "AutoRelock" << 8;
        QTest::newRow("speed lock") << "iSpeedAutoLock"
                                    << "SpeedAutoLock" << 3;
    }
    void lockTraces()
    {
        QFETCH(QString, property);
        QFETCH(QString, name);
        QFETCH(int, stored);
        start();
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_lock_setting",
                                   bytes(lockSetting(5, 6, 7, 8, 3))),
                 QString());
        // Marks the end of the log so far; only lines added by the read and the write below are
        // examined.
        const int before = m_log.lines().size();
        const QByteArray prop = property.toLatin1();
        QCOMPARE(m_ctrl->property(prop.constData()).toInt(), stored);
        // 9 occurs nowhere in the stored record, so a trace showing 9 can only come from the value
        // being written.
        QVERIFY(m_ctrl->setProperty(prop.constData(), 9));

        QStringList framing; // levels 2 and 4 of module 2011 in the property form, in order
        // (the Wi-Fi registration thread of the start may still be tracing its calls)
        for (const hmilog::Line& l : m_log.lines().mid(before)) {
            // Module and level alone do not single out these lines; the text must also contain
            // \"(), i\", the place where a property name follows the function name.
            if (l.kind == hmilog::Line::Debug && l.module == 2011 && (l.level == 2 || l.level == 4) &&
                l.text.contains(QLatin1String("(), i"))) {
                framing << QStringLiteral("%1 %2").arg(l.level).arg(l.text);
            }
        }
        // For the door row this yields \"getDoor(), iDoor = \", to which the expected number is
        // added below.
        const QString get = QStringLiteral("get%1(), %2 = ").arg(name, property);
        const QString set = QStringLiteral("set%1(), %2 = 9").arg(name, property);
        QCOMPARE(framing.first(), QStringLiteral("2 ") + get + "0");
        // The first two lines belong to the property read. Level 2 is traced before the query and
        // shows the preset 0; level 4 is traced after it and shows the service's value, 5 for the
        // door.
        QCOMPARE(framing.at(1), QStringLiteral("4 ") + get + QString::number(stored));
        // The last two lines frame the request, and both show the value sent, since nothing is
        // read back between them.
        QCOMPARE(framing.mid(framing.size() - 2), (QStringList{"2 " + set, "4 " + set}));
        // The four other options read for the request use their own formats.
        QCOMPARE(framing.size(), 2 + 4 * 2 + 2);
        // Checks every line, including those of the four helper reads: each names a property and
        // none falls back to a general \"item =\" form.
        for (const QString& line : framing) {
            QVERIFY2(!line.contains("item =") && line.contains(", i"), qPrintable(line));
        }
    }

    void lockNotification_data()
    {
        // The flags and the remote lock are independent. A flag of 1 brings the signal of its
        // option, while the remote lock follows the feedback value whatever the flags say: 0, 2
        // and 3 are taken over, -1 and 5 are not.
        QTest::addColumn<QByteArray>("flags"); // door, feedback, auto unlock, auto relock, speed lock
        QTest::addColumn<int>("feedback");
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<int>("remoteLock"); // -1: unchanged
        QTest::newRow("all flags, feedback 2")
            << QByteArray("\1\1\1\1\1", 5) << 2
            << QStringList{"doorChanged",       "hornChanged",          "autoUnlockChanged",
                           "autoRelockChanged", "speedAutoLockChanged", "remoteLockChanged"}
            << 2;
        // The explicit size and fill character give five zero bytes. Feedback 5 is not taken over,
        // so not even remoteLockChanged appears.
        QTest::newRow("no flag, feedback 5") << QByteArray(5, '\0') << 5 << QStringList{} << -1;
        QTest::newRow("no flag, feedback 3")
            << QByteArray(5, '\0') << 3 << QStringList{"remoteLockChanged"} << 3;
        // The length 5 is required: built from the literal alone, the array would end at the first
        // zero byte and be empty, and flags.at(3) would be out of range.
        QTest::newRow("relock only, feedback -1")
            << QByteArray("\0\0\0\1\0", 5) << -1 << QStringList{"autoRelockChanged"} << -1;
        // Only the exact flag value 1 counts as a change, so the door flag 2 brings no
        // doorChanged. Feedback 0 is still taken over as the remote lock.
        QTest::newRow("flag value 2 is no change")
            << QByteArray("\2\0\0\0\0", 5) << 0 << QStringList{"remoteLockChanged"} << 0;
    }
    void lockNotification()
    {
        QFETCH(QByteArray, flags);
        QFETCH(int, feedback);
        QFETCH(QStringList, signalNames);
        QFETCH(int, remoteLock);
        start();
        // Kept for the rows that expect no change; the expectation -1 stands for this value and is
        // never compared itself.
        const int before = m_ctrl->property("iRemoteLockSwitch").toInt();
        app_comm_get_lock_info_t info;
        // Zeroes the fields not set below, and the padding, before the whole struct is sent as
        // bytes.
        memset(&info, 0, sizeof(info));
        info.lock_unlock_sts = 1;
        info.lock_unlock_feedback_sts = feedback;
        info.lock_unlock_chg_flag = uint8_t(flags.at(0));
        info.lock_unlock_feedback_chg_flag = uint8_t(flags.at(1));
        info.auto_unlock_chg_flag = uint8_t(flags.at(2));
        info.auto_relock_chg_flag = uint8_t(flags.at(3));
        info.speed_lock_chg_flag = uint8_t(flags.at(4));
        QCOMPARE(simsvc::inject(Service::Common, "18", {bytes(info)}), QString());
        // The injected notification reaches the controller through the event loop, so signals and
        // properties are checked only after it has settled.
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), signalNames);
        QCOMPARE(m_ctrl->property("iRemoteLockSwitch").toInt(), remoteLock < 0 ? before : remoteLock);
    }

    // ---- Vehicle mode dispatcher ------------------------------------------------

    void canStateTable_data()
    {
        // Three outcomes are possible: ids 0, 1 and 3 to 7 emit one signal, 8 and 9 are accepted
        // without any, and 2, 10 and -1 are logged as errors.
        QTest::addColumn<int>("eventId");
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<bool>("error");
        QTest::newRow("0") << 0 << QStringList{"mirrorAutoFoldChanged"} << false;
        QTest::newRow("1") << 1 << QStringList{"daytimeRunningChanged"} << false;
        QTest::newRow("2") << 2 << QStringList{} << true;
        QTest::newRow("3") << 3 << QStringList{"receiveChanged"} << false;
        QTest::newRow("4") << 4 << QStringList{"transferChanged"} << false;
        QTest::newRow("5") << 5 << QStringList{"mobileDataChanged"} << false;
        QTest::newRow("6") << 6 << QStringList{"autoDisChanged"} << false;
        QTest::newRow("7") << 7 << QStringList{"smsChanged"} << false;
        QTest::newRow("8") << 8 << QStringList{} << false;
        QTest::newRow("9") << 9 << QStringList{} << false;
        QTest::newRow("10") << 10 << QStringList{} << true;
        QTest::newRow("-1") << -1 << QStringList{} << true;
    }
    void canStateTable()
    {
        QFETCH(int, eventId);
        QFETCH(QStringList, signalNames);
        QFETCH(bool, error);
        start();
        // The controller lives in the calling thread, so this is a direct call and its signals are
        // already recorded when it returns; no settling is needed.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "canState", Q_ARG(int, eventId)));
        QCOMPARE(pageSignals(m_rec->take()), signalNames);
        // Compares presence with the expected flag, so an error line for an accepted id fails just
        // like a missing one for a rejected id. The level 8 trace after it is required for every
        // id.
        QCOMPARE(m_log.errors().contains(QStringLiteral("canState(), eventid = %1").arg(eventId)), error);
        QVERIFY(m_log.traces(2011, 8).contains(QStringLiteral("canState(), eventid = %1").arg(eventId)));
    }

    // The service's vehicle mode ids 0 and 2 reach the dispatcher as 0 and 1;
    // other ids are logged and dropped.
    void vehicleModeNotification()
    {
        start();
        // The first argument is the mode id. Id 0 becomes canState(0) and gives
        // mirrorAutoFoldChanged, id 1 is dropped, and id 2 becomes canState(1) and gives
        // daytimeRunningChanged.
        QCOMPARE(simsvc::inject(Service::Common, "13", {0, 1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "13", {1, 1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "13", {2, 0}), QString());
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), (QStringList{"mirrorAutoFoldChanged", "daytimeRunningChanged"}));
        QVERIFY(m_log.errors().contains("notifyAppCommonCANCallBack(), id = 1"));
        // canState treats 2 as an error, so an id 2 passed on without translation would show up
        // here.
        QVERIFY(!m_log.errors().filter("canState()").size());
    }

    // Notifications that only relay: the speed reads the service's 16-bit value.
    void relayedNotifications()
    {
        start();
        // 65535 is the largest unsigned 16-bit value; read as a signed 16-bit number it would turn
        // into -1.
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_car_speed", 65535), QString());
        app_com_urgency_note_status_t msd{};
        // Each injection brings exactly one signal, and the list below is in injection order:
        // event 11 gives followMeHomeTChanged, 26 eTGChanged, 39 smsChanged, and so on to 44 with
        // memorymodeChanged.
        QCOMPARE(simsvc::inject(Service::Common, "11", {1, 3}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "26", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "39", {bytes(msd)}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "17", {88.5}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "42", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "10", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "43", {1}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "44", {1}), QString());
        testhost::settle();
        QCOMPARE(
            pageSignals(m_rec->take()),
            (QStringList{"followMeHomeTChanged", "eTGChanged", "smsChanged", "speedChanged", "ambientChanged",
                         "welcomeLightChanged", "easyentryChanged", "memorymodeChanged"}));
        // The speed comes from the query's answer, not from the 88.5 carried by the notification.
        QCOMPARE(m_ctrl->property("dspeed").toInt(), 65535);
    }

    // ---- Seat memory -----------------------------------------------------------------

    void seatMemory()
    {
        start();
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setseatmemoryswitch", Q_ARG(int, 1), Q_ARG(int, 0)));
        // takeCalls also empties the list, so the later check sees only the query caused by the
        // notification.
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(calls), QStringList{"app_common_set_seat_memory_switch"});
        QCOMPARE(calls.at(0).args, (QVariantList{1, 0})); // beltup, then accon
        testhost::settle();
        QCOMPARE(m_ctrl->property("iAccon").toInt(), 0); // only a report changes the pair

        // The notification's payload is not used: the pair is queried again.
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_seat_memory_status", QVariantList{0, 1}),
                 QString());
        app_comm_seat_memory_chg_sts_callback_t change{};
        // A value that fits neither expected property, so it would be noticed if the payload were
        // used.
        change.seat_memory_info = 9;
        QCOMPARE(simsvc::inject(Service::Common, "41", {bytes(change)}), QString());
        testhost::settle();
        QCOMPARE(names(simsvc::takeCalls(Service::Common)), QStringList{"app_common_get_seat_memory_status"});
        // The answer {0, 1} is read as accon first and beltup second, the reverse of the order in
        // which setseatmemoryswitch takes and sends the pair. Mixing up the two orders would swap
        // these results.
        QCOMPARE(m_ctrl->property("iAccon").toInt(), 0);
        QCOMPARE(m_ctrl->property("iBeltup").toInt(), 1);
        QCOMPARE(pageSignals(m_rec->take()), QStringList{"seatMemorySwitchChangede"});

        // End to end with an automatic service.
        simsvc::setAutoMode(Service::Common, true);
        // Beltup 0 and accon 1 are the opposite of the values just checked, so both properties
        // have to change for the test to pass.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setseatmemoryswitch", Q_ARG(int, 0), Q_ARG(int, 1)));
        QTRY_COMPARE(m_ctrl->property("iAccon").toInt(), 1);
        QCOMPARE(m_ctrl->property("iBeltup").toInt(), 0);
    }

    // ---- Wireless charging ------------------------------------------------------------

    void wirelessChargingReport_data()
    {
        // Only 0 and 1 are accepted as switch states. The rows 2 and 4 must leave the signal list,
        // the pending entry, the stored value and the file as they were.
        QTest::addColumn<int>("report");
        QTest::addColumn<bool>("taken");
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << true;
        QTest::newRow("2") << 2 << false;
        QTest::newRow("4") << 4 << false;
    }
    void wirelessChargingReport()
    {
        QFETCH(int, report);
        QFETCH(bool, taken);
        start();
        // Marks the wireless-charging entry as pending, so that the test can see whether the
        // report ends it.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setClampStatus", Q_ARG(int, 2), Q_ARG(int, 1)));
        // The switch value and the whole settings file are saved first, because a rejected report
        // is judged by nothing having changed.
        const int before = invokeInt("getWirelessChargSwitch");
        const QString fileBefore = readFile("hmi_setting.conf");
        QStringList seen;
        // The probes stay connected only as long as this vector exists, so it has to be held until
        // the notification has been delivered.
        const auto probes = watchClamps({"wirelessChargChanged"}, &seen);
        QCOMPARE(simsvc::inject(Service::Common, "38", {report}), QString());
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), taken ? QStringList{"wirelessChargChanged"} : QStringList{});
        // The report is told while the request is still pending; it ends it afterwards.
        QCOMPARE(seen, taken ? QStringList{"wirelessChargChanged 0/0/1"} : QStringList{});
        QCOMPARE(clamp(2), taken ? 0 : 1);
        QCOMPARE(invokeInt("getWirelessChargSwitch"), taken ? report : before);
        if (taken) {
            QVERIFY(readFile("hmi_setting.conf")
                        .contains(QStringLiteral("m_wirelessChargSwitch = %1").arg(report)));
        } else {
            // Compares the complete text, so a rejected report may not touch any other key either.
            QCOMPARE(readFile("hmi_setting.conf"), fileBefore);
        }
    }

    // A write stores the switch and its key at once and sends it; the flag
    // setter stores without sending.
    void wirelessChargingWrite()
    {
        start();
        QVERIFY(m_ctrl->setProperty("iWirelessChargSwitch", 0));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(calls), QStringList{"app_common_set_wireless_charging_switch"});
        QCOMPARE(calls.at(0).args, QVariantList{0});
        QCOMPARE(invokeInt("getWirelessChargSwitch"), 0);
        QVERIFY(readFile("hmi_setting.conf").contains("m_wirelessChargSwitch = 0"));
        QCOMPARE(pageSignals(m_rec->take()), QStringList());

        // The opposite of the value just written, so the stored value and the key in the file must
        // both change again.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setWirelessChargFlag", Q_ARG(int, 1)));
        QCOMPARE(invokeInt("getWirelessChargSwitch"), 1);
        QVERIFY(readFile("hmi_setting.conf").contains("m_wirelessChargSwitch = 1"));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());
        QCOMPARE(pageSignals(m_rec->take()), QStringList());
    }

    // ---- Driver assistance ---------------------------------------------------------------

    // Only the selected function takes a write.
    void assistanceSelection()
    {
        start();
        // BSD is not the selected function, so this write is dropped: icurrBsd stays 1, and no
        // signal or service call for it appears below.
        QVERIFY(m_ctrl->setProperty("iBsd", 0));
        QVERIFY(m_ctrl->setProperty("iEba", 0)); // EBA is selected at start
        QCOMPARE(m_ctrl->property("icurrBsd").toInt(), 1);
        QCOMPARE(m_ctrl->property("icurrEba").toInt(), 0);
        QCOMPARE(pageSignals(m_rec->take()), QStringList{"currEbaChanged"});
        const QList<simsvc::Call> eba = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(eba), QStringList{"app_common_set_eba_switch"});

        // Value 1 selects BSD. From now on the EBA write is the one that is dropped, and the BSD
        // write goes out.
        QVERIFY(m_ctrl->setProperty("iAssistance", 1));
        QVERIFY(readFile("hmi_setting.conf").contains("m_assistance = 1"));
        QVERIFY(m_ctrl->setProperty("iEba", 1));
        QVERIFY(m_ctrl->setProperty("iBsd", 0));
        QCOMPARE(pageSignals(m_rec->take()), (QStringList{"assistanceChanged", "currBsdChanged"}));
        const QList<simsvc::Call> bsd = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(bsd), QStringList{"app_common_set_bsd_switch"});
        QCOMPARE(bsd.at(0).args, QVariantList{0});
        QCOMPARE(m_ctrl->property("icurrBsd").toInt(), 0);
        QCOMPARE(m_ctrl->property("icurrEba").toInt(), 0);

        // FCW is not selected either, so setFcw neither calls the service nor writes its status
        // key.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setFcw", Q_ARG(int, 1), Q_ARG(int, 1), Q_ARG(int, 1)));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());
        QVERIFY(!readFile("hmi_setting.conf").contains("iCurrFCWStatus"));
    }

    // With the switch off the level sent is the one the vehicle last
    // reported, not the requested one; all three keys are written.
    void fcwRequest_data()
    {
        // In the row \"off\" level 1 is requested but 2, the reported level, is sent. In the row
        // \"on\" the requested level 0 goes out unchanged.
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("sentLevel");
        QTest::newRow("off") << 0 << 1 << 2;
        QTest::newRow("on") << 1 << 0 << 0;
    }
    void fcwRequest()
    {
        QFETCH(int, status);
        QFETCH(int, level);
        QFETCH(int, sentLevel);
        start();
        // Confirms the start value that the row \"off\" relies on: its expected 2 is this reported
        // level.
        QCOMPARE(m_ctrl->property("iFCW").toInt(), 2);
        // Value 2 selects FCW; without it setFcw would be ignored, as assistanceSelection shows.
        QVERIFY(m_ctrl->setProperty("iAssistance", 2));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setFcw", Q_ARG(int, status), Q_ARG(int, level),
                                          Q_ARG(int, 5)));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        QCOMPARE(names(calls), QStringList{"app_common_fcw_setting"});
        QCOMPARE(calls.at(0).args, (QVariantList{status, sentLevel}));
        const QString file = readFile("hmi_setting.conf");
        // The file holds the request, not what was sent: with the switch off m_fcwlevel becomes 1
        // although the service received 2. The third argument, 5, is stored as it is under
        // iCurrFCWStatus.
        QVERIFY(file.contains(QStringLiteral("m_fcw = %1").arg(status)));
        QVERIFY(file.contains(QStringLiteral("m_fcwlevel = %1").arg(level)));
        QVERIFY(file.contains("iCurrFCWStatus = 5"));
        // The members follow the vehicle, not the request.
        QCOMPARE(m_ctrl->property("iFCWSwitch").toInt(), 1);
        QCOMPARE(m_ctrl->property("iFCW").toInt(), 2);
    }

    // End to end: the vehicle's answer moves the switch; with the switch off
    // the level stays the reported one.
    void fcwEndToEnd()
    {
        start();
        QVERIFY(m_ctrl->setProperty("iAssistance", 2));
        simsvc::setAutoMode(Service::Common, true);
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setFcw", Q_ARG(int, 0), Q_ARG(int, 1), Q_ARG(int, 0)));
        // The switch signal is the last one of the vehicle's answer, so once it is there the level
        // signal has been recorded too and the full list can be compared.
        QTRY_VERIFY(m_rec->names().contains("fcwStatusChanged"));
        QCOMPARE(pageSignals(m_rec->take()),
                 (QStringList{"assistanceChanged", "fcwInfoChanged", "fcwStatusChanged"}));
        QCOMPARE(m_ctrl->property("iFCWSwitch").toInt(), 0);
        QCOMPARE(m_ctrl->property("iFCW").toInt(), 2);

        // With the switch on, the requested level is sent, so this time the reported level moves
        // from 2 to 0.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setFcw", Q_ARG(int, 1), Q_ARG(int, 0), Q_ARG(int, 1)));
        QTRY_COMPARE(m_ctrl->property("iFCW").toInt(), 0);
        QCOMPARE(m_ctrl->property("iFCWSwitch").toInt(), 1);
    }

    // EBA first, then the FCW level, then the FCW switch; status 4 is a timeout
    // and keeps the request pending.
    void ebaFcwNotification_data()
    {
        // Each record is stored as bytes, ready to be injected. The remaining columns give the
        // signals in order, the pending entries and FCW properties afterwards, and the state the
        // probes see while a signal is being delivered.
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QStringList>("signalNames");
        QTest::addColumn<QList<int>>("clamps"); // entries 0 and 1 afterwards (both 1 before)
        QTest::addColumn<QList<int>>("fcw");    // iFCWSwitch, iFCW afterwards; -1: unchanged
        // Entries 0/1/2 while each answer signal is delivered: the EBA answer is
        // told before it ends its request, the FCW answers after.
        QTest::addColumn<QStringList>("pendingAtSignal");
        // EBA 1, FCW switch 0 and level 1, all flagged. EBA is told with both entries still at 1;
        // by the time the level is told both are 0, and the final properties are switch 0 and
        // level 1.
        QTest::newRow("all three") << bytes(ebaFcw(1, 1, 0, 1, 1, 1))
                                   << QStringList{"ebaChanged", "fcwInfoChanged", "fcwStatusChanged"}
                                   << QList<int>{0, 0} << QList<int>{0, 1}
                                   << QStringList{"ebaChanged 1/1/0", "fcwInfoChanged 0/0/0",
                                                  "fcwStatusChanged 0/0/0"};
        // Status 4 replaces ebaChanged with ebaTimeout. Entry 0 stays 1, and as the probes do not
        // watch the timeout signals, nothing is noted for them.
        QTest::newRow("eba timeout") << bytes(ebaFcw(4, 1, 0, 0, 0, 0)) << QStringList{"ebaTimeout"}
                                     << QList<int>{1, 1} << QList<int>{-1, -1} << QStringList{};
        QTest::newRow("eba 0") << bytes(ebaFcw(0, 1, 0, 0, 0, 0)) << QStringList{"ebaChanged"}
                               << QList<int>{0, 1} << QList<int>{-1, -1} << QStringList{"ebaChanged 1/1/0"};
        // Status 3 is told like an answer but does not end the request: entry 0 is still 1
        // afterwards, unlike in the rows with 0 and 1.
        QTest::newRow("eba 3 still notifies")
            << bytes(ebaFcw(3, 1, 0, 0, 0, 0)) << QStringList{"ebaChanged"} << QList<int>{1, 1}
            << QList<int>{-1, -1} << QStringList{"ebaChanged 1/1/0"};
        // The level is stricter than EBA: a 3 brings no signal, leaves entry 1 pending and does
        // not change iFCW.
        QTest::newRow("level 3 ignored") << bytes(ebaFcw(0, 0, 0, 0, 3, 1)) << QStringList{}
                                         << QList<int>{1, 1} << QList<int>{-1, -1} << QStringList{};
        QTest::newRow("level timeout") << bytes(ebaFcw(0, 0, 0, 0, 4, 1)) << QStringList{"fcwInfoTimeout"}
                                       << QList<int>{1, 1} << QList<int>{-1, -1} << QStringList{};
        QTest::newRow("fcw timeout") << bytes(ebaFcw(0, 0, 4, 1, 0, 0)) << QStringList{"fcwStatusTimeout"}
                                     << QList<int>{1, 1} << QList<int>{-1, -1} << QStringList{};
        // EBA status 1 would be a valid answer, but without its flag it is ignored completely.
        QTest::newRow("no flags") << bytes(ebaFcw(1, 0, 0, 0, 0, 0)) << QStringList{} << QList<int>{1, 1}
                                  << QList<int>{-1, -1} << QStringList{};
    }
    void ebaFcwNotification()
    {
        QFETCH(QByteArray, record);
        QFETCH(QStringList, signalNames);
        QFETCH(QList<int>, clamps);
        QFETCH(QList<int>, fcw);
        QFETCH(QStringList, pendingAtSignal);
        start();
        // Both requests are marked as pending first; otherwise an entry reading 0 afterwards would
        // not show that the answer had cleared it.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setClampStatus", Q_ARG(int, 0), Q_ARG(int, 1)));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setClampStatus", Q_ARG(int, 1), Q_ARG(int, 1)));
        const QList<int> before{m_ctrl->property("iFCWSwitch").toInt(), m_ctrl->property("iFCW").toInt()};
        // The -1 in the first place stands for both FCW values, so the pair read before the
        // notification becomes the expectation.
        if (fcw.at(0) < 0) {
            fcw = before;
        }
        // Declared before the probes, whose callbacks write to it, so it is destroyed after them.
        QStringList seen;
        const auto probes = watchClamps({"ebaChanged", "fcwInfoChanged", "fcwStatusChanged"}, &seen);
        const int logBefore = m_log.lines().size();
        QCOMPARE(simsvc::inject(Service::Common, "24", {record}), QString());
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), signalNames);
        QCOMPARE(seen, pendingAtSignal);
        // The service's callback and the bridge both trace every field of the record.
        app_comm_eba_fcw_chg_sts_callback_t r;
        // The column carries only bytes, so the struct is rebuilt from them to format the expected
        // trace text.
        std::memcpy(&r, record.constData(), sizeof(r));
        const QString fields = QString::asprintf(
            ", eba_fcw_chg_sts.eba_sts = %d, eba_fcw_chg_sts.eba_chg_flag = %d, eba_fcw_chg_sts.fcw_sts = "
            "%d, "
            "eba_fcw_chg_sts.fcw_chg_flag = %d, eba_fcw_chg_sts.fcw_adjust_sts = %d, "
            "eba_fcw_chg_sts.fcw_adjust_chg_flag = %d",
            r.eba_sts, r.eba_chg_flag, r.fcw_sts, r.fcw_chg_flag, r.fcw_adjust_sts, r.fcw_adjust_chg_flag);
        QStringList traced;
        for (const hmilog::Line& l : m_log.lines().mid(logBefore)) {
            // The record is traced at level 8 of module 2011; the text filter keeps out whatever
            // else is logged there meanwhile.
            if (l.kind == hmilog::Line::Debug && l.module == 2011 && l.level == 8 &&
                l.text.contains("eba_fcw"))
                traced << l.text.trimmed();
        }
        // Equality also fixes number and order: one line from the service's callback, followed by
        // one from the bridge.
        QCOMPARE(traced, (QStringList{"setting_commom_eba_fcw_callback()" + fields,
                                      "notifyAppCommonEBAFCWCallBack()" + fields}));
        QCOMPARE((QList<int>{clamp(0), clamp(1)}), clamps);
        QCOMPARE((QList<int>{m_ctrl->property("iFCWSwitch").toInt(), m_ctrl->property("iFCW").toInt()}), fcw);
    }

    void bsdNotification()
    {
        start();
        // Only status 4 is reported as a timeout. The 7 is relayed with the same signal as the 0,
        // so the status is not limited to 0 and 1 here.
        QCOMPARE(simsvc::inject(Service::Common, "14", {4}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "14", {0}), QString());
        QCOMPARE(simsvc::inject(Service::Common, "14", {7}), QString());
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), (QStringList{"bsdTimeout", "bsdChanged", "bsdChanged"}));
    }

    // Entry 0 EBA, 1 FCW, anything else the wireless-charging entry; page
    // flags store and notify.
    void clampAndPageFlags()
    {
        start();
        // Entry 7 does not exist, so the value lands in the wireless-charging entry. Reading entry
        // 2 and entry -5 must both give it back, while entry 0 keeps its 0.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setClampStatus", Q_ARG(int, 7), Q_ARG(int, 3)));
        QCOMPARE(clamp(2), 3);
        QCOMPARE(clamp(-5), 3);
        QCOMPARE(clamp(0), 0);
        // This flag is stored without a signal, which is why the list below names only the two
        // flags set after it.
        QVERIFY(m_ctrl->setProperty("iCurrFcwlevel", 1));
        QCOMPARE(m_ctrl->property("iCurrFcwlevel").toInt(), 1);
        QVERIFY(m_ctrl->setProperty("iWarningYes", 1));
        QVERIFY(m_ctrl->setProperty("bDriverBackVisible", true));
        QCOMPARE(pageSignals(m_rec->take()), (QStringList{"warningYesChanged", "driverBackChanged"}));
        QCOMPARE(m_ctrl->property("iWarningYes").toInt(), 1);
        QCOMPARE(m_ctrl->property("bDriverBackVisible").toBool(), true);
    }

    // ---- Remote-control permissions -----------------------------------------------------

    // Position 3 feeds light and horn, 2 and 9..11 feed nothing, bytes are
    // unsigned; all eleven signals come in order.
    void remoteNotification()
    {
        start();
        app_comm_remote_setting_info_t payload;
        // Every position has its own value so that a shifted index shows up. 42, 43 and 44 fill
        // positions 9 to 11 and 1 fills position 2, none of which may appear in a property. The
        // final 200 would read as -56 if the byte were taken as signed.
        const uint8_t values[14] = {5, 6, 1, 0, 7, 8, 9, 10, 11, 42, 43, 44, 12, 200};
        memcpy(payload.sts, values, sizeof(values));
        QCOMPARE(simsvc::inject(Service::Common, "40", {bytes(payload)}), QString());
        testhost::settle();
        QCOMPARE(pageSignals(m_rec->take()), kRemoteSignals);
        const QList<QPair<const char*, int>> expected{
            {"iFault", 5},         {"iVehicle", 6},       {"iRemoteLight", 0},    {"iRemoteHorn", 0},
            {"iRemoteEngines", 7}, {"iRemoteAir", 8},     {"iRemoteSeat", 9},     {"iRemoteEnginelock", 10},
            {"iRemoteDoor", 11},   {"iRemoteWindow", 12}, {"iRemoteSunRoof", 200}};
        for (const auto& e : expected) {
            QVERIFY2(m_ctrl->property(e.first).toInt() == e.second, e.first);
        }
    }

    // A burst of notifications: the slot reads the bridge's record under its
    // lock and ends with the newest one.
    void remoteNotificationBurst()
    {
        start();
        for (int i = 0; i < 50; ++i) {
            app_comm_remote_setting_info_t payload;
            // All bytes of one record carry the same number, so afterwards each property tells
            // which record it came from.
            memset(payload.sts, i, sizeof(payload.sts));
            QCOMPARE(simsvc::inject(Service::Common, "40", {bytes(payload)}), QString());
            // The event loop runs only at i = 0, 7, 14 and so on up to 49, so as many as seven
            // notifications pile up before their slots run. A slot may therefore read a record
            // newer than the one that triggered it.
            if (i % 7 == 0) {
                QCoreApplication::processEvents();
            }
        }
        testhost::settle();
        QCOMPARE(m_ctrl->property("iRemoteSunRoof").toInt(), 49);
        QCOMPARE(m_ctrl->property("iFault").toInt(), 49);
        // No notification is merged with another: 50 injections give 50 signals, even where
        // several slots read the same record.
        QCOMPARE(m_rec->names().count("faultChanged"), 50);
    }

    void remoteQuery()
    {
        start();
        app_comm_remote_setting_sts_info_t record{};
        // Each value reveals its position: 103 comes from position 3 and feeds both light and
        // horn, 112 comes from position 12 and feeds the window.
        for (int i = 0; i < 14; ++i) {
            record.sts[i] = 100 + i;
        }
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_remote_setting_sts", bytes(record)),
                 QString());
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getRemote"));
        // The query reports before getRemote returns, so the signals are compared without
        // settling.
        QCOMPARE(pageSignals(m_rec->take()), kRemoteSignals);
        QCOMPARE(m_ctrl->property("iRemoteLight").toInt(), 103);
        QCOMPARE(m_ctrl->property("iRemoteHorn").toInt(), 103);
        QCOMPARE(m_ctrl->property("iRemoteWindow").toInt(), 112);

        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setRemote", Q_ARG(int, 3), Q_ARG(int, 0)));
        const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Common);
        // The list still contains the query made by getRemote, so only its last entry is the
        // request.
        QCOMPARE(calls.last().fn, QString("app_common_set_remote_setting"));
        QCOMPARE(calls.last().args, (QVariantList{3, 0}));
        QCOMPARE(m_ctrl->property("iRemoteLight").toInt(), 103); // nothing stored before the notification

        simsvc::setAutoMode(Service::Common, true);
        // In automatic mode the notification follows the request. Position 13 feeds the sunroof,
        // which read 113 after the query, so reaching 0 proves that the new record arrived.
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setRemote", Q_ARG(int, 13), Q_ARG(int, 0)));
        QTRY_COMPARE(m_ctrl->property("iRemoteSunRoof").toInt(), 0);
    }

    // Without the service the query still reports its zero-filled record.
    void remoteWithoutService()
    {
        QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_attach", QVariant::fromValue(nullptr)),
                 QString());
        start();
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "getRemote"));
        QCOMPARE(pageSignals(m_rec->take()), kRemoteSignals);
        // All eleven properties must read 0, although the signals were still emitted in full.
        for (const char* p :
             {"iFault", "iVehicle", "iRemoteLight", "iRemoteHorn", "iRemoteEngines", "iRemoteAir",
              "iRemoteSeat", "iRemoteEnginelock", "iRemoteDoor", "iRemoteWindow", "iRemoteSunRoof"}) {
            QVERIFY2(m_ctrl->property(p).toInt() == 0, p);
        }
        QVERIFY(m_log.errors().contains("getRemote(), m_AppCommon = 0"));
        QVERIFY(QMetaObject::invokeMethod(m_ctrl, "setRemote", Q_ARG(int, 1), Q_ARG(int, 1)));
        QVERIFY(m_log.errors().contains("setRemote(), m_AppCommon = 0"));
        QVERIFY(simsvc::takeCalls(Service::Common).isEmpty());
    }

private:
    // Must run after any answer the constructor depends on. The loop is settled first so that late
    // start-up calls are drained too, and the recorder is attached last, so tests begin with empty
    // call lists; start-up signals that still slip in are removed by pageSignals.
    void start()
    {
        m_ctrl = m_plugin.create();
        QVERIFY(m_ctrl);
        testhost::settle();
        m_startCalls = simsvc::takeCalls(Service::Common);
        // The sound service's start-up calls are not examined and are only removed from its list.
        simsvc::takeCalls(Service::Sound);
        m_rec = std::make_unique<testhost::SignalRecorder>(m_ctrl);
    }

    // Calls an invokable method without arguments and returns its int. If the method cannot be
    // invoked the result is -1000, which no test expects, so a wrong name fails the comparison.
    int invokeInt(const char* method)
    {
        int v = -1;
        if (!QMetaObject::invokeMethod(m_ctrl, method, Q_RETURN_ARG(int, v))) {
            return -1000;
        }
        return v;
    }

    // Appends "<signal> <entry 0>/<entry 1>/<entry 2>" to `seen` while each
    // named controller signal is delivered; connected while the probes live.
    std::vector<std::unique_ptr<DeliveryProbe>> watchClamps(const QStringList& signalNames, QStringList* seen)
    {
        std::vector<std::unique_ptr<DeliveryProbe>> probes;
        for (const QString& name : signalNames) {
            // The name is copied into the callback, as the loop variable is gone by the time the
            // signal arrives. The entries are read inside the callback, which gives their state at
            // delivery and not at connection.
            probes.push_back(std::make_unique<DeliveryProbe>([this, name, seen] {
                *seen << QStringLiteral("%1 %2/%3/%4").arg(name).arg(clamp(0)).arg(clamp(1)).arg(clamp(2));
            }));
            // The leading \"2\" is the code the SIGNAL macro puts before a signature. It is added
            // by hand because the name is known only at run time.
            const QByteArray signal = "2" + name.toLatin1() + "()";
            // Probe and controller share a thread, so the default connection is direct and fire()
            // runs within the emission itself.
            if (!QObject::connect(m_ctrl, signal.constData(), probes.back().get(), SLOT(fire()))) {
                // Stops the whole run, because a probe that was never connected would leave the
                // list empty and look like a signal that did not come.
                qFatal("no signal %s", signal.constData());
            }
        }
        return probes;
    }

    // Reads one pending entry through getClampStatus. As in invokeInt, -1000 means that the call
    // itself failed.
    int clamp(int setting)
    {
        int v = -1;
        if (!QMetaObject::invokeMethod(m_ctrl, "getClampStatus", Q_RETURN_ARG(int, v), Q_ARG(int, setting))) {
            return -1000;
        }
        return v;
    }

    // Reads the file afresh from the test's directory at every call, so it shows what the
    // controller has written so far. If the file cannot be opened the result is a null string, and
    // a check for an expected key then fails.
    QString readFile(const QString& name)
    {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            return QString();
        }
        return QString::fromUtf8(f.readAll());
    }

    // Members are destroyed in reverse order: the recorder goes first, then the plug-in and the
    // log capture, and the directory that was handed to the plug-in is removed last.
    QTemporaryDir m_dir;
    testhost::LogCapture m_log;
    testhost::Plugin m_plugin;
    // Set by start() and null before it; this class never deletes the object.
    QObject* m_ctrl = nullptr;
    QList<simsvc::Call> m_startCalls;
    // Created anew by each start(), since it is bound to one controller.
    std::unique_ptr<testhost::SignalRecorder> m_rec;
};

// Provides a QCoreApplication, whose event loop settle() and the QTRY macros depend on, without
// needing a display.
QTEST_GUILESS_MAIN(VehicleTest)
#include "tst_vehicle.moc"
