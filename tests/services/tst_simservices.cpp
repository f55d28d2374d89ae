// The simulated services through their client libraries: callback threads and
// order, journal, answers, injection, re-entrant calls, process manager,
// queues and reset.
#include <QSemaphore>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "services/app_common.h"
#include "services/app_net.h"
#include "services/app_sound.h"
#include "services/zel_cas.h"
#include "services/zel_net.h"
#include "simsvc/Protocol.h"
#include "simsvc/SimControl.h"

using simsvc::Service;

namespace {

// What the callbacks saw, in order.
struct Seen
{
    // Taken inside record(), so it identifies the thread that ran the callback. Tests compare it
    // with their own thread id to show that a callback did not run on the caller, and with other
    // entries to show that one service keeps to one thread.
    std::thread::id thread;
    QString event;
    // Holds copies of what the callback was given, not pointers into its parameters, so an entry
    // stays readable after the callback has returned. Null pointers are recorded as an invalid
    // QVariant or as -1, which keeps them apart from empty data.
    QVariantList args;
};

// Guards g_seen, which callbacks on several service threads append to while the test thread reads
// or clears it. The other globals below are outside this lock: the tests read them only after the
// injection or wait that ran the callback has returned.
std::mutex g_mutex;
std::vector<Seen> g_seen;

// Must be called directly from the callback, because the thread id is that of the caller. Entries
// from different services are ordered by who takes the lock first, so a test can rely on the order
// across services only if it runs the callbacks one after another.
void record(const QString& event, const QVariantList& args)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_seen.push_back(Seen{std::this_thread::get_id(), event, args});
}

// Returns a copy, so a test can index and compare the entries without holding the lock, even if
// another callback appends meanwhile. Later entries do not show up in a copy already taken.
std::vector<Seen> seen()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_seen;
}

void clearSeen()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    g_seen.clear();
}

// Copies the object's raw bytes, padding included, which is the form in which records travel
// through setAnswer, inject and the journal. It suits plain C structs only. Cutting the result
// with left() gives the shorter records that the services pad with zeros.
template <class T> QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

// Renders calls as "fn(a,b) fn()", so a whole sequence can be compared with one string. toString()
// drops the type of an argument, so an integer 3 and a text "3" look the same here; where the type
// matters, tests check userType() as well.
QString joined(const QList<simsvc::Call>& calls)
{
    QStringList out;
    for (const simsvc::Call& c : calls) {
        QStringList args;
        for (const QVariant& a : c.args)
            args << a.toString();
        out << c.fn + QLatin1Char('(') + args.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return out.join(QLatin1Char(' '));
}

// ---- Callbacks the tests register ---------------------------------------------------
void soundCallback(snd_response_t response, snd_result_t result)
{
    record(QStringLiteral("sound"), {response, result});
}

// The first entry, "18", is the name under which inject() addresses APP_COMM_EVT_LOCK. The user
// pointer is stored as a number, so a test can check that the value given at registration comes
// back unchanged without ever dereferencing it.
void lockCallback(app_comm_get_lock_info_t info, void* user)
{
    record(QStringLiteral("18"),
           {info.lock_unlock_sts, info.lock_unlock_feedback_sts, int(info.speed_lock_chg_flag),
            QVariant::fromValue(reinterpret_cast<quintptr>(user))});
}

void canModeCallback(app_comm_can_mode_id_t id, app_comm_can_mode_status_t status, void*)
{
    record(QStringLiteral("13"), {id, status});
}

// A counter instead of record(), since its test makes thousands of reports and needs only their
// number. It is atomic because it is raised in the callback and read on the test thread.
// clearSeen() does not reset it; the test does so itself.
std::atomic<int> g_remoteReports{0};
void remoteCallback(app_comm_remote_setting_info_t, void*)
{
    ++g_remoteReports;
}

void speedCallback(double speed, void*)
{
    record(QStringLiteral("17"), {speed});
}

void hudAngleCallback(unsigned char angle, void*)
{
    record(QStringLiteral("28"), {int(angle)});
}

// Reads the can_time_info part whatever the id says, so the recorded year and form mean something
// only for an injection that filled that part. Tests that inject other ids leave these values
// unchecked.
void lineDiagCallback(app_comm_line_diag_id_t id, app_comm_line_diag_t info, void*)
{
    record(QStringLiteral("6"), {id, int(info.can_time_info.year), int(info.can_time_info.form)});
}

// Borrowed from the service and never freed here. It outlives the callback on purpose, so that the
// test can read through it after the injection has returned.
app_comm_gps_date_time_t* g_lastGps = nullptr;
void naviTimeCallback(app_comm_gps_date_time_t* gps, void*)
{
    g_lastGps = gps;
    // The length 6 is given explicitly because the time field holds six characters with no
    // terminator to rely on; reading it as a C string could run on into the next field. A null
    // record gives an invalid value and -1.
    record(QStringLiteral("57"), {gps ? QByteArray(gps->time, 6) : QVariant(), gps ? int(gps->status) : -1});
}

void systimeCallback(void*)
{
    record(QStringLiteral("16"), {});
}

// Records the text and data_len separately, because the two may disagree: an injection can state a
// length of 99 for the text "fail". A null data pointer is recorded as an invalid value with
// length -1, unlike an empty text with length 0.
void netCallback(app_net_login_callback_message_id id, app_net_http_response_code code,
                 app_net_response_data* data)
{
    record(QStringLiteral("net"),
           {id, code, data ? QString::fromUtf8(data->pdata) : QVariant(), data ? data->data_len : -1});
}

void wifiStateCallback(net_operate_stat_t stat)
{
    record(QStringLiteral("state"), {stat});
}

// Like the plug-in: keeps a list delivered with 47 and frees the previous one.
station_info_t* g_keptList = nullptr;
// The number of elements is taken from station_count of the first element, so a non-null list must
// have at least one readable element even when it is empty. That gives 0 for an empty list and -1
// for a null one.
void apListCallback(net_operate_stat_t stat, station_info_t* list)
{
    record(QStringLiteral("aplist"), {stat, list ? list[0].station_count : -1,
                                      list ? QString::fromUtf8(list[0].device_name) : QString()});
    // Only a non-null list delivered with this code passes to the callback. Keeping a list that
    // came with any other code would leave a pointer to memory the service releases itself. The
    // old list is freed before the pointer is overwritten, or it would leak; a null list leaves
    // the kept one alone.
    if (stat == HMI_WIFI_AP_STATION_LIST && list != nullptr) {
        std::free(g_keptList);
        g_keptList = list;
    }
}

// Calls the services back from inside a callback, on the service thread.
void reentrantCallback(app_com_welcome_light_t sts, void*)
{
    // Attaches again instead of using the test's handle, so the journal shows a second
    // app_common_attach() that comes from the callback.
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    int step = -1;
    app_common_get_LCD_backlight(h, &step);
    app_common_set_welcome_light(h, sts);
    // A nested injection on the same service runs at once instead of queueing
    // behind the running callback.
    const QString nested = simsvc::inject(Service::Common, QStringLiteral("16"), {});
    // Recorded last, so the entry of the nested injection precedes this one if it really ran
    // inside the callback. The stored text is the nested call's error, empty on success, which
    // lets the test check it from its own thread.
    record(QStringLiteral("10"), {sts, step, nested});
}

// Starts with no permits, so blockingSoundCallback holds up the sound service's thread until the
// test releases it. Each callback run uses one permit, so a test has to release as many as the
// notifications it caused.
QSemaphore g_release;
void blockingSoundCallback(snd_response_t response, snd_result_t)
{
    g_release.acquire();
    record(QStringLiteral("sound"), {response});
}

// Raised last in startCallback, after the thread id and the state have been stored, so a test that
// sees the count can rely on both. The tests that check it set it back to 0 first, since neither
// reset() nor clearSeen() touches it.
std::atomic<int> g_started{0};
std::thread::id g_startThread;
int g_stateSeenInStart = -1;
void startCallback(zel_cas_int)
{
    g_startThread = std::this_thread::get_id();
    // Asks the process manager from inside its own start callback. This shows whether the process
    // already counts as up at that moment, and it adds one more zel_cas_get_proc_state call to the
    // journal that the test has to expect.
    g_stateSeenInStart = zel_cas_get_proc_state(g_info, "app-sound");
    ++g_started;
}

} // namespace

