// Control API of the simulated platform services: what tests, the console and
// the simulator's vehicle panel use to play the services' side. The plug-in
// never includes this header.
//
// Value forms (QVariant), used alike by answers, journal entries and injected
// callback arguments:
//   integer            int / qlonglong           (enumerations are integers)
//   floating point     double
//   record             QByteArray holding the record's bytes in its documented layout
//   text               QString (UTF-8 on the C side)
//   telematics record  QVariantMap {"text": QString, "data_len": int}, or a null QVariant
//   hotspot list       QVariantList of QByteArray (one 288-byte record each), or a null QVariant
//   record array out   QVariantMap {"count": int, "records": QVariantList of QByteArray}
//   several outs       QVariantList, one value per out-parameter, in parameter order
//   null handle        a null QVariant (QVariant::fromValue(nullptr)) answered for an attach
//   secret             journal arguments that are passwords or keys read "***"
#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>

namespace simsvc {

enum class Service
{
    Sound,
    Common,
    Net,     // telematics
    Wifi,    // network manager
    Process, // process manager
};

QString serviceName(Service service); // "sound", "common", "net", "wifi", "process"
bool serviceFromName(const QString& name, Service* service);

// ---- Journal -------------------------------------------------------------
struct Call
{
    QString fn;
    QVariantList args;
    quint64 serial = 0; // its place in the one order of all journals, from 1
};

// Every call the plug-in made to the service since the previous takeCalls()
// for it, in order. A journal holds the newest kJournalCapacity calls of its
// service: once it is full, each new call drops the oldest one.
constexpr int kJournalCapacity = 50000;
QList<Call> takeCalls(Service service);
// The same without consuming them.
QList<Call> peekCalls(Service service);
// The calls for which `which` answers true (asked in journal order, with the
// journal's lock held), removed from the journal; the others stay.
QList<Call> takeCalls(Service service, const std::function<bool(const Call&)>& which);
// How many calls all services have journaled since the process started (not
// reset; it counts on when a journal is full or taken): the serial of the
// last call journaled.
quint64 journaledCalls();
// Called with every call as it is journaled, on the calling thread, in the
// one order of all services' journals (the journal's lock is held, so the
// listener must not call back into this API). An empty function removes it.
// The journal itself is kept as before.
using JournalListener = std::function<void(Service, const Call&)>;
void setJournalListener(JournalListener listener);

// ---- Stimulus --------------------------------------------------------------
// What the other side did through this API, for views of the whole exchange
// (the simulator's event view): kind "inject" for inject() and injectBurst()
// (name: the event; args: as given), "answer" for setAnswer() (name: the
// function; args: the value) and "clear" for clearAnswer() (no args). Called
// for accepted actions only (not for a service's own injections from its
// thread), on the caller's thread, before the action takes effect and with
// the journal's lock held, so that it takes its place in the one order of
// the journal (the listener must not call back into this API).
// Passwords and keys read "***": answers of password getters, the line
// test's Wi-Fi key request (event 6, request 10) and event 64.
struct Stimulus
{
    QString kind;
    QString name;
    QVariantList args;
};
using StimulusListener = std::function<void(Service, const Stimulus&)>;
void setStimulusListener(StimulusListener listener);
// The service whose thread runs the caller; false on any other thread.
bool currentServiceThread(Service* service);

// ---- Answers -------------------------------------------------------------
// Names of the client functions the service knows.
QStringList functions(Service service);
// Sets what `fn` writes into its out-parameter(s) or, for a function without
// out-parameters, what it returns. Returns an error text (empty on success):
// unknown function, or a value of the wrong form.
QString setAnswer(Service service, const QString& fn, const QVariant& value);
void clearAnswer(Service service, const QString& fn);

// ---- Injection -----------------------------------------------------------
// Event names: "common": the event id as text ("27"); "sound": "sound";
// "wifi": "state" or "aplist"; "net": "net".
QStringList events(Service service);     // every event the service can deliver
QStringList registered(Service service); // events with a callback registered now
// Makes the service call the callback registered for `event` on the service's
// own thread with `args` (the callback's arguments in C order, without a
// trailing user-data pointer) and waits until it returned. Returns an error
// text (empty on success): unknown event, no callback registered, wrong
// argument count or form.
QString inject(Service service, const QString& event, const QVariantList& args);
// Queues `count` calls of the callback registered for `event` on the
// service's thread and returns at once: `args` are converted once, and the
// calls run back to back in one task behind earlier work of that service, so a
// burst of events reaches the plug-in as fast as the service thread can call.
// Every call gets the same converted arguments. Wait for the end with
// waitIdle(). Errors as for inject(), and for an event whose arguments the
// receiver takes over ("aplist") a count above 1; a count below 1 queues
// nothing.
QString injectBurst(Service service, const QString& event, const QVariantList& args, int count);

// ---- Automatic mode ------------------------------------------------------
// Off by default: nothing happens that a script did not ask for. On, the
// service behaves like the real one (a set call changes what the matching
// getter answers and sends the confirmation or notification of the real
// service).
void setAutoMode(Service service, bool on);
bool autoMode(Service service);
void setAutoModeAll(bool on);

// ---- Telematics service settings (automatic mode) -------------------------
// What the simulated telematics service answers on its own. reset() restores
// the defaults: a data plan of 0 MB used of 0 MB, an empty account password,
// password checks compared (response code 2), an empty emergency contact.
//
// Data plan of the flow query: answered with message 14, code 2 and the text
// "used,x,total" (MB).
void setNetDataPlan(double usedMb, double totalMb);
// Account password the password check compares with: a match answers message
// 16, code 2, "success", a mismatch code 2 with "fail". The password is never
// journaled.
void setNetAccountPassword(const QString& password);
// Response code of the password check: 2 compares (the default), 1 is a
// network failure, any other code a server that could not be reached; both
// answer with an empty text.
void setNetPasswordCheckCode(int responseCode);
// Text of the emergency contact query's answer (message 15, code 2).
void setNetEmergencyContact(const QString& text);
// The settings above as they are now (a copy). The account password itself
// is never given: `accountPasswordSet` only tells whether there is one.
struct NetServiceSettings
{
    double usedMb = 0.0;
    double totalMb = 0.0;
    int passwordCheckCode = 2;
    QString emergencyContact;
    bool accountPasswordSet = false;
};
NetServiceSettings netServiceSettings();
// ---- Simulated vehicle -----------------------------------------------------
// The position light (0 off = day, 1 on = night) is the dayNightStatus of what
// app_common_get_dimming_setting() answers. Switching it stores it there and,
// in automatic mode, sends the dimming notification (event 27) with
// dayNightStatusChange set when it changed.
void setPositionLight(int light);
int positionLight();
// The vehicle's dimming levels changed on the vehicle side (vehicle levels
// day/night, cluster offsets day/night, HUD offsets day/night, as the vehicle
// sends them, unchecked): stored as what app_common_get_dimming_setting()
// answers, the position light kept, then, when any value differs from what
// the service held, reported with event 27 and the change flag of each value
// that differs; waits for the callback like inject(). Returns inject()'s
// error text, empty also when nothing changed.
QString setVehicleDimming(int vehicleDay, int vehicleNight, int ipcDay, int ipcNight, int hudDay,
                          int hudNight);
// The levels in the same order.
QList<int> vehicleDimming();
// The vehicle changed remote-control permission `position` (0..13) to
// `state` on its side: stored in what app_common_get_remote_setting_sts()
// answers and, when it differs from what the service held, reported with
// event 40 (all 14 positions); waits for the callback like inject(). Error
// text for a position out of range, or inject()'s.
QString setRemotePermission(int position, int state);
// The 14 permission states as app_common_get_remote_setting_sts() answers
// them (all 0 while no answer is set).
QList<int> remotePermissions();

// ---- Process manager -----------------------------------------------------
// What zel_cas_get_proc_state() answers for `name` (0 = running, the default).
void setProcessState(const QString& name, int state);
int processState(const QString& name);
// Every name with a state set, with its state.
QMap<QString, int> processStates();
QStringList pendingStarts(); // names with a zel_cas_start_proc_async() callback waiting
// Calls the pending start callback of `name` on the process manager's thread,
// waits until it returned and marks the process running. Error text when
// none is pending.
QString startProcess(const QString& name);

// ---- Network manager (automatic mode) -------------------------------------
// What the simulated network manager holds when it runs by itself. One radio,
// either station or hotspot (switch values 0 = on, 1 = off; at start station
// on, hotspot off). Functions with an answer set keep answering it.
//
// A network a scan can see. `authType` 0 is an open network (any key joins,
// and the scan list reports its name behind one leading '*'); 1 to 4 need
// `key`. The key is kept for the comparison only: nothing journals or
// returns it.
struct WifiNetwork
{
    QString ssid;
    QString bssid;
    int authType = 0;
    int signalLevel = 0;
    QString key;
};
// Adds a network, or replaces the one with the same BSSID. Error text for an
// empty or oversize name or BSSID (255 and 23 UTF-8 bytes).
QString addVisibleNetwork(const WifiNetwork& network);
// Removes the network with `bssid`; a station connected to it is
// disconnected (state 11). Error text when there is none.
QString removeVisibleNetwork(const QString& bssid);
void clearVisibleNetworks();
// Time between zel_wpa_scan() and the results (state 49); 200 ms at start.
void setWifiScanDelay(int ms);
// The first `queries` status reads after a connection report the network
// without its name (a name that is not known yet); 0 at start.
void setWifiStatusNameDelay(int queries);
// A client joins the hotspot (state 45) or leaves it (state 46); the client
// list follows the next zel_wpa_get_station_list_new() with state 47 and the
// list callback. Error text when the hotspot is off, the MAC is already
// there or unknown, or the white-list filter is on and the MAC is not listed.
QString addHotspotClient(const QString& mac, const QString& deviceName);
QString removeHotspotClient(const QString& mac);
// Snapshot for the console and tests: "switch", "apSwitch", "connected"
// (SSID or empty), "apSsid", "apPasswdSet" (bool; never the password),
// "clients" (list of "mac name"), "whiteList", "macAcl", "dns", "networks"
// (list of "ssid bssid auth level").
QVariantMap wifiState();
// The same in full, for saving and restoring a car. Keys stay in the service:
// the networks come without them and the hotspot password only as
// `apPasswdSet`.
struct HotspotClient
{
    QString mac;
    QString name;
};
struct WifiServiceState
{
    int switchValue = 0;   // station: 0 on, 1 off
    int apSwitchValue = 1; // hotspot: 0 on, 1 off
    QList<WifiNetwork> networks;
    QString connectedBssid; // the network the station is connected to, empty when none
    QString apSsid;
    bool apPasswdSet = true;
    QList<HotspotClient> clients;
    QStringList whiteList;
    int macAcl = 0;
    QString dns;
    int scanDelayMs = 200;
    int statusNameDelay = 0;
};
WifiServiceState wifiServiceState();
// Makes `state` the network manager's state (the hotspot password stays as it
// is; the networks' keys are the ones given, empty when none; the results of
// an earlier scan are dropped). In automatic mode it then tells the plug-in
// what the network manager reports on such changes: the switch state when the
// switches changed (2 station on, 3 hotspot on, 4 all off), 7 for a
// connection and 45 for each hotspot client. Error text, and nothing changed,
// for a network or client the state could not hold (see addVisibleNetwork(),
// addHotspotClient()), both radios on, or a connection to a network that is
// not in the list or with the station off.
QString setWifiServiceState(const WifiServiceState& state);

// ---- Queues --------------------------------------------------------------
// True when no service thread has work queued or running.
bool idle();
// Blocks until idle() (or the timeout in ms passed; returns false then).
bool waitIdle(int timeoutMs = 10000);

// Back to the state of a fresh process: answers, journals, automatic modes,
// process states and pending starts cleared. Registered callbacks stay.
void reset();

} // namespace simsvc
