// The services' side of the console protocol (docs/console.md): the JSON
// operations that play the platform services (inject, answer, calls,
// process, mode, vehicle, settle, registered, functions, reset). The
// headless console serves them in its own process, the control channel
// (SETTINGS_SIM_CONTROL, docs/services.md) to another process: both run
// them here, so they answer alike.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "simsvc/SimControl.h"

namespace simsvc {
namespace protocol {

// Input lines are limited to this many bytes (without the line feed).
constexpr int kMaxLineBytes = 1 << 20;

// What the operations need from the process that serves them.
struct Host
{
    // Runs until the process is quiet, `ms` milliseconds at least; an error
    // text when it did not get quiet in time. Empty: the services' queues only.
    std::function<QString(int ms)> settle;
    // Also run by "reset" once the services are reset (the console's
    // signal and log buffers). May be empty.
    std::function<void()> reset;
    // How long "reset" waits for the services' queues.
    int idleTimeoutMs = 20000;
    // Lets the process run for about `ms` milliseconds while "wait" waits
    // (the console runs its event loop). Empty: the thread sleeps.
    std::function<void(int ms)> pump;
};

// True for the operations of this file.
bool isServiceOp(const QString& op);
// Runs one of them; `request` holds "op" and its fields. The answer has
// "ok" and, on failure, "error".
QJsonObject execute(const QJsonObject& request, const Host& host);
// The fields an operation takes besides "op" and "id", space-separated.
QString fieldsOf(const QString& op);
// False, with an error naming it, when `r` has a field that is not "op",
// "id", "at" (a recorded script's time offset) or one of `fields`
// (space-separated).
bool checkFields(const QJsonObject& r, const QString& op, const QString& fields, QString* error);
// One line of "help" per operation: {op, description}.
QList<QPair<QString, QString>> help();

// A whole input line as the control channel serves it: parsed, run when it
// is one of the operations above ("quit" sets `*quit`; the controller's
// operations are errors there), "id" copied, serialized.
QByteArray handleLine(const QByteArray& line, const Host& host, bool* quit);
// The answer to a line longer than kMaxLineBytes.
QByteArray oversizeAnswer();

// ---- Interface -----------------------------------------------------------------------
// Every service's events (name, the common service's event name, argument
// kinds with their record types) and client functions (out-parameter kinds
// with their record types); "records": the records' field tables.
QJsonObject servicesInterface();

// ---- Services' state -------------------------------------------------------------------
// The services' and the vehicle's state: per service its automatic mode, the
// answers set (password and key getters left out, or "***" with `masked`)
// and the events with a callback; the pending process starts; the vehicle's
// position light and dimming levels.
QJsonObject servicesState(bool masked);
// Resets the services, then sets the answers, automatic modes and the
// vehicle's state of `state` (what servicesState() gave). Error text.
QString restoreServicesState(const QJsonObject& state);

// ---- Waiting and expecting ---------------------------------------------------------
// "wait" for a service call: {service, call, args?, timeout?}.
QJsonObject waitCall(const QJsonObject& request, const Host& host);
// "expect" of the next calls: {service, calls:[{fn, args?},...], all?}.
QJsonObject expectCalls(const QJsonObject& request, const Host& host);
// A journal entry as {"fn":..., "args":[...]}, with "records" (the named
// form of each record argument, by argument index) when it has any.
QJsonObject callJson(const Call& call, Service service);
// The records among a stimulus's arguments (an injected event's record
// arguments, a record answer) in their named form, by argument index;
// empty when it has none.
QJsonObject stimulusRecords(Service service, const Stimulus& stimulus);
// The names a view is filtered by: `key` absent (all names), a string or an
// array of strings.
bool nameFilter(const QJsonObject& r, const QString& key, QStringList* names, QString* error);
// The expected entries of an "expect" or "wait": objects with the string
// `nameKey` and an optional array "args"; false with an error otherwise.
bool expectedEntries(const QJsonValue& value, const QString& field, const QString& nameKey, QJsonArray* out,
                     QString* error);
// True when `actual` has the name of `expected` and, when `expected` gives
// them, the same arguments.
bool entryMatches(const QJsonObject& expected, const QJsonObject& actual, const QString& nameKey);
// `name [args]` of an entry, for error texts.
QString describeEntry(const QJsonObject& entry, const QString& nameKey);
// The index of the first of `seen` that matches `expected`; -1 when none does.
int firstMatch(const QJsonArray& seen, const QJsonObject& expected, const QString& nameKey);
// What a wait answers when it found seen[index]: that entry under `key`, the
// ones before it as "skipped".
QJsonObject waitFound(const QJsonArray& seen, int index, const QString& key);
// What a wait that timed out names instead of its entry: "<what> instead: "
// and the first ten of `seen` (then "..."), or `none` when nothing came.
QString waitInstead(const QJsonArray& seen, const QString& nameKey, const QString& what, const QString& none);
// Compares the first entries of `actual` with `expected` in order (with
// `all`, nothing else may follow). Empty when they agree, else the first
// difference; `what` names an entry ("call", "signal").
QString compareEntries(const QJsonArray& expected, const QJsonArray& actual, bool all, const QString& what,
                       const QString& nameKey);
// The first `n` of `entries` (what an error shows of a long view).
QJsonArray firstEntries(const QJsonArray& entries, int n);
// An "expect" that failed: the error, what was expected and what was there.
QJsonObject expectFailure(const QString& error, const QJsonValue& expected, const QJsonValue& actual);
// A timeout field in milliseconds (default 10000).
bool timeoutField(const QJsonObject& r, int* ms, QString* error);

// ---- Answers ------------------------------------------------------------------
QJsonObject ok();
QJsonObject fail(const QString& error);
// Compact JSON with "ok" first (and "error" next), the rest in key order.
QByteArray serialize(QJsonObject answer);
// A request line parsed: false with the error answer when it is not a JSON
// object.
bool parseRequest(const QByteArray& line, QJsonObject* request, QJsonObject* error);

// ---- Fields of a request: false (with an error text) when a field has the
// wrong type or, for the required ones, is missing. --------------------------
bool needString(const QJsonObject& r, const QString& key, QString* out, QString* error);
bool optString(const QJsonObject& r, const QString& key, QString* out, QString* error);
bool optBool(const QJsonObject& r, const QString& key, bool* out, bool* present, QString* error);
bool optInt(const QJsonObject& r, const QString& key, qint64 lo, qint64 hi, qint64* out, bool* present,
            QString* error);
bool optArray(const QJsonObject& r, const QString& key, QJsonArray* out, QString* error);
bool needService(const QJsonObject& r, Service* service, QString* error);
// Text from a script shown in an error, cut to a readable length.
QString clip(const QString& text);

// ---- Value forms -----------------------------------------------------------------
// Lower-case hex digits, two per byte.
QString toHex(const QByteArray& bytes);
// Hex digits only (either case, even count); spaces are ignored.
bool fromHex(const QString& text, QByteArray* out);
// A JSON number that is an integer exactly representable in a double
// (|v| <= 2^53).
bool jsonToInteger(const QJsonValue& value, qint64* out);
// A short description of a JSON value's kind for error texts ("a string").
QString jsonKind(const QJsonValue& value);
// A value in the forms of SimControl.h (journal entries, wifiState()):
// records as hex, lists and maps as arrays and objects, null texts as null.
QJsonValue valueToJson(const QVariant& value);
// The same walk with `leaf` converting what is no list or map: null texts,
// lists and maps take the forms above whatever `leaf` does with the rest
// (the console's values use it for their meta-type forms).
QJsonValue valueToJson(const QVariant& value, QJsonValue (*leaf)(const QVariant& value));
// A JSON value in the generic forms: integers as int/qlonglong, other
// numbers as double, null as a null QVariant, strings as QString.
QVariant plainValue(const QJsonValue& value);
// The same with `null` for null (the console's values use an invalid QVariant).
QVariant plainValue(const QJsonValue& value, const QVariant& null);
// Arguments for inject(service, event, ...), converted by what the event's
// callback takes (a string is a record in hex where a record is expected).
// Error text, empty on success.
QString injectArgs(Service service, const QString& event, const QJsonArray& args, QVariantList* out);
// Value for setAnswer(service, fn, ...), converted by the function's
// out-parameters. Error text, empty on success.
QString answerValue(Service service, const QString& fn, const QJsonValue& value, QVariant* out);

} // namespace protocol
} // namespace simsvc