// Qt Test runs the private slots as tests, calls init() before each of them and before each data
// row, and takes the rows of a test from the slot with the same name plus _data. The services are
// shared by the whole process, so what init() leaves in place carries over to the next test.
class TestSimServices : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();

    void callbacksRunOnServiceThreadInOrder();
    void automaticSoundConfirmsAndUpdatesGetter();
    void journalRecordsCallsAndHidesSecrets();
    void getterWithoutAnswerLeavesPreset();
    void answersFillOutParameters();
    void recordArrayAnswerReplacesBlock();
    void nullHandleForAttach();
    void answerErrors_data();
    void answerErrors();
    void injectConvertsArguments();
    void injectedPointersStayValidUntilNextInjection();
    void hotspotListOwnership();
    void injectErrors_data();
    void injectErrors();
    void injectBurstQueuesCallsOnServiceThread();
    void reentrantCallFromCallback();
    void processManagerPendingStart();
    void processManagerAutomaticStart();
    void waitIdleCoversQueuedAndRunningWork();
    void resetClearsStateButKeepsCallbacks();
    void automaticHeadUnitAnswersSystemQueries();
    void stimulusListenerSeesActionsInJournalOrder();
    void journalKeepsTheNewestCalls();
    void waitTakesOnlyWhatItSawOfAMovingJournal();
    void remotePermissionsChangedFromBothSidesAtOnce();
};

void TestSimServices::init()
{
    // The order matters: work left over from the previous test has to finish before the state is
    // reset and the record cleared, or a late callback could add an entry to the new test.
    // Registered callbacks survive the reset, so each test registers those it depends on.
    QVERIFY(simsvc::waitIdle());
    simsvc::reset();
    clearSeen();
}

void TestSimServices::cleanupTestCase()
{
    // A list callback still running could replace g_keptList while it is being freed, so the
    // services have to be idle first. This releases the last list kept by apListCallback, which no
    // later delivery will free.
    QVERIFY(simsvc::waitIdle());
    std::free(g_keptList);
    g_keptList = nullptr;
}

void TestSimServices::callbacksRunOnServiceThreadInOrder()
{
    app_sound_register_callback(0, soundCallback);
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    // Each event has its own callback signature, but registration takes one common type. The cast
    // switches off the compiler's check, so the function's parameters must match the event it is
    // registered for.
    app_common_register_callback(h, APP_COMM_EVT_CAN_MODE,
                                 reinterpret_cast<app_common_callback_t>(canModeCallback), nullptr);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(simsvc::inject(Service::Sound, QStringLiteral("sound"), {i, 0}), QString());
        QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("13"), {i, 10 + i}), QString());
    }
    // No wait is needed before reading: inject() returns after the callback has run. That also
    // makes the order across the two services certain, with sound at even and common at odd
    // positions. For i = 3 these are s[6] with {3, 0} and s[7] with {3, 13}.
    const std::vector<Seen> s = seen();
    QCOMPARE(int(s.size()), 10);
    std::thread::id soundThread = s[0].thread;
    std::thread::id commonThread = s[1].thread;
    QVERIFY(soundThread != std::this_thread::get_id());
    QVERIFY(commonThread != std::this_thread::get_id());
    QVERIFY(soundThread != commonThread);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(s[size_t(2 * i)].thread, soundThread);
        QCOMPARE(s[size_t(2 * i)].args, (QVariantList{i, 0}));
        QCOMPARE(s[size_t(2 * i + 1)].thread, commonThread);
        QCOMPARE(s[size_t(2 * i + 1)].args, (QVariantList{i, 10 + i}));
    }
}

void TestSimServices::automaticSoundConfirmsAndUpdatesGetter()
{
    app_sound_register_callback(0, soundCallback);
    int balance = 7;
    // Without automatic mode a set call is only journaled: no callback follows, and the getter
    // still leaves the caller's 7 alone.
    app_sound_set_param_value(SND_PARAM_BALANCE, 3);
    QVERIFY(simsvc::waitIdle());
    QVERIFY(seen().empty()); // automatic mode is off by default
    app_sound_get_balance(&balance);
    QCOMPARE(balance, 7);

    simsvc::setAutoMode(Service::Sound, true);
    // Every set call must be confirmed on its own, without merging quick repeats. The expected 22
    // entries are 20 for balance, one for the equalizer band and one for the beep; the speed
    // volume adds none.
    for (int v = 0; v < 20; ++v)
        app_sound_set_param_value(SND_PARAM_BALANCE, v);
    app_sound_set_param_value(SND_PARAM_EQ_BAND_3, 9);
    app_sound_set_param_value(SND_PARAM_SPEED_VOL, 2); // no confirmation
    app_sound_set_beep_setting(1);
    QVERIFY(simsvc::waitIdle());
    const std::vector<Seen> s = seen();
    QCOMPARE(int(s.size()), 22);
    // A confirmation carries the response code and the result 0, not the value that was set. The
    // value is visible only through the getter, which returns 19, the last one sent.
    for (int v = 0; v < 20; ++v)
        QCOMPARE(s[size_t(v)].args, (QVariantList{int(SND_RESP_BALANCE), 0}));
    QCOMPARE(s[20].args, (QVariantList{int(SND_RESP_EQ_BAND_3), 0}));
    QCOMPARE(s[21].args, (QVariantList{int(SND_RESP_BEEP), 0}));
    QVERIFY(s[0].thread != std::this_thread::get_id());
    app_sound_get_balance(&balance);
    QCOMPARE(balance, 19);
    int band = 0, beep = 0;
    app_sound_get_eq_band_3(&band);
    app_sound_get_beep_setting(&beep);
    QCOMPARE(band, 9);
    QCOMPARE(beep, 1);

    // Equalizer presets 4 and 5 are reported the other way round.
    for (int preset : {4, 5, 6}) {
        // The getter is read straight after the set, with no wait, so the stored value has to
        // change during the call itself; only the confirmation is queued. Setting 4 must read back
        // as 9 - 4 = 5, setting 5 as 4, and 6 stays 6.
        app_sound_set_param_value(SND_PARAM_EQ, preset);
        int reported = -1;
        app_sound_get_eq(&reported);
        QCOMPARE(reported, preset == 6 ? 6 : 9 - preset);
    }
    // Lets the confirmations of the preset loop arrive before the test ends.
    QVERIFY(simsvc::waitIdle());
}

void TestSimServices::journalRecordsCallsAndHidesSecrets()
{
    wifi_net_t w = nullptr;
    zel_net_new(&w);
    app_net_handle_t n = nullptr;
    app_net_attach(&n);
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    // One recognizable text is used for every secret parameter, so a single search at the end of
    // the test covers all the calls. It must not occur in any of the other arguments.
    const char* key = "TopSecretKey99";
    zel_wpa_wifi_connect(w, "Home", 3, key);
    zel_net_manual_add_net(w, "Hidden", key, 2);
    zel_net_ap_set_passwd(w, key);
    // The name is passed as UTF-8 bytes, c3 a4 for the last letter, and the journal has to hold it
    // decoded as one character.
    zel_net_ap_set_ssid(w, "Car \xc3\xa4");
    app_net_security_password_check(n, key);
    app_net_flow_alert_set(n, 8192.5);
    hmi_set_time_t t{};
    t.year = 2020;
    t.month = 3;
    app_common_set_time(h, t, 1);
    app_common_set_dimming_setting(h, 16, 5, 15, 15, 15, 15);

    const QList<simsvc::Call> wifi = simsvc::takeCalls(Service::Wifi);
    // Also shows that handles are left out of the journal: the first argument of
    // zel_wpa_wifi_connect is the handle, yet the entry begins with the network name. Secrets keep
    // their position as ***, so the number of arguments stays right.
    QCOMPARE(joined(wifi), QStringLiteral("zel_net_new() zel_wpa_wifi_connect(Home,3,***) "
                                          "zel_net_manual_add_net(Hidden,***,2) zel_net_ap_set_passwd(***) "
                                          "zel_net_ap_set_ssid(Car \u00e4)"));
    // The joined text cannot tell the number 3 from a text "3", so the type is checked separately.
    QCOMPARE(wifi.at(1).args.at(1).userType(), int(QMetaType::Int));
    const QList<simsvc::Call> net = simsvc::takeCalls(Service::Net);
    QCOMPARE(joined(net), QStringLiteral("app_net_attach() app_net_security_password_check(***) "
                                         "app_net_flow_alert_set(8192.5)"));
    QCOMPARE(net.at(2).args.at(0).userType(), int(QMetaType::Double));
    const QList<simsvc::Call> common = simsvc::takeCalls(Service::Common);
    QCOMPARE(common.size(), 3);
    QCOMPARE(common.at(1).fn, QStringLiteral("app_common_set_time"));
    // A struct argument is journaled as its raw bytes, so it can be compared with the bytes of the
    // struct that was passed.
    QCOMPARE(common.at(1).args, (QVariantList{bytesOf(t), 1}));
    QCOMPARE(common.at(2).args, (QVariantList{16, 5, 15, 15, 15, 15}));
    // Consumed; peek does not consume.
    QVERIFY(simsvc::takeCalls(Service::Wifi).isEmpty());
    // A null out pointer is accepted and the call is still journaled, which makes this a cheap way
    // to produce exactly one entry. Peeking twice must then find it both times.
    app_sound_get_bass(nullptr);
    QCOMPARE(simsvc::peekCalls(Service::Sound).size(), 1);
    QCOMPARE(simsvc::peekCalls(Service::Sound).size(), 1);
    // The key never entered the journal in any form.
    for (const simsvc::Call& c : wifi + net + common) {
        for (const QVariant& a : c.args)
            QVERIFY(!a.toByteArray().contains(key));
    }
}

