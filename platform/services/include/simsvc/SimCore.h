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

// Calls the callback of `event` with `args` on the service's thread without
// waiting (queued behind earlier work of that service). Does nothing when no
// callback is registered. Error text for wrong arguments.
QString post(Service service, const QString& event, const QVariantList& args);

// Runs `task` on the service's thread after `delayMs`, without waiting.
void postTask(Service service, std::function<void()> task, int delayMs = 0);

// ---- Answers used by the automatic behaviour -----------------------------------
// Sets the answer without form checks (the caller builds a valid value).
void storeAnswer(Service service, const QString& fn, const QVariant& value);
// The answer set for `fn` (invalid QVariant when none).
QVariant storedAnswer(Service service, const QString& fn);

// ---- Process manager -------------------------------------------------------
using StartCallback = void (*)(int);
int procState(const char* name);
int startProcAsync(const char* name, StartCallback callback);

} // namespace core
} // namespace simsvc
