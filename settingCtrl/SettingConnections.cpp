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

enum class End
{
    Controller,
    Bridge,
    Worker,
    SleepOutTimer,
    UsmTimer,
    ConnSSIDTimer,
    BackgroundTimer,
};

constexpr Qt::ConnectionType Auto = Qt::AutoConnection;
constexpr Qt::ConnectionType Queued = Qt::QueuedConnection;

// A connection made with the member-function form of connect.
using Typed = QMetaObject::Connection (*)(QObject* sender, QObject* receiver, Qt::ConnectionType type);

template <class T> struct ClassOf;
template <class C, class F> struct ClassOf<F C::*>
{
    using type = C;
};

template <auto Signal, auto Member>
QMetaObject::Connection typed(QObject* sender, QObject* receiver, Qt::ConnectionType type)
{
    using Sender = typename ClassOf<decltype(Signal)>::type;
    using Receiver = typename ClassOf<decltype(Member)>::type;
    return QObject::connect(static_cast<Sender*>(sender), Signal, static_cast<Receiver*>(receiver), Member,
                            type);
}

struct Row
{
    int number;
    End sender;
    const char* signal; // SIGNAL(...), or null for a typed row
    End receiver;
    const char* member; // SLOT(...) or SIGNAL(...) for a relay, or null for a typed row
    Qt::ConnectionType type;
    Typed connectTyped = nullptr; // the worker's rows: checked when the plug-in is compiled
};