void TestSimServices::getterWithoutAnswerLeavesPreset()
{
    int value = 7;
    app_sound_get_fader(&value);
    QCOMPARE(value, 7);
    // Deliberately not zero: a getter that cleared the record instead of leaving it alone would be
    // noticed. The second value, dimmingVehicleDarkon, is the one checked.
    app_comm_dimming_setting_t d{7, 4, 7, 7, 7, 7, 0};
    app_common_get_dimming_setting(nullptr, &d);
    QCOMPARE(d.dimmingVehicleDarkon, 4);
    char ssid[ZEL_NET_AP_SSID_LEN] = "preset";
    zel_net_ap_get_ssid(nullptr, ssid);
    QCOMPARE(ssid, "preset");
    QCOMPARE(zel_wpa_wifi_connect(nullptr, "x", 0, "y"), 0); // results default to 0
}

void TestSimServices::answersFillOutParameters()
{
    QCOMPARE(simsvc::setAnswer(Service::Sound, QStringLiteral("app_sound_get_balance"), 12), QString());
    int balance = 7;
    app_sound_get_balance(&balance);
    QCOMPARE(balance, 12);

    // Several outs, in parameter order; a null element leaves its out alone.
    QCOMPARE(simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_net_get_total_on_off_state"),
                               QVariantList{0, 1}),
             QString());
    int sw = 5, ap = 5;
    zel_net_get_total_on_off_state(nullptr, &sw, &ap);
    QCOMPARE(sw, 0);
    QCOMPARE(ap, 1);
    // An invalid QVariant as a list element means "do not write this one". So accon keeps its
    // preset 1, while beltup is overwritten with 0.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_seat_memory_status"),
                               QVariantList{QVariant(), 0}),
             QString());
    int accon = 1, beltup = 1;
    app_common_get_seat_memory_status(nullptr, &accon, &beltup);
    QCOMPARE(accon, 1);
    QCOMPARE(beltup, 0);

    // A record: shorter bytes are zero-padded.
    app_comm_dimming_setting_t answer{};
    answer.dimmingVehicleDarkoff = 11;
    answer.dimmingVehicleDarkon = 3;
    // The first eight bytes cover just the two fields set above, 11 and 3. The rest has to be
    // written as zero rather than skipped, which is why dayNightStatus starts at 1 below and is
    // expected to become 0.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_dimming_setting"),
                               bytesOf(answer).left(8)),
             QString());
    app_comm_dimming_setting_t d{7, 4, 7, 7, 7, 7, 1};
    app_common_get_dimming_setting(nullptr, &d);
    QCOMPARE(d.dimmingVehicleDarkoff, 11);
    QCOMPARE(d.dimmingVehicleDarkon, 3);
    QCOMPARE(d.dayNightStatus, 0);

    // Narrow and floating outs, texts and byte buffers, results.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_car_speed"), 65535),
             QString());
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_rcv_stat_hud_level"), 20),
             QString());
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_diag_get_soc_temperature"), 71.5),
             QString());
    QCOMPARE(
        simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_net_ap_get_ssid"), QStringLiteral("Car \u00e4")),
        QString());
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_software_version"),
                               QByteArray(12, '\xff')),
             QString());
    QCOMPARE(simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_wpa_wifi_connect"), 1), QString());
    uint16_t speed = 0;
    uint8_t angle = 10;
    double soc = 0.0;
    char ssid[ZEL_NET_AP_SSID_LEN];
    // Filled with a non-zero character so that the zero checked in the last byte can only have
    // been written by the getter, not have been there before.
    std::memset(ssid, 'x', sizeof ssid);
    char version[APP_COMM_VERSION_LEN + 1];
    // The version is a plain byte buffer without a terminator: all 12 bytes are data. A getter
    // that added a closing zero would overwrite this byte.
    version[APP_COMM_VERSION_LEN] = 'G'; // guard byte past the buffer
    app_common_get_car_speed(nullptr, &speed);
    app_common_get_rcv_stat_hud_level(nullptr, &angle);
    app_diag_get_soc_temperature(&soc);
    zel_net_ap_get_ssid(nullptr, ssid);
    app_common_get_software_version(nullptr, version);
    QCOMPARE(int(speed), 65535);
    QCOMPARE(int(angle), 20);
    QCOMPARE(soc, 71.5);
    QCOMPARE(QString::fromUtf8(ssid), QStringLiteral("Car \u00e4"));
    QCOMPARE(ssid[ZEL_NET_AP_SSID_LEN - 1], '\0');
    QCOMPARE(QByteArray(version, APP_COMM_VERSION_LEN), QByteArray(12, '\xff'));
    QCOMPARE(version[APP_COMM_VERSION_LEN], 'G');
    QCOMPARE(zel_wpa_wifi_connect(nullptr, "x", 0, "y"), 1);

    // A rejected answer leaves the previous one in place.
    QVERIFY(!simsvc::setAnswer(Service::Sound, QStringLiteral("app_sound_get_balance"), QStringLiteral("x"))
                 .isEmpty());
    app_sound_get_balance(&balance);
    QCOMPARE(balance, 12);

    simsvc::clearAnswer(Service::Sound, QStringLiteral("app_sound_get_balance"));
    balance = 7;
    app_sound_get_balance(&balance);
    QCOMPARE(balance, 7);
}

