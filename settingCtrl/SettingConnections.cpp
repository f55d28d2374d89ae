// The controller's signal and slot connections, in the order the constructor
// makes them. Reading this table tells which bridge and worker signals reach
// which controller slot, and which are relayed to QML unchanged.
#include "SettingConnections.h"

#include <QThread>
#include <QTimer>

#include "SettingCtrl.h"
#include "SettingLib.h"
#include "hmi/HmiLog.h"
#include "wifi/SettingWifiCtrl.h"

namespace settingconnections {

namespace {

// A row names its ends by role because the table is a compile-time constant and the objects exist
// only at run time. connectPhase() looks each role up in Endpoints. A new role needs a field there
// and a case in that lookup; without the case its rows resolve to null and count as failed.
enum class End
{
    Controller,
    Bridge,
    // The constructor fills in this end only before the last phase, so rows that use it must stand
    // in Phase::Worker, from row 85 on.
    Worker,
    // The four timers are children of the controller, and each is the sender of exactly one row:
    // 1, 51, 47 and 48 in the order of these enumerators.
    SleepOutTimer,
    UsmTimer,
    ConnSSIDTimer,
    BackgroundTimer,
};

// Qt decides at each emit: the slot runs at once if the emitting thread is the receiver's,
// otherwise the call is posted to the receiver's event loop. A bridge signal emitted on a
// service's thread thus still runs its controller slot on the GUI thread. Arguments that cross
// threads must have types known to Qt's meta-type system, which is why the record rows wait for
// registerRecordTypes().
constexpr Qt::ConnectionType Auto = Qt::AutoConnection;
// The call is posted even if sender and receiver share a thread, so emit returns without waiting
// for the slot. The rows between controller and worker use it in both directions: a request runs
// on the Wi-Fi thread and its answer on the GUI thread. Pointers are copied as pointers, so what
// they point to must outlive the wait in the queue.
constexpr Qt::ConnectionType Queued = Qt::QueuedConnection;

// A connection made with the member-function form of connect: a misspelt
// signal or slot, or one whose arguments do not fit, fails to compile.
using Typed = QMetaObject::Connection (*)(QObject* sender, QObject* receiver, Qt::ConnectionType type);

// Left without a body on purpose: an argument that is not a pointer to member finds no definition
// and stops the build.
template <class T> struct ClassOf;
// Splits a member pointer into the member's type F and its class C; for &QTimer::timeout, C is
// QTimer. An inherited member yields the base class that declares it, even when it is written with
// the derived class's name.
template <class C, class F> struct ClassOf<F C::*>
{
    using type = C;
};

// Each signal and member pair makes its own plain function, all with the Typed signature, so that
// rows with unrelated argument lists can share one array. Row 1, for example, casts its sender to
// QTimer and its receiver to CSettingCtrl. The casts are not checked at run time, and the compiler
// does not compare them with the row's End values: a CSettingLib signal must stand beside
// End::Bridge, or the cast yields a pointer to the wrong class.
template <auto Signal, auto Member>
QMetaObject::Connection typed(QObject* sender, QObject* receiver, Qt::ConnectionType type)
{
    using Sender = typename ClassOf<decltype(Signal)>::type;
    using Receiver = typename ClassOf<decltype(Member)>::type;
    // Qt checks the argument lists here while compiling; the receiving member may take fewer
    // arguments than the signal sends. The returned handle tests false if the connection was
    // refused at run time.
    return QObject::connect(static_cast<Sender*>(sender), Signal, static_cast<Receiver*>(receiver), Member,
                            type);
}

// One connection: its number, its two ends, the connection type and the
// typed connect. A row whose member is a controller signal relays the
// sender's signal to QML.
struct Row
{
    // Counts from 1 and equals the array index plus one, so kRows[46] is row 47. kPhaseStart and
    // the error log both refer to rows by this number.
    int number;
    // Must name an object of the class that declares the row's signal, since connect casts to that
    // class.
    End sender;
    // The thread this object lives in is the one a queued call runs on.
    End receiver;
    // Either Auto or Queued. Neither includes Qt::UniqueConnection, so making a row twice would
    // run its slot twice for each signal.
    Qt::ConnectionType type;
    // Points to the typed() instance for this row's pair. Nothing is connected until
    // connectPhase() calls it with the real objects.
    Typed connect;
};

// clang-format off
constexpr Row kRows[] = {
    {1, End::SleepOutTimer, End::Controller, Auto, &typed<&QTimer::timeout, &CSettingCtrl::slot_pSleepOutComp>},
    {2, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::settinglib_processFinish, &CSettingCtrl::slot_appsound_processResult>},
    {3, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::canStatusChanged, &CSettingCtrl::canState>},
    {4, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::seatmemoryswitchChangede, &CSettingCtrl::slot_seatMemorySwitchEvent>},
    {5, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::easyentryChanged, &CSettingCtrl::easyentryChanged>},
    {6, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::memorymodeChanged, &CSettingCtrl::memorymodeChanged>},
    {7, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::followMeHomeChanged, &CSettingCtrl::followMeHomeTChanged>},
    {8, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::welcomeLightChanged, &CSettingCtrl::welcomeLightChanged>},
    {9, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wifiClientStateChanged, &CSettingCtrl::wifiClientStateEvent>},
    {10, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::apListChangedSuccess, &CSettingCtrl::slot_apListChangedSuccess>},
    {11, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::apListClear, &CSettingCtrl::slot_apListClear>},
    {12, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::currConnWifiInfoChanged, &CSettingCtrl::wifiClientConnEvent>},
    {13, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::currConnWifiLevelChanged, &CSettingCtrl::wifiClientConnLevelEvent>},
    {14, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::reqWifiListChangedOK, &CSettingCtrl::reqWifiListChangedOK>},
    {15, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::bsdChanged, &CSettingCtrl::bsdChanged>},
    {16, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::bsdTimeout, &CSettingCtrl::bsdTimeout>},
    {17, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagChanged, &CSettingCtrl::lineDiagVent>},
    {18, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::vehicleBrightnessChanged, &CSettingCtrl::vehicleBrightnessState>},
    {19, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::ipcBrightnessChanged, &CSettingCtrl::ipcBrightnessState>},
    {20, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::hudBrightnessChanged, &CSettingCtrl::hudBrightnessState>},
    {21, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::dayNightStatusChanged, &CSettingCtrl::dayNightState>},
    {22, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::mhuBrightnessChanged, &CSettingCtrl::mhuBrightnessChanged>},
    {23, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::mhuSetBrightnessChanged, &CSettingCtrl::mhuSetBrightnessState>},
    {24, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::mhuGetBrightnessChanged, &CSettingCtrl::mhuGetBrightnessState>},
    {25, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::hudAngleChanged, &CSettingCtrl::hudAngleState>},
    {26, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::systimeChanged, &CSettingCtrl::systimeVent>},
    {27, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::speedChanged, &CSettingCtrl::speedChanged>},
    {28, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::ipcDateTimeError, &CSettingCtrl::ipcDateTimeErrorEvent>},
    {29, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::ebaChanged, &CSettingCtrl::ebaStatusEvent>},
    {30, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::ebaTimeout, &CSettingCtrl::ebaTimeout>},
    {31, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::fcwChanged, &CSettingCtrl::fcwStatusEvent>},
    {32, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::fcwLevelChanged, &CSettingCtrl::fcwLevelEvent>},
    {33, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::appnetInfoChanged, &CSettingCtrl::appnetInfoEvent>},
    {34, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::receiveSuccess, &CSettingCtrl::receiveChanged>},
    {35, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::fksChanged, &CSettingCtrl::eTGChanged>},
    {36, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wifiAPSSIDSetFailed, &CSettingCtrl::wifiAPSSIDSetFailed>},
    {37, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wifiAPPasswdSetFailed, &CSettingCtrl::wifiAPPasswdSetFailed>},
    {38, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wifiConnectNG, &CSettingCtrl::wifiConnectNGByErrorKey>},
    {39, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wifiConnectNGByErrorKey, &CSettingCtrl::wifiConnectNGByErrorKey>},
    {40, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::audioResetChanged, &CSettingCtrl::audioResetEvent>},
    {41, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::radioResetChanged, &CSettingCtrl::radioResetEvent>},
    {42, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::resetFactoryFailed, &CSettingCtrl::resetFactoryFailed>},
    {43, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::setRegisteCallbackFinish, &CSettingCtrl::setRegisteCallbackFinish>},
    {44, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::currentTimeChanged, &CSettingCtrl::currentTimeEvent>},
    {45, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::disableWifiFlagChanged, &CSettingCtrl::disableWifiFlagEvent>},
    {46, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpsTimeDateChanged, &CSettingCtrl::gpsTimeDateChanged>},
    {47, End::ConnSSIDTimer, End::Controller, Auto, &typed<&QTimer::timeout, &CSettingCtrl::getConnSSIDSlot>},
    {48, End::BackgroundTimer, End::Controller, Auto, &typed<&QTimer::timeout, &CSettingCtrl::getBackgroundSlot>},
    {49, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::canEnterNaviStart, &CSettingCtrl::canEnterNaviStart>},
    {50, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::socHIghTemp, &CSettingCtrl::socHIghTempSlot>},
    {51, End::UsmTimer, End::Controller, Auto, &typed<&QTimer::timeout, &CSettingCtrl::usmTimer>},
    {52, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::doorChanged, &CSettingCtrl::doorChanged>},
    {53, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::hornChanged, &CSettingCtrl::hornChanged>},
    {54, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::autoUnlockChanged, &CSettingCtrl::autoUnlockChanged>},
    {55, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::autoRelockChanged, &CSettingCtrl::autoRelockChanged>},
    {56, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::speedAutoLockChanged, &CSettingCtrl::speedAutoLockChanged>},
    {57, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::remoteLockChanged, &CSettingCtrl::remoteLockChangedEvent>},
    {58, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::wirelessChargChanged, &CSettingCtrl::wirelessChargEvent>},
    {59, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::ambientChanged, &CSettingCtrl::ambientChanged>},
    {60, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::msdChanged, &CSettingCtrl::smsChanged>},
    {61, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagReqInfo, &CSettingCtrl::lineDiagReqInfo>},
    {62, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagiphoneactiveInfo, &CSettingCtrl::lineDiagiphoneactivedInfo>},
    {63, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagandroidactiveInfo, &CSettingCtrl::lineDiagandriodactiveInfo>},
    {64, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagReqMACInfo, &CSettingCtrl::lineDiagReqMACInfo>},
    {65, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagReqDialInfo, &CSettingCtrl::lineDiagReqDialInfo>},
    {66, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagReqDisplayInfo, &CSettingCtrl::lineDiagReqDisplayInfo>},
    {67, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagReqDisplayInfo, &CSettingCtrl::lineMcuTempCheck>},
    {68, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagFactOpen, &CSettingCtrl::lineDiagFactOpenEvent>},
    {69, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagFactClose, &CSettingCtrl::lineDiagFactCloseEvent>},
    {70, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagCarChangedInfo, &CSettingCtrl::lineDiagCarChangedInfo>},
    {71, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagSearchwifiInfo, &CSettingCtrl::lineDiagSearchwifiInfo>},
    {72, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::lineDiagPSWConectWifiInfo, &CSettingCtrl::lineDiagPSWConectWifiInfo>},
    {73, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::screenOutPutChanged, &CSettingCtrl::screenOutPutEvent>},
    {74, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::screenOutPutQuitChanged, &CSettingCtrl::screenOutPutQuitChangedEvent>},
    {75, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::didsGetOutPutChanged, &CSettingCtrl::didsGetOutPutEvent>},
    {76, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::remoteFromGetChanged, &CSettingCtrl::remoteFromGetChangedEvent>},
    {77, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::remoteFromCallBackChanged, &CSettingCtrl::remoteFromCallBackChangedEvent>},
    {78, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::stop_brightnesstimerchanged, &CSettingCtrl::slot_stopbrightnesstimerchanged>},
    {79, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpsyeartime, &CSettingCtrl::gpsyeartime>},
    {80, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpsmouthtime, &CSettingCtrl::gpsmouthtime>},
    {81, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpsdaytime, &CSettingCtrl::gpsdaytime>},
    {82, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpsthourime, &CSettingCtrl::gpsthourime>},
    {83, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpstminime, &CSettingCtrl::gpstminime>},
    {84, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::gpstsecime, &CSettingCtrl::gpstsecime>},
    {85, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getWifiSwitch, &CSettingWifiCtrl::slot_getWifiSwitchState>},
    {86, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::setWifiSwitch, &CSettingWifiCtrl::slot_setWifiSwitchState>},
    {87, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getWifiListSignal, &CSettingWifiCtrl::slot_getWifiList>},
    {88, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::reqConnWifiSignal, &CSettingWifiCtrl::slot_reqConnWifi>},
    {89, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::reqDisConnWifiSignal, &CSettingWifiCtrl::slot_reqDisConnWifi>},
    {90, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::requestHandSetSingal, &CSettingWifiCtrl::slot_requestHandSet>},
    {91, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getCurrConnWifiInfoSingal, &CSettingWifiCtrl::slot_getCurrConnWifiInfo>},
    {92, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getConnWifiLevelSignal, &CSettingWifiCtrl::slot_getCurrConnWifiLevel>},
    {93, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getAPSwitch, &CSettingWifiCtrl::slot_getAPSwitchState>},
    {94, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::setAPSwitch, &CSettingWifiCtrl::slot_setAPSwitchState>},
    {95, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getAPListSignal, &CSettingWifiCtrl::slot_getAPiList>},
    {96, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::setWifiAPSSIDSingal, &CSettingWifiCtrl::slot_setWifiAPSSID>},
    {97, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getWifiAPSSIDSingal, &CSettingWifiCtrl::slot_getWifiAPSSID>},
    {98, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::setWifiAPPasswdSingal, &CSettingWifiCtrl::slot_setWifiAPPasswd>},
    {99, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getWifiAPPasswdSingal, &CSettingWifiCtrl::slot_WifiAPPasswd>},
    {100, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getConnSSID, &CSettingWifiCtrl::slot_getConnSSID>},
    {101, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getConnBSSID, &CSettingWifiCtrl::slot_getConnSSID>},
    {102, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::getInternetDNSSignal, &CSettingWifiCtrl::slot_getInternetDNS>},
    {103, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::setInternetDNSSignal, &CSettingWifiCtrl::slot_setInternetDNS>},
    {104, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::reqWifiListChangedOK, &CSettingWifiCtrl::slot_reqWifiListChangedOK>},
    {105, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::wifiSwitchChanged, &CSettingCtrl::slot_wifiSwitchChanged>},
    {106, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::wifiListChanged, &CSettingCtrl::slot_wifiListChanged>},
    {107, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::apSwitchChanged, &CSettingCtrl::slot_apSwitchChanged>},
    {108, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::apListChanged, &CSettingCtrl::slot_apListChanged>},
    {109, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::apSSIDChanged, &CSettingCtrl::slot_apSSIDChanged>},
    {110, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::aPPasswdChanged, &CSettingCtrl::slot_wifiAPPasswdChanged>},
    {111, End::Worker, End::Controller, Queued, &typed<&CSettingWifiCtrl::internetDNSChanged, &CSettingCtrl::internetDNSChanged>},
    {112, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::disableWifiSignal, &CSettingWifiCtrl::slot_disableWifi>},
    {113, End::Controller, End::Worker, Queued, &typed<&CSettingCtrl::recoveryWifiSignal, &CSettingWifiCtrl::slot_recoveryWifi>},
    {114, End::Bridge, End::Controller, Auto, &typed<&CSettingLib::currConnWifiSSIDChanged, &CSettingCtrl::wifiClientConnSSIDEvent>},
};
// clang-format on

constexpr int kRowCount = int(sizeof(kRows) / sizeof(kRows[0]));
// Adding or removing a row means changing kConnectionCount in the header as well. The end of the
// last phase is derived from that constant, so a stale count would leave rows out or read past the
// array.
static_assert(kRowCount == kConnectionCount, "one row per connection");

// Evaluated by the compiler for the assertion below, so the check costs nothing at start-up.
constexpr bool numberedInOrder()
{
    for (int i = 0; i < kRowCount; ++i) {
        // Index 84, for instance, has to hold number 85. A row inserted without renumbering the
        // ones after it fails at the first row that is off.
        if (kRows[i].number != i + 1) {
            return false;
        }
    }
    return true;
}
// connectPhase() turns a row number into an index by subtracting one, which is right only while
// this holds.
static_assert(numberedInOrder(), "the rows are numbered 1, 2, ... in table order");

// The first row of each phase; a phase runs up to the next one's first row.
constexpr int kPhaseStart[] = {1, 2, 10, 52, 85, kConnectionCount + 1};
// Phase::Worker has the value 4, so six entries are required: five phase starts and one closing
// entry that marks the end of the last phase. The sum relies on Worker staying the last
// enumerator; a phase added before it needs its start inserted at the same position.
static_assert(sizeof(kPhaseStart) / sizeof(kPhaseStart[0]) == int(Phase::Worker) + 2, "one start per phase");

// Requires the starts to rise strictly, so that no phase is empty or runs backwards.
constexpr bool phasesInOrder()
{
    // The bound i + 1 keeps the second element of each pair inside the array. Six entries give
    // five comparisons: 1 and 2, 2 and 10, 10 and 52, 52 and 85, 85 and 115.
    for (int i = 0; i + 1 < int(sizeof(kPhaseStart) / sizeof(kPhaseStart[0])); ++i) {
        if (kPhaseStart[i] >= kPhaseStart[i + 1]) {
            return false;
        }
    }
    return true;
}
// Starting at 1, rising strictly and closing at kConnectionCount + 1 together put each row in
// exactly one phase. When a row is inserted, the start of every later phase has to move up by one,
// and these checks do not notice a start that is merely off by one.
static_assert(kPhaseStart[0] == 1 && phasesInOrder(), "the phases cover the rows in order");

} // namespace

// Counts over all phases and all controllers: nothing here sets it back, so a controller created
// again adds to the earlier total. Being atomic, it can be read from another thread while rows are
// being connected.
std::atomic<int> g_failedConnections{0};

// The constructor calls this once for each phase, in enum order, as the objects and types the rows
// need become ready. A phase must not be repeated for the same objects, since its connections
// would then be doubled. For the worker phase the caller holds the hand-off lock, because the
// worker's thread is already running.
void connectPhase(const Endpoints& ends, Phase phase)
{
    // The enum value serves as the index, so the order of Phase must match kPhaseStart.
    // RecordEvents has the value 2 and starts at row 10.
    const int first = kPhaseStart[int(phase)];
    // The row before the next phase's start: 52 - 1 = 51 for RecordEvents, and 115 - 1 = 114 for
    // Worker through the closing entry.
    const int last = kPhaseStart[int(phase) + 1] - 1;
    // Turns a role into the caller's object. It returns the base type because the rows differ in
    // class; typed() restores the real one. The return type is written out because the final
    // nullptr would otherwise conflict with the type deduced from the other returns.
    auto object = [&ends](End end) -> QObject* {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // out a role that was added but not mapped.
        switch (end) {
        case End::Controller:
            return ends.controller;
        case End::Bridge:
            return ends.bridge;
        case End::Worker:
            // Still null in the four earlier phases; a worker row placed in one of them would be
            // logged as failed instead of connected.
            return ends.worker;
        case End::SleepOutTimer:
            return ends.sleepOutTimer;
        case End::UsmTimer:
            return ends.usmTimer;
        case End::ConnSSIDTimer:
            return ends.connSSIDTimer;
        case End::BackgroundTimer:
            return ends.backgroundTimer;
        }
        // Reached only by a value without a case; the caller treats the null like a missing
        // object.
        return nullptr;
    };

    // Numbers count from 1 and indexes from 0, so rows 10 to 51 are indexes 9 to 50. Table order
    // matters where one signal has several receivers, because Qt calls direct slots in the order
    // they were connected: lineDiagReqDisplayInfo reaches row 66's member before row 67's.
    for (int i = first - 1; i < last; ++i) {
        const Row& row = kRows[i];
        QObject* sender = object(row.sender);
        QObject* receiver = object(row.receiver);
        // The order of the tests keeps a null end from reaching connect. The handle is then
        // converted to bool, which is false if Qt refused the connection.
        const bool made = sender && receiver && bool(row.connect(sender, receiver, row.type));
        if (!made) {
            // A failed row does not end the loop, so the remaining rows are still connected and
            // the total covers all failures.
            ++g_failedConnections;
            // The final value is fixed at 0, meaning not connected. A failure of row 47 logs
            // "CSettingCtrl::CSettingCtrl(), connection 47 = 0".
            app_errorlog_output("HMI", "LOG_ERR", "%s, connection %d = %d\n", "CSettingCtrl::CSettingCtrl()",
                                row.number, 0);
        }
    }
}

// The total is complete only after the worker phase; before that, a zero speaks only for the
// phases already made. With a single controller, zero at that point means that all 114 rows are
// connected.
int failedConnections()
{
    return g_failedConnections.load();
}

} // namespace settingconnections