// clang-format off
const Row kRows[] = {
    {1, End::SleepOutTimer, SIGNAL(timeout()), End::Controller, SLOT(slot_pSleepOutComp()), Auto},
    {2, End::Bridge, SIGNAL(settinglib_processFinish(int,int)), End::Controller, SLOT(slot_appsound_processResult(int,int)), Auto},
    {3, End::Bridge, SIGNAL(canStatusChanged(int)), End::Controller, SLOT(canState(int)), Auto},
    {4, End::Bridge, SIGNAL(seatmemoryswitchChangede(int,int)), End::Controller, SLOT(slot_seatMemorySwitchEvent(int,int)), Auto},
    {5, End::Bridge, SIGNAL(easyentryChanged()), End::Controller, SIGNAL(easyentryChanged()), Auto},
    {6, End::Bridge, SIGNAL(memorymodeChanged()), End::Controller, SIGNAL(memorymodeChanged()), Auto},
    {7, End::Bridge, SIGNAL(followMeHomeChanged()), End::Controller, SIGNAL(followMeHomeTChanged()), Auto},
    {8, End::Bridge, SIGNAL(welcomeLightChanged()), End::Controller, SIGNAL(welcomeLightChanged()), Auto},
    {9, End::Bridge, SIGNAL(wifiClientStateChanged(int)), End::Controller, SLOT(wifiClientStateEvent(int)), Auto},
    {10, End::Bridge, SIGNAL(apListChangedSuccess(station_info_t*)), End::Controller, SLOT(slot_apListChangedSuccess(station_info_t*)), Auto},
    {11, End::Bridge, SIGNAL(apListClear()), End::Controller, SLOT(slot_apListClear()), Auto},
    {12, End::Bridge, SIGNAL(currConnWifiInfoChanged(wpa_bss_info_t)), End::Controller, SLOT(wifiClientConnEvent(wpa_bss_info_t)), Auto},
    {13, End::Bridge, SIGNAL(currConnWifiLevelChanged(int)), End::Controller, SLOT(wifiClientConnLevelEvent(int)), Auto},
    {14, End::Bridge, SIGNAL(reqWifiListChangedOK()), End::Controller, SIGNAL(reqWifiListChangedOK()), Auto},
    {15, End::Bridge, SIGNAL(bsdChanged()), End::Controller, SIGNAL(bsdChanged()), Auto},
    {16, End::Bridge, SIGNAL(bsdTimeout()), End::Controller, SIGNAL(bsdTimeout()), Auto},
    {17, End::Bridge, SIGNAL(lineDiagChanged(int,int)), End::Controller, SLOT(lineDiagVent(int,int)), Auto},
    {18, End::Bridge, SIGNAL(vehicleBrightnessChanged(int,int)), End::Controller, SLOT(vehicleBrightnessState(int,int)), Auto},
    {19, End::Bridge, SIGNAL(ipcBrightnessChanged(int,int)), End::Controller, SLOT(ipcBrightnessState(int,int)), Auto},
    {20, End::Bridge, SIGNAL(hudBrightnessChanged(int,int)), End::Controller, SLOT(hudBrightnessState(int,int)), Auto},
    {21, End::Bridge, SIGNAL(dayNightStatusChanged(int)), End::Controller, SLOT(dayNightState(int)), Auto},
    {22, End::Bridge, SIGNAL(mhuBrightnessChanged()), End::Controller, SIGNAL(mhuBrightnessChanged()), Auto},
    {23, End::Bridge, SIGNAL(mhuSetBrightnessChanged(int)), End::Controller, SLOT(mhuSetBrightnessState(int)), Auto},
    {24, End::Bridge, SIGNAL(mhuGetBrightnessChanged(int)), End::Controller, SLOT(mhuGetBrightnessState(int)), Auto},
    {25, End::Bridge, SIGNAL(hudAngleChanged(int)), End::Controller, SLOT(hudAngleState(int)), Auto},
    {26, End::Bridge, SIGNAL(systimeChanged()), End::Controller, SLOT(systimeVent()), Auto},
    {27, End::Bridge, SIGNAL(speedChanged()), End::Controller, SIGNAL(speedChanged()), Auto},
    {28, End::Bridge, SIGNAL(ipcDateTimeError()), End::Controller, SLOT(ipcDateTimeErrorEvent()), Auto},
    {29, End::Bridge, SIGNAL(ebaChanged(int)), End::Controller, SLOT(ebaStatusEvent(int)), Auto},
    {30, End::Bridge, SIGNAL(ebaTimeout()), End::Controller, SIGNAL(ebaTimeout()), Auto},
    {31, End::Bridge, SIGNAL(fcwChanged(int)), End::Controller, SLOT(fcwStatusEvent(int)), Auto},
    {32, End::Bridge, SIGNAL(fcwLevelChanged(int)), End::Controller, SLOT(fcwLevelEvent(int)), Auto},
    {33, End::Bridge, SIGNAL(appnetInfoChanged(int,app_net_response_data*)), End::Controller, SLOT(appnetInfoEvent(int,app_net_response_data*)), Auto},
    {34, End::Bridge, SIGNAL(receiveSuccess()), End::Controller, SIGNAL(receiveChanged()), Auto},
    {35, End::Bridge, SIGNAL(fksChanged()), End::Controller, SIGNAL(eTGChanged()), Auto},
    {36, End::Bridge, SIGNAL(wifiAPSSIDSetFailed()), End::Controller, SIGNAL(wifiAPSSIDSetFailed()), Auto},
    {37, End::Bridge, SIGNAL(wifiAPPasswdSetFailed()), End::Controller, SIGNAL(wifiAPPasswdSetFailed()), Auto},
    {38, End::Bridge, SIGNAL(wifiConnectNG()), End::Controller, SIGNAL(wifiConnectNGByErrorKey()), Auto},
    {39, End::Bridge, SIGNAL(wifiConnectNGByErrorKey()), End::Controller, SIGNAL(wifiConnectNGByErrorKey()), Auto},
    {40, End::Bridge, SIGNAL(audioResetChanged(int)), End::Controller, SLOT(audioResetEvent(int)), Auto},
    {41, End::Bridge, SIGNAL(radioResetChanged(int)), End::Controller, SLOT(radioResetEvent(int)), Auto},
    {42, End::Bridge, SIGNAL(resetFactoryFailed()), End::Controller, SIGNAL(resetFactoryFailed()), Auto},
    {43, End::Bridge, SIGNAL(setRegisteCallbackFinish()), End::Controller, SIGNAL(setRegisteCallbackFinish()), Auto},
    {44, End::Bridge, SIGNAL(currentTimeChanged(hmi_set_time_t*)), End::Controller, SLOT(currentTimeEvent(hmi_set_time_t*)), Auto},
    {45, End::Bridge, SIGNAL(disableWifiFlagChanged(int,int)), End::Controller, SLOT(disableWifiFlagEvent(int,int)), Auto},
    {46, End::Bridge, SIGNAL(gpsTimeDateChanged(int,int,int,int,int,int,int)), End::Controller, SIGNAL(gpsTimeDateChanged(int,int,int,int,int,int,int)), Auto},
    {47, End::ConnSSIDTimer, SIGNAL(timeout()), End::Controller, SLOT(getConnSSIDSlot()), Auto},
    {48, End::BackgroundTimer, SIGNAL(timeout()), End::Controller, SLOT(getBackgroundSlot()), Auto},
    {49, End::Bridge, SIGNAL(canEnterNaviStart()), End::Controller, SIGNAL(canEnterNaviStart()), Auto},
    {50, End::Bridge, SIGNAL(socHIghTemp()), End::Controller, SLOT(socHIghTempSlot()), Auto},
    {51, End::UsmTimer, SIGNAL(timeout()), End::Controller, SLOT(usmTimer()), Auto},
    {52, End::Bridge, SIGNAL(doorChanged()), End::Controller, SIGNAL(doorChanged()), Auto},
    {53, End::Bridge, SIGNAL(hornChanged()), End::Controller, SIGNAL(hornChanged()), Auto},
    {54, End::Bridge, SIGNAL(autoUnlockChanged()), End::Controller, SIGNAL(autoUnlockChanged()), Auto},
    {55, End::Bridge, SIGNAL(autoRelockChanged()), End::Controller, SIGNAL(autoRelockChanged()), Auto},
    {56, End::Bridge, SIGNAL(speedAutoLockChanged()), End::Controller, SIGNAL(speedAutoLockChanged()), Auto},
    {57, End::Bridge, SIGNAL(remoteLockChanged(int)), End::Controller, SLOT(remoteLockChangedEvent(int)), Auto},
    {58, End::Bridge, SIGNAL(wirelessChargChanged(int)), End::Controller, SLOT(wirelessChargEvent(int)), Auto},
    {59, End::Bridge, SIGNAL(ambientChanged()), End::Controller, SIGNAL(ambientChanged()), Auto},
    {60, End::Bridge, SIGNAL(msdChanged()), End::Controller, SIGNAL(smsChanged()), Auto},
    {61, End::Bridge, SIGNAL(lineDiagReqInfo(int)), End::Controller, SIGNAL(lineDiagReqInfo(int)), Auto},
    {62, End::Bridge, SIGNAL(lineDiagiphoneactiveInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagiphoneactivedInfo(int,app_comm_line_diag_t)), Auto},
    {63, End::Bridge, SIGNAL(lineDiagandroidactiveInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagandriodactiveInfo(int,app_comm_line_diag_t)), Auto},
    {64, End::Bridge, SIGNAL(lineDiagReqMACInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagReqMACInfo(int,app_comm_line_diag_t)), Auto},
    {65, End::Bridge, SIGNAL(lineDiagReqDialInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagReqDialInfo(int,app_comm_line_diag_t)), Auto},
    {66, End::Bridge, SIGNAL(lineDiagReqDisplayInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagReqDisplayInfo(int,app_comm_line_diag_t)), Auto},
    {67, End::Bridge, SIGNAL(lineDiagReqDisplayInfo(int,app_comm_line_diag_t)), End::Controller, SLOT(lineMcuTempCheck(int,app_comm_line_diag_t)), Auto},
    {68, End::Bridge, SIGNAL(lineDiagFactOpen()), End::Controller, SLOT(lineDiagFactOpenEvent()), Auto},
    {69, End::Bridge, SIGNAL(lineDiagFactClose()), End::Controller, SLOT(lineDiagFactCloseEvent()), Auto},
    {70, End::Bridge, SIGNAL(lineDiagCarChangedInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagCarChangedInfo(int,app_comm_line_diag_t)), Auto},
    {71, End::Bridge, SIGNAL(lineDiagSearchwifiInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagSearchwifiInfo(int,app_comm_line_diag_t)), Auto},
    {72, End::Bridge, SIGNAL(lineDiagPSWConectWifiInfo(int,app_comm_line_diag_t)), End::Controller, SIGNAL(lineDiagPSWConectWifiInfo(int,app_comm_line_diag_t)), Auto},
    {73, End::Bridge, SIGNAL(screenOutPutChanged(int)), End::Controller, SLOT(screenOutPutEvent(int)), Auto},
    {74, End::Bridge, SIGNAL(screenOutPutQuitChanged()), End::Controller, SLOT(screenOutPutQuitChangedEvent()), Auto},
    {75, End::Bridge, SIGNAL(didsGetOutPutChanged()), End::Controller, SLOT(didsGetOutPutEvent()), Auto},
    {76, End::Bridge, SIGNAL(remoteFromGetChanged(app_comm_remote_setting_sts_info_t)), End::Controller, SLOT(remoteFromGetChangedEvent(app_comm_remote_setting_sts_info_t)), Auto},
    {77, End::Bridge, SIGNAL(remoteFromCallBackChanged(hmi_remote_t*)), End::Controller, SLOT(remoteFromCallBackChangedEvent(hmi_remote_t*)), Auto},
    {78, End::Bridge, SIGNAL(stop_brightnesstimerchanged()), End::Controller, SLOT(slot_stopbrightnesstimerchanged()), Auto},
    {79, End::Bridge, SIGNAL(gpsyeartime()), End::Controller, SIGNAL(gpsyeartime()), Auto},
    {80, End::Bridge, SIGNAL(gpsmouthtime()), End::Controller, SIGNAL(gpsmouthtime()), Auto},
    {81, End::Bridge, SIGNAL(gpsdaytime()), End::Controller, SIGNAL(gpsdaytime()), Auto},
    {82, End::Bridge, SIGNAL(gpsthourime()), End::Controller, SIGNAL(gpsthourime()), Auto},
    {83, End::Bridge, SIGNAL(gpstminime()), End::Controller, SIGNAL(gpstminime()), Auto},
    {84, End::Bridge, SIGNAL(gpstsecime()), End::Controller, SIGNAL(gpstsecime()), Auto},
    {85, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getWifiSwitch, &CSettingWifiCtrl::slot_getWifiSwitchState>},
    {86, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::setWifiSwitch, &CSettingWifiCtrl::slot_setWifiSwitchState>},
    {87, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getWifiListSignal, &CSettingWifiCtrl::slot_getWifiList>},
    {88, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::reqConnWifiSignal, &CSettingWifiCtrl::slot_reqConnWifi>},
    {89, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::reqDisConnWifiSignal, &CSettingWifiCtrl::slot_reqDisConnWifi>},
    {90, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::requestHandSetSingal, &CSettingWifiCtrl::slot_requestHandSet>},
    {91, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getCurrConnWifiInfoSingal, &CSettingWifiCtrl::slot_getCurrConnWifiInfo>},
    {92, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getConnWifiLevelSignal, &CSettingWifiCtrl::slot_getCurrConnWifiLevel>},
    {93, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getAPSwitch, &CSettingWifiCtrl::slot_getAPSwitchState>},
    {94, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::setAPSwitch, &CSettingWifiCtrl::slot_setAPSwitchState>},
    {95, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getAPListSignal, &CSettingWifiCtrl::slot_getAPiList>},
    {96, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::setWifiAPSSIDSingal, &CSettingWifiCtrl::slot_setWifiAPSSID>},
    {97, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getWifiAPSSIDSingal, &CSettingWifiCtrl::slot_getWifiAPSSID>},
    {98, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::setWifiAPPasswdSingal, &CSettingWifiCtrl::slot_setWifiAPPasswd>},
    {99, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getWifiAPPasswdSingal, &CSettingWifiCtrl::slot_WifiAPPasswd>},
    {100, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getConnSSID, &CSettingWifiCtrl::slot_getConnSSID>},
    {101, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getConnBSSID, &CSettingWifiCtrl::slot_getConnSSID>},
    {102, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::getInternetDNSSignal, &CSettingWifiCtrl::slot_getInternetDNS>},
    {103, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::setInternetDNSSignal, &CSettingWifiCtrl::slot_setInternetDNS>},
    {104, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::reqWifiListChangedOK, &CSettingWifiCtrl::slot_reqWifiListChangedOK>},
    {105, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::wifiSwitchChanged, &CSettingCtrl::slot_wifiSwitchChanged>},
    {106, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::wifiListChanged, &CSettingCtrl::slot_wifiListChanged>},
    {107, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::apSwitchChanged, &CSettingCtrl::slot_apSwitchChanged>},
    {108, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::apListChanged, &CSettingCtrl::slot_apListChanged>},
    {109, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::apSSIDChanged, &CSettingCtrl::slot_apSSIDChanged>},
    {110, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::aPPasswdChanged, &CSettingCtrl::slot_wifiAPPasswdChanged>},
    {111, End::Worker, nullptr, End::Controller, nullptr, Queued, &typed<&CSettingWifiCtrl::internetDNSChanged, &CSettingCtrl::internetDNSChanged>},
    {112, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::disableWifiSignal, &CSettingWifiCtrl::slot_disableWifi>},
    {113, End::Controller, nullptr, End::Worker, nullptr, Queued, &typed<&CSettingCtrl::recoveryWifiSignal, &CSettingWifiCtrl::slot_recoveryWifi>},
    {114, End::Bridge, SIGNAL(currConnWifiSSIDChanged(QString,QString)), End::Controller, SLOT(wifiClientConnSSIDEvent(QString)), Auto},
};
// clang-format on

static_assert(sizeof(kRows) / sizeof(kRows[0]) == kConnectionCount, "one row per connection");

} // namespace

std::atomic<int> g_failedConnections{0};

void connectRows(const Endpoints& ends, int first, int last)
{
    auto object = [&ends](End end) -> QObject* {
        switch (end) {
        case End::Controller:
            return ends.controller;
        case End::Bridge:
            return ends.bridge;
        case End::Worker:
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
        return nullptr;
    };

    for (const Row& row : kRows) {
        if (row.number < first || row.number > last) {
            continue;
        }
        QObject* sender = object(row.sender);
        QObject* receiver = object(row.receiver);
        bool made = false;
        if (sender && receiver) {
            made = row.connectTyped
                       ? bool(row.connectTyped(sender, receiver, row.type))
                       : bool(QObject::connect(sender, row.signal, receiver, row.member, row.type));
        }
        if (!made) {
            ++g_failedConnections;
            app_errorlog_output("HMI", "LOG_ERR", "%s, connection %d = %d\n", "CSettingCtrl::CSettingCtrl()",
                                row.number, 0);
        }
    }
}

int failedConnections()
{
    return g_failedConnections.load();
}

} // namespace settingconnections