void TestSimServices::recordArrayAnswerReplacesBlock()
{
    // The caller's block, as the plug-in allocates it: one record.
    wpa_bss_info_t* block = static_cast<wpa_bss_info_t*>(std::malloc(sizeof(wpa_bss_info_t)));
    std::memset(block, 0, sizeof(wpa_bss_info_t));
    int count = 0;
    QVariantList records;
    for (int i = 0; i < 3; ++i) {
        wpa_bss_info_t r{};
        std::snprintf(r.ssid, sizeof r.ssid, "net%d", i);
        r.signal_level = -40 - i;
        records << bytesOf(r);
    }
    // No count is given, so it follows from the number of records, here 3. Names and signal levels
    // differ per record (net0 with -40 up to net2 with -42), so a wrong record size or order would
    // show.
    QCOMPARE(simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_wpa_get_wifi_list"),
                               QVariantMap{{QStringLiteral("records"), records}}),
             QString());
    zel_wpa_get_wifi_list(nullptr, &block, &count);
    QCOMPARE(count, 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(QString::fromUtf8(block[i].ssid), QStringLiteral("net%1").arg(i));
        QCOMPARE(block[i].signal_level, -40 - i);
    }
    // An empty list keeps a block of one (cleared) record and counts 0.
    QCOMPARE(simsvc::setAnswer(
                 Service::Wifi, QStringLiteral("zel_wpa_get_wifi_list"),
                 QVariantMap{{QStringLiteral("count"), 0}, {QStringLiteral("records"), QVariantList()}}),
             QString());
    zel_wpa_get_wifi_list(nullptr, &block, &count);
    QCOMPARE(count, 0);
    QVERIFY(block != nullptr);
    QCOMPARE(block[0].ssid[0], '\0');
    std::free(block);

    // White list: a count below the records given; the block holds them all.
    ap_bw_list_info_t* white = static_cast<ap_bw_list_info_t*>(std::calloc(1, sizeof(ap_bw_list_info_t)));
    ap_bw_list_info_t entry{};
    std::strcpy(entry.bssid, "aa:bb:cc:dd:ee:ff");
    QCOMPARE(simsvc::setAnswer(
                 Service::Wifi, QStringLiteral("zel_net_ap_get_bw_list"),
                 QVariantMap{{QStringLiteral("count"), 1},
                             {QStringLiteral("records"), QVariantList{bytesOf(entry), bytesOf(entry)}}}),
             QString());
    // The reported count is 1, yet the second record is read below. That is within the block,
    // because its size follows from the two records given and not from the count.
    zel_net_ap_get_bw_list(nullptr, &white, &count);
    QCOMPARE(count, 1);
    QCOMPARE(QString::fromLatin1(white[1].bssid), QStringLiteral("aa:bb:cc:dd:ee:ff"));
    std::free(white);
}

void TestSimServices::nullHandleForAttach()
{
    app_common_handle_t h = nullptr;
    app_net_handle_t n = nullptr;
    wifi_net_t w = nullptr;
    app_common_attach(&h);
    app_net_attach(&n);
    zel_net_new(&w);
    QVERIFY(h != nullptr);
    QVERIFY(n != nullptr);
    QVERIFY(w != nullptr);
    // Covers both ways to write a null answer: a QVariant holding nullptr here and for
    // zel_net_new, and an invalid QVariant for app_net_attach.
    QCOMPARE(
        simsvc::setAnswer(Service::Common, QStringLiteral("app_common_attach"), QVariant::fromValue(nullptr)),
        QString());
    QCOMPARE(simsvc::setAnswer(Service::Net, QStringLiteral("app_net_attach"), QVariant()), QString());
    QCOMPARE(simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_net_new"), QVariant::fromValue(nullptr)),
             QString());
    // The handles are still non-null from the first round, so the calls have to write null into
    // them; merely leaving them alone would fail. Clearing the answer then brings back a usable
    // handle.
    app_common_attach(&h);
    app_net_attach(&n);
    zel_net_new(&w);
    QVERIFY(h == nullptr);
    QVERIFY(n == nullptr);
    QVERIFY(w == nullptr);
    simsvc::clearAnswer(Service::Common, QStringLiteral("app_common_attach"));
    app_common_attach(&h);
    QVERIFY(h != nullptr);
}

void TestSimServices::answerErrors_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("fn");
    QTest::addColumn<QVariant>("value");
    // Matched as a part of the error, so the wording around it may change. It must never be empty,
    // because every text contains the empty one and the row would then pass even for an accepted
    // answer.
    QTest::addColumn<QString>("expected"); // part of the error text

    const int sound = int(Service::Sound), common = int(Service::Common), wifi = int(Service::Wifi);
    QTest::newRow("unknown function") << sound << "app_sound_get_volume" << QVariant(1) << "unknown function";
    QTest::newRow("text for int") << sound << "app_sound_get_bass" << QVariant(QStringLiteral("3"))
                                  << "integer";
    QTest::newRow("fraction for int") << sound << "app_sound_get_bass" << QVariant(2.5) << "integer";
    // One above the largest uint8_t value, 255: it has to be refused rather than wrapped to 0.
    QTest::newRow("uint8 range") << common << "app_common_get_rcv_stat_hud_level" << QVariant(256)
                                 << "outside";
    QTest::newRow("oversize record") << common << "app_common_get_dimming_setting"
                                     << QVariant(QByteArray(29, 0)) << "29 bytes";
    QTest::newRow("int for record") << common << "app_common_get_lock_setting" << QVariant(3)
                                    << "a record of 20 bytes (hex) is expected, got a number";
    // One character more than the 19 that the buffer can take, so the text is refused instead of
    // being cut.
    QTest::newRow("text too long") << wifi << "zel_net_get_dns_value"
                                   << QVariant(QString(20, QLatin1Char('1'))) << "buffer holds 19";
    QTest::newRow("outs count") << wifi << "zel_net_get_total_on_off_state" << QVariant(QVariantList{1})
                                << "2 values";
    QTest::newRow("outs not a list") << wifi << "zel_net_get_total_on_off_state" << QVariant(1)
                                     << "an array of 2 values";
    QTest::newRow("array not a map") << wifi << "zel_wpa_get_wifi_list" << QVariant(QVariantList{})
                                     << "records";
    QTest::newRow("array bad key") << wifi << "zel_wpa_get_wifi_list"
                                   << QVariant(QVariantMap{{QStringLiteral("list"), QVariantList{}}})
                                   << "unknown key";
    QTest::newRow("array oversize record")
        << wifi << "zel_wpa_get_wifi_list"
        << QVariant(QVariantMap{{QStringLiteral("records"), QVariantList{QByteArray(289, 0)}}})
        << "records[0]";
    QTest::newRow("array negative count") << wifi << "zel_net_ap_get_bw_list"
                                          << QVariant(QVariantMap{{QStringLiteral("count"), -1}}) << "count";
    // A count above the records given: the list would be read past its end.
    QTest::newRow("array count above records")
        << wifi << "zel_wpa_get_wifi_list"
        << QVariant(QVariantMap{{QStringLiteral("count"), 100000000},
                                {QStringLiteral("records"), QVariantList{QByteArray(288, 0)}}})
        << "outside";
    QTest::newRow("array count without records")
        << wifi << "zel_net_ap_get_bw_list" << QVariant(QVariantMap{{QStringLiteral("count"), 2}})
        << "count: 2 is more than the 0 records given";
    // The second record has only 10 bytes, which is allowed since short records are padded. The
    // count of 3 against two records is therefore the only reason to refuse this answer.
    QTest::newRow("array count one above")
        << wifi << "zel_wpa_get_wifi_list"
        << QVariant(
               QVariantMap{{QStringLiteral("count"), 3},
                           {QStringLiteral("records"), QVariantList{QByteArray(288, 0), QByteArray(10, 0)}}})
        << "count: 3 is more than the 2 records given";
    QTest::newRow("handle text") << common << "app_common_attach" << QVariant(QStringLiteral("x")) << "null";
}

void TestSimServices::answerErrors()
{
    QFETCH(int, service);
    QFETCH(QString, fn);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    // An accepted answer gives an empty error, which contains none of the expected texts, so a row
    // also fails if the service takes the value.
    const QString error = simsvc::setAnswer(Service(service), fn, value);
    QVERIFY2(error.contains(expected), qPrintable(error));
}

