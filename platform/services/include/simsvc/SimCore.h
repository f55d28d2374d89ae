// Inside of the simulated platform services, shared by the client library
// shims (libapp-common.so.0 and the others). Tests, the console and the
// simulator use SimControl.h instead.
//
// A shim function journals its call and lets the core write the answer into
// its out-parameters:
//
//     int app_sound_get_balance(int* value)
//     {
//         return simsvc::core::call(Service::Sound, "app_sound_get_balance", {}, {value});
//     }
//
// Callbacks the plug-in registers are kept per service and event name and
// are called on the service's own thread only.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>

#include "services/zel_net.h"
#include "simsvc/SimControl.h"

namespace simsvc {
namespace core {

// ---- Calls -----------------------------------------------------------------
// Journals `fn` with `args` (value forms of SimControl.h), runs the service's
// automatic behaviour when it is on, and writes the answer set for `fn` into
// the out-parameters `outs` (in parameter order; a record-array output takes
// two pointers: the block pointer's address and the count's address).
// Returns the answered result for a function without out-parameters, else 0
// (-1 when a null handle was answered).
int call(Service service, const char* fn, const QVariantList& args, std::initializer_list<void*> outs = {});

// Journal value of a password or key argument.
QVariant secret();
// Journal value of a C text argument (null pointer gives a null QString).
QVariant text(const char* utf8);
// Journal value of a record passed by value.
template <class T> QVariant record(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

// ---- Callbacks ---------------------------------------------------------------
using RawCallback = void (*)(void);

// Stores (or, with a null `fn`, removes) the callback of `event`.
void registerCallback(Service service, const QString& event, RawCallback fn, void* user);

// The callback stored for `event` (null when none is), for a test that plays
// a service breaking its own promises, which the checked paths refuse.
RawCallback registeredCallback(Service service, const QString& event);

// Calls the callback of `event` with `args` on the service's thread without
// waiting (queued behind earlier work of that service). Does nothing when no
// callback is registered. Error text for wrong arguments.
QString post(Service service, const QString& event, const QVariantList& args);

// Runs `task` on the service's thread after `delayMs`, without waiting.
void postTask(Service service, std::function<void()> task, int delayMs = 0);

// ---- Answers used by the automatic behaviour -----------------------------------
// Sets the answer without form checks (the caller builds a valid value).
void storeAnswer(Service service, const QString& fn, const QVariant& value);
// The answer set for `fn` (an invalid QVariant when none is set).
QVariant answerOf(Service service, const QString& fn);
// True when the service is in automatic mode and no answer is set for `fn`:
// the shim then fills the out-parameters the way the real service does.
bool autoFills(Service service, const QString& fn);

// ---- Telematics automatic behaviour ---------------------------------------------
// Compares `password` (UTF-8, may be null) with the configured account
// password and posts the answer of the check; automatic mode only. The
// password is neither kept nor journaled.
void netPasswordCheck(const char* password);

// ---- Process manager -------------------------------------------------------
using StartCallback = void (*)(int);
int procState(const char* name);
int startProcAsync(const char* name, StartCallback callback);

// ---- Network manager automatic behaviour (WifiSim.cpp) -------------------------
// The zel-net shim journals every call with call() first; then, when the
// function runs automatically (automatic mode on and no answer set for it),
// it lets the simulated network manager act and fill the out-parameters.
// Keys and passwords reach these functions only, never the journal.
namespace wifi {
bool automatic(const char* fn);
void getSwitches(int* switchValue, int* apSwitchValue);
void setSwitches(int switchValue, int apSwitchValue);
void getApConnStat(int* state);
void scan();
int getList(wpa_bss_info_t** list, int* count);
void getStatus(wpa_bss_info_t* info);
int connect(const char* ssid, int authType, const char* key);
void disconnect(const char* ssid);
void manualAdd(const char* ssid, const char* key, int authType);
void getApSsid(char* buffer);
void setApSsid(const char* ssid);
void getApPasswd(char* buffer);
void setApPasswd(const char* passwd);
void getStationCount(int* count);
int getWhiteList(ap_bw_list_info_t** list, int* count);
void setWhiteList(const char* bssid, int reqType);
void getMacAcl(int* value);
void setMacAcl(int value);
void getDns(char* buffer);
void setDns(const char* dns);
// Back to the state of a fresh process (simsvc::reset()).
void reset();
} // namespace wifi

} // namespace core
} // namespace simsvc