void TestSimServices::injectConvertsArguments()
{
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    // Just a recognizable number in pointer form. Nothing here dereferences it; the lock callback
    // records it, and the test compares it at the end.
    void* user = reinterpret_cast<void*>(quintptr(0x1234));
    app_common_register_callback(h, APP_COMM_EVT_LOCK, reinterpret_cast<app_common_callback_t>(lockCallback),
                                 user);
    app_common_register_callback(h, APP_COMM_EVT_CAR_SPEED,
                                 reinterpret_cast<app_common_callback_t>(speedCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_HUD_ANGLE,
                                 reinterpret_cast<app_common_callback_t>(hudAngleCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_LINE_DIAG,
                                 reinterpret_cast<app_common_callback_t>(lineDiagCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_SYSTIME,
                                 reinterpret_cast<app_common_callback_t>(systimeCallback), nullptr);
    QVERIFY(simsvc::registered(Service::Common).contains(QStringLiteral("18")));

    app_comm_get_lock_info_t lock{};
    lock.lock_unlock_sts = 1;
    lock.lock_unlock_feedback_sts = 2;
    lock.speed_lock_chg_flag = 1;
    // Shorter than the record: the rest is zero.
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("18"), {bytesOf(lock)}), QString());
    // Only the first four bytes are given, which hold lock_unlock_sts. The feedback status 2 and
    // the speed flag 1 are cut off, so the callback must see {1, 0, 0} where the full record gave
    // {1, 2, 1}.
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("18"), {bytesOf(lock).left(4)}), QString());
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("17"), {42.5}), QString());
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("28"), {200}), QString());
    app_comm_line_diag_t diag{};
    diag.can_time_info.year = 2024;
    diag.can_time_info.form = 1;
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("6"), {APP_COMM_CAN_TIME_INFO, bytesOf(diag)}),
             QString());
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("16"), {}), QString());

    app_net_handle_t n = nullptr;
    app_net_attach(&n);
    app_net_register_callback(n, netCallback);
    // With only a text given, data_len is its length: "1536,x,10240" has 4 + 1 + 1 + 1 + 5 = 12
    // characters. The next injection states data_len itself, and 99 is passed on although "fail"
    // has four characters.
    QCOMPARE(simsvc::inject(Service::Net, QStringLiteral("net"),
                            {APP_NET_FLOW_QUERY_RESULT, APP_NET_HTTP_RETUN_OK,
                             QVariantMap{{QStringLiteral("text"), QStringLiteral("1536,x,10240")}}}),
             QString());
    QCOMPARE(simsvc::inject(Service::Net, QStringLiteral("net"),
                            {16, 1,
                             QVariantMap{{QStringLiteral("text"), QStringLiteral("fail")},
                                         {QStringLiteral("data_len"), 99}}}),
             QString());
    // An invalid QVariant in place of the record makes the callback receive a null data pointer,
    // which netCallback records as an invalid value and -1.
    QCOMPARE(simsvc::inject(Service::Net, QStringLiteral("net"), {15, 2, QVariant()}), QString());

    const std::vector<Seen> s = seen();
    // Six entries from the common service, two of them for the lock event, and then three from the
    // network service.
    QCOMPARE(int(s.size()), 9);
    QCOMPARE(s[0].args, (QVariantList{1, 2, 1, QVariant::fromValue(quintptr(0x1234))}));
    QCOMPARE(s[1].args, (QVariantList{1, 0, 0, QVariant::fromValue(quintptr(0x1234))}));
    QCOMPARE(s[2].args, (QVariantList{42.5}));
    QCOMPARE(s[3].args, (QVariantList{200}));
    QCOMPARE(s[4].args, (QVariantList{int(APP_COMM_CAN_TIME_INFO), 2024, 1}));
    QCOMPARE(s[5].event, QStringLiteral("16"));
    QCOMPARE(s[6].args, (QVariantList{14, 2, QStringLiteral("1536,x,10240"), 12}));
    QCOMPARE(s[7].args, (QVariantList{16, 1, QStringLiteral("fail"), 99}));
    QCOMPARE(s[8].args, (QVariantList{15, 2, QVariant(), -1}));
    // Injections are not journaled as plug-in calls.
    QCOMPARE(simsvc::takeCalls(Service::Net).size(), 2);
}

void TestSimServices::injectedPointersStayValidUntilNextInjection()
{
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    app_common_register_callback(h, APP_COMM_EVT_NAVI_TIME,
                                 reinterpret_cast<app_common_callback_t>(naviTimeCallback), nullptr);
    app_comm_gps_date_time_t gps{};
    std::memcpy(gps.time, "163000", 6);
    std::memcpy(gps.date, "311219", 6);
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("57"), {bytesOf(gps)}), QString());
    // Read after the callback returned, as a queued slot would (ASan checks).
    QVERIFY(g_lastGps != nullptr);
    // The date was not recorded by the callback, so this reads the service's own memory after the
    // callback has returned.
    QCOMPARE(QByteArray(g_lastGps->date, 6), QByteArray("311219"));
    // A null argument for a record parameter is passed on as a null pointer, and the callback then
    // stores that in g_lastGps. Nothing may be read through it after this.
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("57"), {QVariant()}), QString());
    const std::vector<Seen> s = seen();
    QCOMPARE(int(s.size()), 2);
    QCOMPARE(s[0].args, (QVariantList{QByteArray("163000"), 0}));
    QCOMPARE(s[1].args, (QVariantList{QVariant(), -1}));
}

void TestSimServices::hotspotListOwnership()
{
    wifi_net_t w = nullptr;
    zel_net_new(&w);
    zel_net_register_callback(w, wifiStateCallback, apListCallback);
    QCOMPARE(simsvc::registered(Service::Wifi),
             (QStringList{QStringLiteral("state"), QStringLiteral("aplist")}));
    QVariantList list;
    for (int i = 0; i < 3; ++i) {
        station_info_t st{};
        std::snprintf(st.device_name, sizeof st.device_name, "phone%d", i);
        st.station_count = 3;
        // Four bytes short of the full 288, so each element has to be padded on its own. If the
        // bytes were simply joined, the name of the third element would no longer be found at its
        // place.
        list << bytesOf(st).left(284);
    }
    // 47: the list goes to the callback, which keeps and later frees it.
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("aplist"), {47, list}), QString());
    QVERIFY(g_keptList != nullptr);
    QCOMPARE(QString::fromUtf8(g_keptList[2].device_name), QStringLiteral("phone2"));
    // The second delivery makes the callback free the first list, so the service must have built a
    // separate copy for each injection and must not touch it after the callback.
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("aplist"), {47, list}), QString());
    // Another code: the service releases its list (a leak would fail ASan).
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("aplist"), {46, list}), QString());
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("aplist"), {47, QVariant()}), QString());
    // Null and empty differ: the line above passes a null pointer, recorded as -1, while an empty
    // list arrives as a real block whose first element counts 0. With code 47 the callback takes
    // over that block too.
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("aplist"), {47, QVariantList()}), QString());
    QCOMPARE(simsvc::inject(Service::Wifi, QStringLiteral("state"), {49}), QString());
    const std::vector<Seen> s = seen();
    QCOMPARE(int(s.size()), 6);
    QCOMPARE(s[0].args, (QVariantList{47, 3, QStringLiteral("phone0")}));
    QCOMPARE(s[2].args, (QVariantList{46, 3, QStringLiteral("phone0")}));
    QCOMPARE(s[3].args, (QVariantList{47, -1, QString()}));
    QCOMPARE(s[4].args, (QVariantList{47, 0, QString()}));
    QCOMPARE(s[5].args, (QVariantList{49}));
}

void TestSimServices::injectErrors_data()
{
    QTest::addColumn<int>("service");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QVariantList>("args");
    QTest::addColumn<QString>("expected");

    const int common = int(Service::Common), wifi = int(Service::Wifi), net = int(Service::Net);
    QTest::newRow("unknown event") << common << "99" << QVariantList{} << "unknown event";
    QTest::newRow("unknown wifi event") << wifi << "scan" << QVariantList{} << "unknown event";
    // The test itself registers a null callback for this event before injecting, so the row does
    // not depend on what earlier tests registered.
    QTest::newRow("not registered") << common << "63" << QVariantList{} << "no callback registered";
    QTest::newRow("too few") << common << "18" << QVariantList{} << "1 arguments are expected, got 0";
    QTest::newRow("too many") << common << "13" << QVariantList{1, 2, 3} << "2 arguments are expected, got 3";
    QTest::newRow("text for int") << common << "13" << QVariantList{QStringLiteral("a"), 1} << "integer";
    QTest::newRow("int for record") << common << "18" << QVariantList{5}
                                    << "a record of 28 bytes (hex) is expected, got a number";
    QTest::newRow("oversize record") << common << "18" << QVariantList{QByteArray(29, 0)} << "29 bytes";
    QTest::newRow("uint8 range") << common << "28" << QVariantList{300} << "outside";
    // Counted from 0, as the console's args array and its other errors count them.
    QTest::newRow("second argument") << common << "13" << QVariantList{1, QStringLiteral("a")}
                                     << "event 13 args[1]: ";
    QTest::newRow("station record oversize")
        << wifi << "aplist" << QVariantList{47, QVariantList{QByteArray(289, 0)}} << "289 bytes";
    {
        // The first element counts more elements than were given.
        station_info_t first{};
        // The first element claims five entries while two are given. A callback trusting that
        // number would read past the block, so the injection is refused before the callback is
        // called.
        first.station_count = 5;
        QTest::newRow("station count above records")
            << wifi << "aplist" << QVariantList{47, QVariantList{bytesOf(first), QByteArray(288, 0)}}
            << "station_count 5 is more than the 2 records given";
    }
    QTest::newRow("net record form") << net << "net" << QVariantList{14, 2, QStringLiteral("text")}
                                     << "data_len";
    QTest::newRow("net record key") << net << "net"
                                    << QVariantList{14, 2, QVariantMap{{QStringLiteral("txt"), QString()}}}
                                    << "unknown key";
}

void TestSimServices::injectErrors()
{
    QFETCH(int, service);
    QFETCH(QString, event);
    QFETCH(QVariantList, args);
    QFETCH(QString, expected);
    // Make sure what should be registered is.
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    // Registered anew for every data row, so that a row fails for the reason it names and not
    // because a callback is missing. Rows for an unknown event or a missing callback do not need
    // them.
    app_common_register_callback(h, APP_COMM_EVT_LOCK, reinterpret_cast<app_common_callback_t>(lockCallback),
                                 nullptr);
    app_common_register_callback(h, APP_COMM_EVT_CAN_MODE,
                                 reinterpret_cast<app_common_callback_t>(canModeCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_HUD_ANGLE,
                                 reinterpret_cast<app_common_callback_t>(hudAngleCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_SOC_HIGH_TEMP, nullptr, nullptr); // removes
    zel_net_register_callback(nullptr, wifiStateCallback, apListCallback);
    app_net_register_callback(nullptr, netCallback);

    const QString error = simsvc::inject(Service(service), event, args);
    QVERIFY2(error.contains(expected), qPrintable(error));
    // A refused injection must not reach the callback at all, not even with default or partly
    // converted arguments.
    QVERIFY(seen().empty());
}

// A burst returns before the calls ran; they run on the service's thread, in
// order, behind earlier work and ahead of later work of that service.
void TestSimServices::injectBurstQueuesCallsOnServiceThread()
{
    app_sound_register_callback(0, soundCallback);
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    app_common_register_callback(h, APP_COMM_EVT_LOCK, reinterpret_cast<app_common_callback_t>(lockCallback),
                                 nullptr);
    zel_net_register_callback(nullptr, wifiStateCallback, apListCallback);

    app_comm_get_lock_info_t lock{};
    lock.lock_unlock_sts = 1;
    lock.lock_unlock_chg_flag = 1;
    constexpr int kCount = 500;
    // The calls are still being worked off when this returns, so the order of the two services
    // against each other is open. Only the order within one service is checked below.
    QCOMPARE(simsvc::injectBurst(Service::Sound, QStringLiteral("sound"), {5, 0}, kCount), QString());
    QCOMPARE(simsvc::injectBurst(Service::Common, QStringLiteral("18"), {bytesOf(lock)}, 2), QString());
    // A plain inject on the same service has to wait its turn behind the 500 queued calls, so its
    // 7 must be the last sound entry.
    QCOMPARE(simsvc::inject(Service::Sound, QStringLiteral("sound"), {7, 0}), QString());
    // A count of 0 is accepted and queues nothing, so the total stays at 500 + 1 and no entry with
    // 9 appears.
    QCOMPARE(simsvc::injectBurst(Service::Sound, QStringLiteral("sound"), {9, 0}, 0), QString());
    QVERIFY(simsvc::waitIdle());

    std::vector<Seen> sound;
    std::vector<Seen> common;
    // Splits the record by service, because entries of the two threads may be mixed in any way.
    for (const Seen& one : seen()) {
        (one.event == QLatin1String("sound") ? sound : common).push_back(one);
    }
    QCOMPARE(int(sound.size()), kCount + 1);
    QVERIFY(sound[0].thread != std::this_thread::get_id());
    for (int i = 0; i < kCount; ++i) {
        QCOMPARE(sound[size_t(i)].thread, sound[0].thread);
        QCOMPARE(sound[size_t(i)].args, (QVariantList{5, 0}));
    }
    QCOMPARE(sound.back().args, (QVariantList{7, 0}));
    QCOMPARE(int(common.size()), 2);
    QCOMPARE(common[0].args, common[1].args);
    QCOMPARE(common[0].args.value(0).toInt(), 1);

    // Errors come back at once and queue nothing.
    clearSeen();
    QVERIFY(simsvc::injectBurst(Service::Common, QStringLiteral("999"), {}, 3)
                .contains(QLatin1String("unknown event")));
    app_common_register_callback(h, APP_COMM_EVT_SOC_HIGH_TEMP, nullptr, nullptr); // removes
    QVERIFY(simsvc::injectBurst(Service::Common, QStringLiteral("63"), {}, 3)
                .contains(QLatin1String("no callback")));
    // One argument where the sound callback takes two: the arguments are checked when the burst is
    // requested, not when the queued calls run.
    QVERIFY(!simsvc::injectBurst(Service::Sound, QStringLiteral("sound"), {5}, 3).isEmpty());
    // The hotspot client list is handed over with each call: one copy cannot serve two.
    QVERIFY(simsvc::injectBurst(Service::Wifi, QStringLiteral("aplist"), {46, QVariantList{}}, 2)
                .contains(QLatin1String("burst")));
    QVERIFY(simsvc::waitIdle());
    QVERIFY(seen().empty());
}

void TestSimServices::reentrantCallFromCallback()
{
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    app_common_register_callback(h, APP_COMM_EVT_WELCOME_LIGHT,
                                 reinterpret_cast<app_common_callback_t>(reentrantCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_SYSTIME,
                                 reinterpret_cast<app_common_callback_t>(systimeCallback), nullptr);
    // Gives the callback's getter a value other than its preset of -1, so that the recorded 6
    // proves the getter was answered inside the callback.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_LCD_backlight"), 6),
             QString());
    // The service already holds welcome light 2: the callback's echo changes
    // nothing, so automatic mode sends no further notification.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_common_get_welcome_light"), 2),
             QString());
    simsvc::setAutoModeAll(true);
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("10"), {2}), QString());
    QVERIFY(simsvc::waitIdle());
    const std::vector<Seen> s = seen();
    QCOMPARE(int(s.size()), 2);
    QCOMPARE(s[0].event, QStringLiteral("16")); // the nested injection ran inside the callback
    QCOMPARE(s[0].thread, s[1].thread);
    QCOMPARE(s[1].args, (QVariantList{2, 6, QString()}));
    // The last three calls are those made inside the callback. Neither the injections, the nested
    // one included, nor the answers set by the test appear in the journal.
    QCOMPARE(joined(simsvc::takeCalls(Service::Common)),
             QStringLiteral(
                 "app_common_attach() app_common_register_callback(10) app_common_register_callback(16) "
                 "app_common_attach() app_common_get_LCD_backlight() app_common_set_welcome_light(2)"));
}

void TestSimServices::processManagerPendingStart()
{
    g_started = 0;
    QCOMPARE(zel_cas_get_proc_state(g_info, "app-common"), 0); // running by default
    simsvc::setProcessState(QStringLiteral("app-sound"), 1);
    QCOMPARE(zel_cas_get_proc_state(g_info, "app-sound"), 1);
    zel_cas_start_proc_async(g_info, "app-sound", startCallback);
    QVERIFY(simsvc::waitIdle());
    QCOMPARE(g_started.load(), 0); // not in automatic mode
    QCOMPARE(simsvc::pendingStarts(), QStringList{QStringLiteral("app-sound")});
    // The count is checked right after this without a wait, so startProcess() has to return only
    // when the start callback has run. It also sets the state to 0 before calling back, as the
    // value seen in the callback shows.
    QCOMPARE(simsvc::startProcess(QStringLiteral("app-sound")), QString());
    QCOMPARE(g_started.load(), 1);
    QVERIFY(g_startThread != std::this_thread::get_id());
    QCOMPARE(g_stateSeenInStart, 0); // up when its start callback runs
    QCOMPARE(simsvc::processState(QStringLiteral("app-sound")), 0);
    QVERIFY(simsvc::pendingStarts().isEmpty());
    // The first start used up the request. A second one finds nothing pending and is refused, so
    // the callback runs once per request.
    QVERIFY(simsvc::startProcess(QStringLiteral("app-sound")).contains(QStringLiteral("no start")));
    // The second query for app-sound, last in the list, comes from startCallback.
    // setProcessState(), processState() and startProcess() belong to the control side and leave no
    // entry.
    QCOMPARE(joined(simsvc::takeCalls(Service::Process)),
             QStringLiteral("zel_cas_get_proc_state(app-common) zel_cas_get_proc_state(app-sound) "
                            "zel_cas_start_proc_async(app-sound) zel_cas_get_proc_state(app-sound)"));
}

void TestSimServices::processManagerAutomaticStart()
{
    g_started = 0;
    simsvc::setProcessState(QStringLiteral("app-sound"), 1);
    simsvc::setAutoMode(Service::Process, true);
    zel_cas_start_proc_async(g_info, "app-sound", startCallback);
    QVERIFY(simsvc::waitIdle());
    // The same request as in the pending case, but here automatic mode carries it out without
    // startProcess(), and nothing is left pending.
    QCOMPARE(g_started.load(), 1);
    QCOMPARE(simsvc::processState(QStringLiteral("app-sound")), 0);
    QVERIFY(simsvc::pendingStarts().isEmpty());
}

void TestSimServices::waitIdleCoversQueuedAndRunningWork()
{
    QVERIFY(simsvc::idle());
    app_sound_register_callback(0, blockingSoundCallback);
    simsvc::setAutoMode(Service::Sound, true);
    // The confirmation of this call runs blockingSoundCallback on the service's thread, where it
    // waits for a permit. The set call itself returns, or the test could never get to the release.
    app_sound_set_param_value(SND_PARAM_FADER, 1); // running, then blocked
    app_sound_set_param_value(SND_PARAM_FADER, 2); // queued behind it
    QVERIFY(!simsvc::idle());
    // With the callback blocked, a wait of 1 must run out and report false instead of hanging.
    QVERIFY(!simsvc::waitIdle(1));
    // Two permits for two confirmations. With one, the second callback would stay blocked and the
    // wait below would fail.
    g_release.release(2);
    QVERIFY(simsvc::waitIdle());
    QVERIFY(simsvc::idle());
    QCOMPARE(int(seen().size()), 2);
    // Registrations outlive reset(). If the blocking callback stayed in place, the next sound
    // notification in a later test would wait for a permit that nobody releases.
    app_sound_register_callback(0, soundCallback);
}

void TestSimServices::resetClearsStateButKeepsCallbacks()
{
    app_sound_register_callback(0, soundCallback);
    simsvc::setAnswer(Service::Sound, QStringLiteral("app_sound_get_bass"), 3);
    simsvc::setAutoModeAll(true);
    simsvc::setProcessState(QStringLiteral("app-common"), 2);
    // Switched off again for the process manager alone, so that the start below stays pending and
    // reset() has something to drop.
    simsvc::setAutoMode(Service::Process, false);
    zel_cas_start_proc_async(g_info, "app-common", startCallback);
    int bass = 14;
    app_sound_get_bass(&bass);
    QCOMPARE(bass, 3);

    simsvc::reset();
    QVERIFY(simsvc::peekCalls(Service::Sound).isEmpty());
    QVERIFY(!simsvc::autoMode(Service::Sound));
    QCOMPARE(simsvc::processState(QStringLiteral("app-common")), 0);
    QVERIFY(simsvc::pendingStarts().isEmpty());
    // Preset again, because bass still holds the 3 from the answer; otherwise the check could not
    // tell whether the answer was cleared or not.
    bass = 14;
    app_sound_get_bass(&bass);
    QCOMPARE(bass, 14);
    QVERIFY(simsvc::registered(Service::Sound).contains(QStringLiteral("sound")));
    QCOMPARE(simsvc::inject(Service::Sound, QStringLiteral("sound"), {5, 0}), QString());
}

// In automatic mode the common service answers a head unit's versions,
// product id and temperatures; an answer set wins; manual mode leaves the
// presets.
void TestSimServices::automaticHeadUnitAnswersSystemQueries()
{
    // Taking the arrays by reference keeps their size, so sizeof clears the whole buffer instead
    // of the size of a pointer. All four values are cleared before each read, so nothing from an
    // earlier read can pass for a new answer.
    auto read = [](char(&sw)[APP_COMM_VERSION_LEN], char(&pid)[APP_COMM_PRODUCT_ID_LEN], double* soc,
                   double* mdu) {
        std::memset(sw, 0, sizeof sw);
        std::memset(pid, 0, sizeof pid);
        *soc = 0.0;
        *mdu = 0.0;
        app_common_get_software_version(nullptr, sw);
        app_common_get_korvane_product_id_number(nullptr, pid);
        app_diag_get_soc_temperature(soc);
        app_common_get_mdu_temperature(nullptr, mdu);
    };
    char sw[APP_COMM_VERSION_LEN];
    char pid[APP_COMM_PRODUCT_ID_LEN];
    double soc = 0.0;
    double mdu = 0.0;
    read(sw, pid, &soc, &mdu);
    QCOMPARE(sw[0], '\0');
    QCOMPARE(soc, 0.0);

    simsvc::setAutoMode(Service::Common, true);
    read(sw, pid, &soc, &mdu);
    // The version is shorter than its 12-byte field, nine characters, so the padding zeros are
    // removed before comparing. The product id fills its field completely and has no terminator,
    // which is why it is compared by length.
    QCOMPARE(QByteArray(sw, sizeof sw).replace('\0', ""), QByteArray("SIM-1.4.2"));
    QCOMPARE(QByteArray(pid, sizeof pid), QByteArray("SIMHU0000000001"));
    QCOMPARE(soc, 45.0);
    QCOMPARE(mdu, 38.5);

    // Only this one query gets its own answer. The other temperature must keep the automatic 38.5,
    // so an answer replaces the default of its own function and not of the whole service.
    QCOMPARE(simsvc::setAnswer(Service::Common, QStringLiteral("app_diag_get_soc_temperature"), 97.5),
             QString());
    read(sw, pid, &soc, &mdu);
    QCOMPARE(soc, 97.5);
    QCOMPARE(mdu, 38.5);
}

void TestSimServices::stimulusListenerSeesActionsInJournalOrder()
{
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    app_common_register_callback(h, APP_COMM_EVT_CAN_MODE,
                                 reinterpret_cast<app_common_callback_t>(canModeCallback), nullptr);
    app_common_register_callback(h, APP_COMM_EVT_LINE_DIAG,
                                 reinterpret_cast<app_common_callback_t>(lineDiagCallback), nullptr);
    // Both listeners append to the same list, and calls or injections may be reported from more
    // than one thread, so each of them takes this lock.
    std::mutex mutex;
    QStringList order; // "kind name args" of stimuli, "call fn" of calls
    // Installed after the attach and the registrations, so these do not appear in the list. The
    // listeners hold references to local variables and therefore have to be removed before the
    // test function ends.
    simsvc::setJournalListener([&](Service, const simsvc::Call& call) {
        std::lock_guard<std::mutex> lock(mutex);
        order << QStringLiteral("call ") + call.fn;
    });
    simsvc::setStimulusListener([&](Service service, const simsvc::Stimulus& s) {
        QStringList args;
        for (const QVariant& v : s.args)
            args << v.toString();
        std::lock_guard<std::mutex> lock(mutex);
        order << QStringLiteral("%1 %2 %3 [%4]")
                     .arg(s.kind, simsvc::serviceName(service), s.name, args.join(','));
    });

    QCOMPARE(simsvc::setAnswer(Service::Sound, QStringLiteral("app_sound_get_bass"), 3), QString());
    int bass = 14;
    app_sound_get_bass(&bass);
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("13"), {2, 1}), QString());
    simsvc::clearAnswer(Service::Sound, QStringLiteral("app_sound_get_bass"));
    // Refused actions are not reported.
    QVERIFY(!simsvc::setAnswer(Service::Sound, QStringLiteral("no_such_function"), 1).isEmpty());
    QVERIFY(!simsvc::inject(Service::Common, QStringLiteral("13"), {1}).isEmpty());
    // Secrets: a password getter's answer, the line test's key request.
    QCOMPARE(
        simsvc::setAnswer(Service::Wifi, QStringLiteral("zel_net_ap_get_passwd"), QStringLiteral("pw-1234")),
        QString());
    app_comm_line_diag_t diag;
    std::memset(&diag, 0, sizeof diag);
    std::memcpy(diag.data, "key-5678", 8);
    const QByteArray payload(reinterpret_cast<const char*>(&diag), int(sizeof diag));
    // The same payload is sent twice with different ids. For id 10 it must be reported as ***,
    // while for id 5 it is shown, so the masking depends on the id and not on the content.
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("6"), {10, payload}), QString());
    QCOMPARE(simsvc::inject(Service::Common, QStringLiteral("6"), {5, payload}), QString());
    QVERIFY(simsvc::waitIdle());
    // The wait comes first, so no report is still on its way when the listeners are replaced by
    // empty ones.
    simsvc::setStimulusListener({});
    simsvc::setJournalListener({});

    QCOMPARE(order.mid(0, 4),
             (QStringList{QStringLiteral("answer sound app_sound_get_bass [3]"),
                          QStringLiteral("call app_sound_get_bass"), QStringLiteral("inject common 13 [2,1]"),
                          QStringLiteral("clear sound app_sound_get_bass []")}));
    QCOMPARE(order.at(4), QStringLiteral("answer wifi zel_net_ap_get_passwd [***]"));
    QCOMPARE(order.at(5), QStringLiteral("inject common 6 [10,***]"));
    QVERIFY(order.at(6).startsWith(QStringLiteral("inject common 6 [5,")));
    // One answer, one call, one injection and one clear, then the secret answer and two
    // injections. The two refused actions would make it nine.
    QCOMPARE(order.size(), 7);
    QCOMPARE(bass, 3);
    QVERIFY(!order.join(' ').contains(QStringLiteral("pw-1234")));
    QVERIFY(!order.at(5).contains(QStringLiteral("key-5678")));
}

void TestSimServices::journalKeepsTheNewestCalls()
{
    // A host where nobody takes the calls: the journal stays at its capacity
    // and holds the newest calls, while the count of journaled calls goes on.
    const quint64 before = simsvc::journaledCalls();
    const int extra = 25;
    // Sends the values 0 to capacity + 24, and the getter after the loop makes capacity + 26 calls
    // in all. The oldest 26 are dropped, so the first one kept carries 26, which is extra + 1, and
    // the last set call carries capacity + 24.
    for (int i = 0; i < simsvc::kJournalCapacity + extra; ++i)
        app_sound_set_param_value(SND_PARAM_BALANCE, i);
    app_sound_get_bass(nullptr);
    // Compared as a difference, because the counter also includes calls journaled before this
    // test. Dropped calls count as well.
    QCOMPARE(simsvc::journaledCalls() - before, quint64(simsvc::kJournalCapacity + extra + 1));
    QCOMPARE(simsvc::peekCalls(Service::Common).size(), 0);
    const QList<simsvc::Call> calls = simsvc::takeCalls(Service::Sound);
    QCOMPARE(calls.size(), simsvc::kJournalCapacity);
    QCOMPARE(calls.first().args, (QVariantList{int(SND_PARAM_BALANCE), extra + 1}));
    QCOMPARE(calls.at(calls.size() - 2).args,
             (QVariantList{int(SND_PARAM_BALANCE), simsvc::kJournalCapacity + extra - 1}));
    QCOMPARE(calls.last().fn, QStringLiteral("app_sound_get_bass"));
    // Taken, it fills again from empty.
    app_sound_get_bass(nullptr);
    QCOMPARE(simsvc::takeCalls(Service::Sound).size(), 1);
}

void TestSimServices::waitTakesOnlyWhatItSawOfAMovingJournal()
{
    // A full journal makes room for each new call: while "wait" looks through
    // it, calls keep coming and the oldest go. It takes the calls through the
    // one it found and leaves every later one, however far the journal moved.
    for (int i = 0; i < simsvc::kJournalCapacity - 1; ++i)
        app_sound_get_bass(nullptr);
    // Fills the last free place, so the call to be found is the newest in a full journal and every
    // later call pushes out an old one.
    app_sound_set_param_value(SND_PARAM_BALANCE, 3);
    // Bounds the caller's work if the wait takes long. The comparison at the end needs every later
    // call to be still in the journal, so a number beyond the journal's capacity could break it.
    constexpr int kMaxLater = 20000;
    std::atomic<bool> stop{false};
    std::atomic<int> later{0};
    std::thread caller([&] {
        while (!stop && later < kMaxLater) {
            app_sound_get_fader(nullptr);
            // Counted after the call, so a count above 0 means that at least one call is already
            // in the journal.
            ++later;
        }
    });
    // Makes sure that the journal is moving before the wait begins; otherwise waitCall() could
    // finish before the other thread has made its first call.
    while (later == 0)
        std::this_thread::yield();
    const QJsonObject answer = simsvc::protocol::waitCall(
        QJsonObject{{QStringLiteral("service"), QStringLiteral("sound")},
                    {QStringLiteral("call"), QStringLiteral("app_sound_set_param_value")},
                    {QStringLiteral("args"), QJsonArray{int(SND_PARAM_BALANCE), 3}}},
        simsvc::protocol::Host{});
    stop = true;
    // Joined before the first check, because a failing QVERIFY returns from the function and
    // destroying a running std::thread ends the program. After the join, later is also final and
    // can be compared with what is left.
    caller.join();
    QVERIFY2(answer.value(QStringLiteral("ok")).toBool(), qPrintable(answer.value("error").toString()));
    const QList<simsvc::Call> left = simsvc::takeCalls(Service::Sound);
    // Exactly the later calls must remain: fewer would mean the wait took calls it had not looked
    // at, and more would mean it left some of those up to the match.
    QCOMPARE(left.size(), later.load());
    for (const simsvc::Call& c : left)
        QCOMPARE(c.fn, QStringLiteral("app_sound_get_fader"));
}

void TestSimServices::remotePermissionsChangedFromBothSidesAtOnce()
{
    // The vehicle changes positions 0..6 through the control API while the
    // plug-in's set calls change 7..13 in automatic mode: every change stays.
    // No value equals the state before (0), so each set is a change whichever
    // side comes first.
    simsvc::setAutoMode(Service::Common, true);
    app_common_handle_t h = nullptr;
    app_common_attach(&h);
    app_common_register_callback(h, APP_COMM_EVT_REMOTE,
                                 reinterpret_cast<app_common_callback_t>(remoteCallback), nullptr);
    // Reset here because earlier tests may have raised it and init() does not clear it.
    g_remoteReports = 0;
    constexpr int kRounds = 300;
    std::thread plugin([h] {
        for (int round = 1; round <= kRounds; ++round) {
            // Odd rounds set 1 + item and even rounds 100 + item, so position 7 goes 8, 107, 8,
            // 107 and so on. A value never repeats the one before it, so no set call can be passed
            // over as unchanged.
            for (int item = 7; item < APP_COMM_REMOTE_POS_COUNT; ++item)
                app_common_set_remote_setting(h, item, round % 2 ? 1 + item : 100 + item);
        }
    });
    QString error;
    // Stops at the first error but does not check it inside the loop: a failing check would leave
    // the function while the other thread is still running.
    for (int round = 1; round <= kRounds && error.isEmpty(); ++round) {
        for (int item = 0; item < 7 && error.isEmpty(); ++item)
            error = simsvc::setRemotePermission(item, round % 2 ? 1 + item : 100 + item);
    }
    plugin.join();
    QCOMPARE(error, QString());
    QVERIFY(simsvc::waitIdle());
    QList<int> expected;
    for (int item = 0; item < APP_COMM_REMOTE_POS_COUNT; ++item)
        expected << 100 + item; // the last round is even
    // Round 300 is the last on both sides, so position 0 must end at 100 and the last at 99 plus
    // the number of positions. A change lost by one side overwriting the other's would leave an
    // older value in the list.
    QCOMPARE(simsvc::remotePermissions(), expected);
    // One report per change, each from its side.
    QCOMPARE(g_remoteReports.load(), kRounds * APP_COMM_REMOTE_POS_COUNT);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSimServices)
#include "tst_simservices.moc"
