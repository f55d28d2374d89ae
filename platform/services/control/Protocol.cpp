// The services' operations of the console protocol, for the console and the
// control channel alike.
#include "simsvc/Protocol.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>
#include <chrono>
#include <limits>
#include <thread>
#include <vector>

#include "Records.h"
#include "Tables.h"
#include "VehicleOps.h"
#include "simsvc/SimCore.h"

namespace simsvc {
namespace protocol {

namespace {

// One hour. It bounds both the "ms" of the settle op and the "timeout" of waitCall, and it fits an
// int, which their casts from qint64 rely on.
constexpr int kMaxSettleMs = 3600 * 1000;

// needService lists these names for an unknown service, and servicesInterface and servicesState
// walk them. A service left out here would be absent from a saved state.
const Service kServices[] = {Service::Sound, Service::Common, Service::Net, Service::Wifi, Service::Process};

// Last step of the operations that may set callbacks going: the answer goes out once the services
// are quiet. If they do not get there, the answer keeps its other fields but turns into a failure.
QJsonObject settled(const Host& host, QJsonObject answer, int ms = 0)
{
    QString error;
    // A host with its own settle does the whole wait, including the ms. Without one the thread
    // sleeps for ms first and then waits for idle, so work that begins during the sleep is waited
    // for too.
    if (host.settle) {
        error = host.settle(ms);
    } else {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (!waitIdle(host.idleTimeoutMs))
            error = QStringLiteral("settle: the services are still busy after %1 ms").arg(host.idleTimeoutMs);
    }
    if (!error.isEmpty()) {
        // insert() replaces the value a key already has, so the "ok":true of the answer passed in
        // becomes false.
        answer.insert(QStringLiteral("ok"), false);
        answer.insert(QStringLiteral("error"), error);
    }
    return answer;
}

// The fields are read and the arguments converted before inject() is called, so a malformed
// request fires no callback. Then the answer waits in settled() for what the callback sets off.
QJsonObject opInject(const QJsonObject& r, const Host& host)
{
    QString error;
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    QString event;
    // Events are looked up by text, so the integer 12 and the string "12" mean the same event. An
    // absent field and one of a wrong type get messages of their own.
    const QJsonValue ev = r.value(QStringLiteral("event"));
    qint64 id = 0;
    if (ev.isString())
        event = ev.toString();
    else if (jsonToInteger(ev, &id))
        event = QString::number(id);
    else if (ev.isUndefined())
        return fail(QStringLiteral("missing field \"event\" (a string, or the event id for \"common\")"));
    else
        return fail(
            QStringLiteral("field \"event\" must be a string or an integer, got %1").arg(jsonKind(ev)));
    // The common service's events also go by their names.
    if (service == Service::Common && records::commonEventId(event) >= 0)
        event = QString::number(records::commonEventId(event));
    QJsonArray args;
    if (!optArray(r, QStringLiteral("args"), &args, &error))
        return fail(error);
    QVariantList values;
    // The event's name must have become its number by now: the argument types are found by the
    // event text, and the common service's table holds its ids as text.
    error = injectArgs(service, event, args, &values);
    if (!error.isEmpty())
        return fail(QStringLiteral("%1 event \"%2\": %3").arg(serviceName(service), clip(event), error));
    error = inject(service, event, values);
    if (!error.isEmpty())
        return fail(error);
    return settled(host, ok());
}

QJsonObject opVehicle(const QJsonObject& r, const Host& host)
{
    QString error, action;
    if (!needString(r, QStringLiteral("action"), &action, &error))
        return fail(error);
    QJsonArray args;
    if (!optArray(r, QStringLiteral("args"), &args, &error))
        return fail(error);
    QJsonObject answer = ok();
    // run() gets the answer to add fields of its own. If it reports an error, what it added is
    // dropped, because fail() builds a new object.
    error = vehicleops::run(action, args, &answer);
    if (!error.isEmpty())
        return fail(error);
    return settled(host, answer);
}

QJsonObject opCalls(const QJsonObject& r, const Host&)
{
    QString error;
    Service service;
    QStringList names;
    bool keep = false, present = false;
    if (!needService(r, &service, &error) || !nameFilter(r, QStringLiteral("fn"), &names, &error) ||
        !optBool(r, QStringLiteral("keep"), &keep, &present, &error))
        return fail(error);
    // An empty list of names names no function: nothing is taken.
    const bool filtered = r.contains(QStringLiteral("fn"));
    // With keep the whole journal is only looked at and the names are sorted out below. Without
    // keep a filter takes just the named calls out, and the calls of other functions stay in the
    // journal for a later request.
    QList<Call> taken;
    if (keep)
        taken = peekCalls(service);
    else if (!filtered)
        taken = takeCalls(service);
    else
        taken = takeCalls(service, [&names](const Call& c) { return names.contains(c.fn); });
    QJsonArray calls;
    for (const Call& c : taken) {
        if (!filtered || names.contains(c.fn))
            calls.append(callJson(c, service));
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("calls"), calls);
    return answer;
}

// Entry i of the result is call i of the list. waitCall and expectCalls rely on that when they go
// from a matching JSON entry back to the call whose serial dropThrough needs.
QJsonArray callsJson(const QList<Call>& calls, Service service)
{
    QJsonArray out;
    for (const Call& c : calls)
        out.append(callJson(c, service));
    return out;
}

QJsonObject opRecords(const QJsonObject& r, const Host&)
{
    QString error, name;
    if (!optString(r, QStringLiteral("name"), &name, &error))
        return fail(error);
    QJsonArray list = records::describe();
    // Without a name, or with an empty one, the whole list goes out. A name has to match exactly,
    // and one that matches no record is an error rather than an empty list.
    if (!name.isEmpty()) {
        QJsonArray one;
        for (const QJsonValue& v : list) {
            if (v.toObject().value(QStringLiteral("name")).toString() == name)
                one.append(v);
        }
        if (one.isEmpty())
            return fail(QStringLiteral("unknown record \"%1\"").arg(clip(name)));
        list = one;
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("records"), list);
    answer.insert(QStringLiteral("commonEvents"), QJsonArray::fromStringList(records::commonEventNames()));
    return answer;
}

// Removes the calls of the service's journal up to and including `last`
// (one that was seen there): those journaled since stay, whoever took calls
// or made room in between.
void dropThrough(Service service, const Call& last)
{
    // The serial identifies a call even when the journal has changed. Say 5, 6 and 7 were seen and
    // 6 is the last to go: if 5 has left meanwhile and 8 has come, 6 goes and 7 and 8 stay, where
    // dropping two from the front would lose 7.
    const quint64 serial = last.serial;
    takeCalls(service, [serial](const Call& c) { return c.serial <= serial; });
}

QJsonObject opAnswer(const QJsonObject& r, const Host&)
{
    QString error, fn;
    Service service;
    if (!needService(r, &service, &error) || !needString(r, QStringLiteral("fn"), &fn, &error))
        return fail(error);
    bool clear = false, present = false;
    if (!optBool(r, QStringLiteral("clear"), &clear, &present, &error))
        return fail(error);
    // Clearing is decided first, so a "value" sent along with "clear":true is ignored. With
    // "clear":false the request goes on and needs a value.
    if (clear) {
        // clearAnswer() gives no result that is looked at here, so an unknown function name has to
        // be caught before the call.
        if (!functions(service).contains(fn))
            return fail(
                QStringLiteral("%1 service: unknown function \"%2\"").arg(serviceName(service), clip(fn)));
        clearAnswer(service, fn);
        return ok();
    }
    // Looks for the key and not for a non-null value, because "value":null is an answer in its own
    // right.
    if (!r.contains(QStringLiteral("value")))
        return fail(QStringLiteral("missing field \"value\" (or \"clear\":true)"));
    QVariant value;
    error = answerValue(service, fn, r.value(QStringLiteral("value")), &value);
    if (error.isEmpty())
        error = setAnswer(service, fn, value);
    // Errors of answerValue begin with a path such as "value[1]" and get the service and function
    // put in front. One that already begins with the service's name is passed on as it is, so the
    // name does not stand there twice.
    if (!error.isEmpty())
        return fail(error.startsWith(serviceName(service))
                        ? error
                        : QStringLiteral("%1 service: %2: %3").arg(serviceName(service), clip(fn), error));
    return ok();
}

QJsonObject opProcess(const QJsonObject& r, const Host& host)
{
    QString error, name;
    if (!needString(r, QStringLiteral("name"), &name, &error))
        return fail(error);
    qint64 state = 0;
    bool hasState = false, start = false, hasStart = false;
    // The range is that of int, which makes the cast for setProcessState lossless. Both fields are
    // read before anything is set, so a wrong "start" does not leave a changed state behind.
    if (!optInt(r, QStringLiteral("state"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                &state, &hasState, &error) ||
        !optBool(r, QStringLiteral("start"), &start, &hasStart, &error))
        return fail(error);
    // The state is set before the start, so a request with both starts the process from the new
    // state. If the start then fails, the state stays set.
    if (hasState)
        setProcessState(name, int(state));
    QJsonObject answer = ok();
    if (start) {
        error = startProcess(name);
        if (!error.isEmpty())
            return fail(error);
        answer = settled(host, answer);
    }
    // Read after settled(), so the answer shows the state and the pending start as they are once
    // the start callback has had its effect, not as they were requested.
    answer.insert(QStringLiteral("state"), processState(name));
    answer.insert(QStringLiteral("pending"), pendingStarts().contains(name));
    return answer;
}

QJsonObject opMode(const QJsonObject& r, const Host&)
{
    QString error, name;
    // Read as a plain string first, since "all" is taken here beside the service names.
    // needService() reads the same field again for a single service.
    if (!needString(r, QStringLiteral("service"), &name, &error))
        return fail(error);
    bool on = false, present = false;
    if (!optBool(r, QStringLiteral("auto"), &on, &present, &error))
        return fail(error);
    // The mode has no default: a request without "auto" would otherwise switch it off silently, as
    // on starts as false.
    if (!present)
        return fail(QStringLiteral("missing field \"auto\" (a boolean)"));
    if (name == QLatin1String("all")) {
        setAutoModeAll(on);
        return ok();
    }
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    setAutoMode(service, on);
    return ok();
}

QJsonObject opRegistered(const QJsonObject& r, const Host&)
{
    QString error;
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("registered"), QJsonArray::fromStringList(registered(service)));
    answer.insert(QStringLiteral("events"), QJsonArray::fromStringList(events(service)));
    answer.insert(QStringLiteral("auto"), autoMode(service));
    // Pending starts belong to the process manager alone, so the field is left out for the other
    // services instead of being sent empty.
    if (service == Service::Process)
        answer.insert(QStringLiteral("pending"), QJsonArray::fromStringList(pendingStarts()));
    return answer;
}

QJsonObject opFunctions(const QJsonObject& r, const Host&)
{
    QString error;
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("functions"), QJsonArray::fromStringList(functions(service)));
    return answer;
}

QJsonObject opReset(const QJsonObject&, const Host& host)
{
    // Reset waits until the services are idle, so it does not pull state away from work under way.
    // If they stay busy, neither the services nor the host are reset.
    if (!waitIdle(host.idleTimeoutMs))
        return fail(QStringLiteral("reset: the services are still busy"));
    reset();
    if (host.reset)
        host.reset();
    return ok();
}

QJsonObject opSettle(const QJsonObject& r, const Host& host)
{
    QString error;
    qint64 ms = 0;
    bool present = false;
    // Without "ms" it stays 0, and settled() then waits for quiet with no added delay.
    if (!optInt(r, QStringLiteral("ms"), 0, kMaxSettleMs, &ms, &present, &error))
        return fail(error);
    return settled(host, ok(), int(ms));
}

// Answers of functions that give a password or a key never leave the
// services, not even into a saved state.
bool secretFunction(const QString& fn)
{
    // Matches parts of the name in lower case, so "GetWifiPassword" is caught by "passw".
    // servicesState() and restoreServicesState() both ask this function; if they used different
    // tests, a saved file could hold an answer that the restore refuses.
    const QString f = fn.toLower();
    return f.contains(QLatin1String("passw")) || f.contains(QLatin1String("pwd")) ||
           f.contains(QLatin1String("key"));
}

QJsonObject opSave(const QJsonObject& r, const Host& host)
{
    QString error, path;
    if (!needString(r, QStringLiteral("file"), &path, &error))
        return fail(error);
    // The state is read from several calls one after another, so the services must be idle for its
    // parts to belong together.
    if (!waitIdle(host.idleTimeoutMs))
        return fail(QStringLiteral("save: the services are still busy"));
    // A directory, a FIFO or a device is not replaced by the state's file.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("save: cannot write \"%1\": it is not a regular file").arg(clip(path)));
    // QSaveFile writes beside the target and puts the new file in its place at commit(). Until
    // then, and if anything fails, an older saved state stays readable. A failed write() shows up
    // as a failed commit(), which is why its result is not tested.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("save: cannot write \"%1\": %2").arg(clip(path), file.errorString()));
    // The unmasked form leaves passwords and keys out. The masked one would write "***" fields
    // that the restore refuses.
    file.write(QJsonDocument(servicesState(false)).toJson(QJsonDocument::Indented));
    if (!file.commit())
        return fail(QStringLiteral("save: cannot write \"%1\": %2").arg(clip(path), file.errorString()));
    return ok();
}

// The file is checked, read and parsed before the services are touched, so an unreadable or
// malformed file leaves the running state as it is. restoreServicesState() then checks the
// contents and applies them.
QJsonObject opRestore(const QJsonObject& r, const Host& host)
{
    QString error, path;
    if (!needString(r, QStringLiteral("file"), &path, &error))
        return fail(error);
    // A FIFO or a device would block the console or never end.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return fail(QStringLiteral("restore: cannot read \"%1\": it is not a regular file").arg(clip(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("restore: cannot read \"%1\": %2").arg(clip(path), file.errorString()));
    constexpr qint64 kMaxStateBytes = 16 * 1024 * 1024;
    // Asks for one byte more than the limit: getting 16777217 bytes proves the file is too large
    // without reading the rest of it.
    const QByteArray bytes = file.read(kMaxStateBytes + 1);
    if (bytes.size() > kMaxStateBytes)
        return fail(QStringLiteral("restore: \"%1\" is larger than 16 MiB").arg(clip(path)));
    QByteArray text = bytes.trimmed();
    if (text.startsWith("\xEF\xBB\xBF")) // a byte order mark, as some editors write
        text = text.mid(3).trimmed();
    // Checked before parseRequest, whose message would speak of a command. Here the user gets told
    // about a saved state, and an empty file is named as such.
    if (!text.startsWith('{'))
        return fail(QStringLiteral("restore: \"%1\": %2 (a saved state is a JSON object)")
                        .arg(clip(path), text.isEmpty() ? QStringLiteral("the file is empty")
                                                        : QStringLiteral("not a JSON object")));
    // parseRequest is used for files too, because it refuses repeated keys before the parser sees
    // them. It reports with a whole answer object, from which the error text is taken and put
    // behind the file's name.
    QJsonObject state, parseError;
    if (!parseRequest(text, &state, &parseError))
        return fail(QStringLiteral("restore: \"%1\": %2")
                        .arg(clip(path), parseError.value(QStringLiteral("error")).toString()));
    if (!waitIdle(host.idleTimeoutMs))
        return fail(QStringLiteral("restore: the services are still busy"));
    error = restoreServicesState(state);
    if (!error.isEmpty())
        return fail(QStringLiteral("restore: \"%1\": %2").arg(clip(path), error));
    return settled(host, ok());
}

// One row ties an operation's name to its function, its permitted fields and its help line. A
// field that run reads must also stand in fields, or execute() refuses the request before run is
// called.
struct Op
{
    const char* name;
    // Gets the whole request with unknown fields already refused. Presence, type and range of the
    // known ones are left to it.
    QJsonObject (*run)(const QJsonObject&, const Host&);
    const char* fields; // besides "op" and "id", space-separated
    const char* help;
};

// The order is that of help() and of the list in the message for an unknown op. "help", "quit",
// "wait" and "expect" have no row, so isServiceOp() is false for them and handleLine deals with
// them itself.
const Op kOps[] = {
    {"inject", opInject, "service event args", "service, event, args?: a service callback, then settles"},
    {"calls", opCalls, "service fn keep",
     "service, fn?, keep?: the plug-in's calls since the previous calls (fn: only these; keep: leave them)"},
    {"answer", opAnswer, "service fn value clear",
     "service, fn, value | clear:true: what a service function answers"},
    {"process", opProcess, "name state start",
     "name, state?, start?: process manager state and start callback"},
    {"mode", opMode, "service auto", "service (or \"all\"), auto: automatic mode"},
    {"settle", opSettle, "ms", "ms?: runs the event loop, then waits until all is quiet"},
    {"vehicle", opVehicle, "action args",
     "action, args: change the simulated vehicle's or services' own state (see docs)"},
    {"registered", opRegistered, "service",
     "service: events with a callback registered, all events, automatic mode"},
    {"functions", opFunctions, "service", "service: the service's client functions"},
    {"records", opRecords, "name",
     "name?: the records' field tables (named record forms) and the common service's event names"},
    {"save", opSave, "file", "file: writes the services' and the vehicle's state to a file (no keys)"},
    {"restore", opRestore, "file",
     "file: the services back to a fresh state, then the state of a saved file (the vehicle's "
     "change is notified)"},
    {"reset", opReset, "", "services back to a fresh state; signal and log buffers cleared"},
};

const Op* findOp(const QString& name)
{
    for (const Op& op : kOps) {
        if (name == QLatin1String(op.name))
            return &op;
    }
    return nullptr;
}

// Operations of the console that need the plug-in in the same process.
const char* const kControllerOps[] = {"start", "destroy", "get",      "set", "call", "signals",
                                      "model", "dump",    "describe", "log", "file", "snapshot"};

} // namespace

bool isServiceOp(const QString& op)
{
    return findOp(op) != nullptr;
}

QJsonObject execute(const QJsonObject& request, const Host& host)
{
    const Op* op = findOp(request.value(QStringLiteral("op")).toString());
    if (op == nullptr)
        return fail(QStringLiteral("not a service operation"));
    QString error;
    // Has to come before run: a misspelt optional field, such as "kep" for "keep", would otherwise
    // be ignored and the calls taken out of the journal.
    if (!checkFields(request, QLatin1String(op->name), op->fields, &error))
        return fail(error);
    return op->run(request, host);
}

QString fieldsOf(const QString& name)
{
    const Op* op = findOp(name);
    return op ? QLatin1String(op->fields) : QString();
}

// Passes "op", "id" and "at" for any operation and otherwise accepts just the names in the
// space-separated list. It looks at names alone, not at values, and reports the first unknown one.
bool checkFields(const QJsonObject& r, const QString& op, const QString& fields, QString* error)
{
    // Skipping empty parts gives an empty list for an operation without fields, where a plain
    // split would give one empty name. The message below depends on that.
    const QStringList known = fields.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (auto it = r.begin(); it != r.end(); ++it) {
        const QString& key = it.key();
        if (key == QLatin1String("op") || key == QLatin1String("id") || key == QLatin1String("at") ||
            known.contains(key))
            continue;
        *error =
            known.isEmpty()
                ? QStringLiteral("unknown field \"%1\" for op \"%2\" (it takes no fields)").arg(clip(key), op)
                : QStringLiteral("unknown field \"%1\" for op \"%2\" (its fields: %3)")
                      .arg(clip(key), op, known.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

QList<QPair<QString, QString>> help()
{
    QList<QPair<QString, QString>> out;
    for (const Op& op : kOps)
        out.append({QLatin1String(op.name), QLatin1String(op.help)});
    return out;
}

// Turns one request line into one answer. Service operations go through execute(), which checks
// their fields; the others are checked here by branch. *quit is set to true by an accepted quit
// and not touched otherwise, so the caller has to set it to false first.
QByteArray handleLine(const QByteArray& line, const Host& host, bool* quit)
{
    QJsonObject request, answer;
    // A line that cannot be parsed has no usable request, so this answer goes back without an
    // "id".
    if (!parseRequest(line, &request, &answer))
        return serialize(answer);
    QString op, error;
    if (!needString(request, QStringLiteral("op"), &op, &error)) {
        answer = fail(error);
    } else if (isServiceOp(op)) {
        answer = execute(request, host);
    } else if (op == QLatin1String("wait") || op == QLatin1String("expect")) {
        const bool wait = op == QLatin1String("wait");
        // These are the fields waitCall and expectCalls read. The channel knows the service forms
        // alone, and the message for another field says so.
        const QString fields =
            wait ? QStringLiteral("service call args timeout") : QStringLiteral("service calls all");
        if (!checkFields(request, op, fields, &error))
            answer =
                fail(error + QStringLiteral("; the control channel waits for and expects service calls"));
        else
            answer = wait ? waitCall(request, host) : expectCalls(request, host);
    } else if ((op == QLatin1String("quit") || op == QLatin1String("help")) &&
               !checkFields(request, op, QString(), &error)) {
        // The condition above has already run checkFields, which filled in error. A quit or help
        // without extra fields makes it false and goes on to its own branch below.
        answer = fail(error);
    } else if (op == QLatin1String("quit")) {
        *quit = true;
        answer = ok();
    } else if (op == QLatin1String("help")) {
        QJsonObject ops;
        for (const auto& h : help())
            ops.insert(h.first, h.second);
        // Neither has a row in kOps, so help() does not give them and they are added by hand, as
        // in the list of known names further down.
        ops.insert(QStringLiteral("help"), QStringLiteral("this list"));
        ops.insert(QStringLiteral("quit"), QStringLiteral("ends this connection"));
        answer = ok();
        answer.insert(QStringLiteral("ops"), ops);
    } else {
        QStringList known;
        for (const Op& o : kOps)
            known << QLatin1String(o.name);
        known << QStringLiteral("help") << QStringLiteral("quit");
        // An operation that exists in the console but not here gets a message saying where it
        // works, instead of being called unknown.
        bool controller = false;
        for (const char* c : kControllerOps)
            controller = controller || op == QLatin1String(c);
        answer = fail(controller ? QStringLiteral("op \"%1\" needs the plug-in in the console's own process; "
                                                  "the control channel serves the services: %2")
                                       .arg(op, known.join(QStringLiteral(", ")))
                                 : QStringLiteral("unknown op \"%1\" (known: %2)")
                                       .arg(clip(op), known.join(QStringLiteral(", "))));
    }
    // The id goes back just as it came, whatever its JSON type, on success and failure alike, so a
    // client can match answers to its requests.
    if (request.contains(QStringLiteral("id")))
        answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return serialize(answer);
}

// Carries no "id", since the long line is not parsed and its id is not known.
QByteArray oversizeAnswer()
{
    return serialize(fail(QStringLiteral("line longer than %1 bytes; skipped").arg(kMaxLineBytes)));
}

// ---- Interface ---------------------------------------------------------------------

namespace {

// These words tell a client what convertArg accepts: "or null" stands at exactly the kinds for
// which it lets null through. A change of a kind there needs the same change here.
QString argKindName(core::ArgKind k)
{
    switch (k) {
    case core::ArgKind::Int:
        return QStringLiteral("integer");
    case core::ArgKind::UInt8:
        return QStringLiteral("integer 0..255");
    case core::ArgKind::Double:
        return QStringLiteral("number");
    case core::ArgKind::Record:
        return QStringLiteral("record");
    case core::ArgKind::RecordPtr:
        return QStringLiteral("record or null");
    case core::ArgKind::Text:
        return QStringLiteral("string or null");
    case core::ArgKind::NetRecord:
        return QStringLiteral("{text, data_len} or null");
    case core::ArgKind::StationList:
        return QStringLiteral("array of records or null");
    }
    return QString();
}

// The counterpart for the kinds convertOut handles. Bytes allow a string or a record in hex, as
// both arrive as JSON strings.
QString outKindName(core::Out k)
{
    switch (k) {
    case core::Out::Int:
        return QStringLiteral("integer");
    case core::Out::UInt8:
        return QStringLiteral("integer 0..255");
    case core::Out::UInt16:
        return QStringLiteral("integer 0..65535");
    case core::Out::Double:
        return QStringLiteral("number");
    case core::Out::Text:
        return QStringLiteral("string");
    case core::Out::Bytes:
        return QStringLiteral("string or record");
    case core::Out::Record:
        return QStringLiteral("record");
    case core::Out::RecordArray:
        return QStringLiteral("{count, records}");
    case core::Out::Handle:
        return QStringLiteral("null (a null handle)");
    }
    return QString();
}

} // namespace

// Describes the tables that injectArgs and answerValue convert by, so that a client can build
// valid requests. Each service has its events with their arguments and its functions with their
// outs, in the tables' order. The field tables of the records stand once, beside the services.
QJsonObject servicesInterface()
{
    QStringList names = records::commonEventNames();
    QJsonObject out;
    for (Service s : kServices) {
        QJsonArray events, fns;
        for (const core::EventInfo& e : core::eventTable(s)) {
            QJsonObject o{{QStringLiteral("event"), e.name}};
            if (s == Service::Common) {
                for (const QString& n : names) {
                    // The common service's events are listed under their ids as text, so a name
                    // belongs to the event whose number its id spells: a name with id 12 goes to
                    // event "12".
                    if (QString::number(records::commonEventId(n)) == e.name)
                        o.insert(QStringLiteral("name"), n);
                }
            }
            QJsonArray args;
            for (int i = 0; i < int(e.types.size()); ++i) {
                QJsonObject a{{QStringLiteral("kind"), argKindName(e.types[size_t(i)].kind)}};
                // The record's name appears where its field table is known. There a request may
                // give the record as an object of fields; elsewhere hex digits are the one form
                // hexRecord takes.
                if (const records::Record* r = records::eventArg(serviceName(s), e.name, i))
                    a.insert(QStringLiteral("record"), QLatin1String(r->name));
                args.append(a);
            }
            o.insert(QStringLiteral("args"), args);
            events.append(o);
        }
        for (const core::FnInfo& f : core::functionTable(s)) {
            QJsonObject o{{QStringLiteral("fn"), f.name}, {QStringLiteral("answerable"), f.answerable}};
            QJsonArray outs;
            for (int i = 0; i < int(f.outs.size()); ++i) {
                QJsonObject a{{QStringLiteral("kind"), outKindName(f.outs[size_t(i)].kind)}};
                if (const records::Record* r = records::answerOut(serviceName(s), f.name, i))
                    a.insert(QStringLiteral("record"), QLatin1String(r->name));
                outs.append(a);
            }
            o.insert(QStringLiteral("outs"), outs); // empty: the answer is the result
            fns.append(o);
        }
        out.insert(serviceName(s),
                   QJsonObject{{QStringLiteral("events"), events}, {QStringLiteral("functions"), fns}});
    }
    out.insert(QStringLiteral("records"), records::describe());
    return out;
}

// ---- Services' state ----------------------------------------------------------------

namespace {

// Answers of the common service that go with the vehicle's dimming and remote permissions.
// restoreServicesState() holds these two back until the vehicle's own changes are made.
const char kDimmingQuery[] = "app_common_get_dimming_setting";
const char kRemoteQuery[] = "app_common_get_remote_setting_sts";

QJsonArray intArray(const QList<int>& values)
{
    QJsonArray out;
    for (int v : values)
        out.append(v);
    return out;
}

// The state of the services that answers alone do not hold. Keys: "***" with
// `masked`, else left out.
QJsonObject wifiStateJson(bool masked)
{
    // The unmasked field names are those restoreWifi() knows, and both lists must change together:
    // a field written here but unknown there makes a saved file unreadable.
    const WifiServiceState w = wifiServiceState();
    QJsonArray networks, clients;
    for (const WifiNetwork& n : w.networks) {
        QJsonObject o{{QStringLiteral("ssid"), n.ssid},
                      {QStringLiteral("bssid"), n.bssid},
                      {QStringLiteral("authType"), n.authType},
                      {QStringLiteral("signalLevel"), n.signalLevel}};
        // Whether a key is shown as present follows from authType alone; the key itself is not
        // read. Type 0 gets no such field.
        if (masked && n.authType != 0)
            o.insert(QStringLiteral("key"), QStringLiteral("***"));
        networks.append(o);
    }
    for (const HotspotClient& c : w.clients)
        clients.append(QJsonObject{{QStringLiteral("mac"), c.mac}, {QStringLiteral("name"), c.name}});
    QJsonObject out{{QStringLiteral("switch"), w.switchValue},
                    {QStringLiteral("apSwitch"), w.apSwitchValue},
                    {QStringLiteral("networks"), networks},
                    {QStringLiteral("connected"), w.connectedBssid},
                    {QStringLiteral("apSsid"), w.apSsid},
                    {QStringLiteral("clients"), clients},
                    {QStringLiteral("whiteList"), QJsonArray::fromStringList(w.whiteList)},
                    {QStringLiteral("macAcl"), w.macAcl},
                    {QStringLiteral("dns"), w.dns},
                    {QStringLiteral("scanDelay"), w.scanDelayMs},
                    {QStringLiteral("statusNameDelay"), w.statusNameDelay}};
    // Uses a flag that tells whether a password is set, so the password does not pass through here
    // even in the masked form.
    if (masked && w.apPasswdSet)
        out.insert(QStringLiteral("apPasswd"), QStringLiteral("***"));
    return out;
}

QJsonObject netStateJson(bool masked)
{
    // As with the wifi state, the unmasked names must match those in restoreNet(). The account
    // password appears as "***" in the masked form and not at all in a saved one.
    const NetServiceSettings n = netServiceSettings();
    QJsonObject out{{QStringLiteral("usedMb"), n.usedMb},
                    {QStringLiteral("totalMb"), n.totalMb},
                    {QStringLiteral("passwordCheckCode"), n.passwordCheckCode},
                    {QStringLiteral("emergencyContact"), n.emergencyContact}};
    if (masked && n.accountPasswordSet)
        out.insert(QStringLiteral("accountPassword"), QStringLiteral("***"));
    return out;
}

// The keys are process names and so not a fixed set, which is why restoreProcesses() has no list
// of known fields to check them against.
QJsonObject processStateJson()
{
    QJsonObject out;
    const QMap<QString, int> states = processStates();
    for (auto it = states.begin(); it != states.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// Reads the fields of a saved state, naming the first one that is wrong.
struct StateReader
{
    // Empty as long as nothing is wrong. fail() keeps the first message, so a caller can read many
    // fields in a row and test this once at the end.
    QString error;

    // True means that the object is there and *out is set. False covers both an absent field,
    // which is no error, and one of a wrong type, which sets error; a caller that must tell them
    // apart looks at error.
    bool object(const QJsonObject& o, const QString& key, const QString& where, QJsonObject* out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return false;
        if (!v.isObject())
            return fail(where, key, QStringLiteral("an object"), v);
        *out = v.toObject();
        return true;
    }
    bool array(const QJsonObject& o, const QString& key, const QString& where, QJsonArray* out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return false;
        if (!v.isArray())
            return fail(where, key, QStringLiteral("an array"), v);
        *out = v.toArray();
        return true;
    }
    // An absent field leaves *out alone, so the value the caller put there is the default.
    // number() and text() work the same way.
    void integer(const QJsonObject& o, const QString& key, const QString& where, int* out)
    {
        const QJsonValue v = o.value(key);
        qint64 n = 0;
        if (v.isUndefined())
            return;
        if (!jsonToInteger(v, &n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max())
            fail(where, key, QStringLiteral("an integer"), v);
        else
            *out = int(n);
    }
    void number(const QJsonObject& o, const QString& key, const QString& where, double* out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return;
        if (!v.isDouble())
            fail(where, key, QStringLiteral("a number"), v);
        else
            *out = v.toDouble();
    }
    void text(const QJsonObject& o, const QString& key, const QString& where, QString* out)
    {
        const QJsonValue v = o.value(key);
        if (v.isUndefined())
            return;
        if (!v.isString())
            fail(where, key, QStringLiteral("a string"), v);
        else
            *out = v.toString();
    }
    // The list is cleared once the field proves to be an array, so an absent one keeps the
    // caller's list. At a wrong element it stops with the earlier ones already in *out, and error
    // tells that they are not to be used.
    void texts(const QJsonObject& o, const QString& key, const QString& where, QStringList* out)
    {
        QJsonArray a;
        if (!array(o, key, where, &a))
            return;
        out->clear();
        for (const QJsonValue& v : a) {
            if (!v.isString()) {
                fail(where, key, QStringLiteral("an array of strings"), v);
                return;
            }
            out->append(v.toString());
        }
    }
    // A key the saved state does not have (a misspelt one would be lost).
    void known(const QJsonObject& o, const QString& where, const QStringList& keys)
    {
        // Does nothing once an error is set, so calls can follow one another without tests between
        // them. The text of where ends in its own separator and is put directly before the
        // message.
        for (auto it = o.begin(); it != o.end() && error.isEmpty(); ++it) {
            if (!keys.contains(it.key()))
                error = QStringLiteral("%1unknown field \"%2\" (its fields: %3)")
                            .arg(where, clip(it.key()), keys.join(QStringLiteral(", ")));
        }
    }
    // Returns false in each case, so that object() and array() can report and leave in one
    // statement.
    bool fail(const QString& where, const QString& key, const QString& want, const QJsonValue& got)
    {
        if (error.isEmpty())
            error = QStringLiteral("%1\"%2\" must be %3, got %4").arg(where, clip(key), want, jsonKind(got));
        return false;
    }
};

// Reads into a state of its own and hands it over in one call at the end, so a wrong field leaves
// the wifi service without a half-applied state.
QString restoreWifi(const QJsonObject& o)
{
    StateReader r;
    const QString where = QStringLiteral("wifi service: state: ");
    // "key" and "apPasswd" are not among the names, so a masked state with its "***" is refused
    // instead of being stored as a password.
    r.known(o, where,
            {QStringLiteral("switch"), QStringLiteral("apSwitch"), QStringLiteral("networks"),
             QStringLiteral("connected"), QStringLiteral("apSsid"), QStringLiteral("clients"),
             QStringLiteral("whiteList"), QStringLiteral("macAcl"), QStringLiteral("dns"),
             QStringLiteral("scanDelay"), QStringLiteral("statusNameDelay")});
    WifiServiceState w;
    r.integer(o, QStringLiteral("switch"), where, &w.switchValue);
    r.integer(o, QStringLiteral("apSwitch"), where, &w.apSwitchValue);
    QJsonArray list;
    if (r.array(o, QStringLiteral("networks"), where, &list)) {
        for (int i = 0; i < list.size() && r.error.isEmpty(); ++i) {
            // The path names the entry, so a wrong value in the third network is reported behind
            // "networks[2]: ".
            const QString at = QStringLiteral("%1networks[%2]: ").arg(where).arg(i);
            if (!list.at(i).isObject()) {
                r.fail(where, QStringLiteral("networks[%1]").arg(i), QStringLiteral("an object"), list.at(i));
                break;
            }
            const QJsonObject n = list.at(i).toObject();
            r.known(n, at,
                    {QStringLiteral("ssid"), QStringLiteral("bssid"), QStringLiteral("authType"),
                     QStringLiteral("signalLevel")});
            WifiNetwork net;
            r.text(n, QStringLiteral("ssid"), at, &net.ssid);
            r.text(n, QStringLiteral("bssid"), at, &net.bssid);
            r.integer(n, QStringLiteral("authType"), at, &net.authType);
            r.integer(n, QStringLiteral("signalLevel"), at, &net.signalLevel);
            w.networks << net; // a key is never saved
        }
    }
    r.text(o, QStringLiteral("connected"), where, &w.connectedBssid);
    // Set before the read, because text() leaves it alone when the field is absent. The address
    // for dns further down gets its default in the same way.
    w.apSsid = QStringLiteral("HeadUnit");
    r.text(o, QStringLiteral("apSsid"), where, &w.apSsid);
    // The variable of the networks is used again. array() replaces it when the field is there, and
    // when it is absent the body does not run, so the networks are not read as clients.
    if (r.array(o, QStringLiteral("clients"), where, &list)) {
        for (int i = 0; i < list.size() && r.error.isEmpty(); ++i) {
            const QString at = QStringLiteral("%1clients[%2]: ").arg(where).arg(i);
            if (!list.at(i).isObject()) {
                r.fail(where, QStringLiteral("clients[%1]").arg(i), QStringLiteral("an object"), list.at(i));
                break;
            }
            r.known(list.at(i).toObject(), at, {QStringLiteral("mac"), QStringLiteral("name")});
            HotspotClient c;
            r.text(list.at(i).toObject(), QStringLiteral("mac"), at, &c.mac);
            r.text(list.at(i).toObject(), QStringLiteral("name"), at, &c.name);
            w.clients << c;
        }
    }
    r.texts(o, QStringLiteral("whiteList"), where, &w.whiteList);
    r.integer(o, QStringLiteral("macAcl"), where, &w.macAcl);
    w.dns = QStringLiteral("0.0.0.0");
    r.text(o, QStringLiteral("dns"), where, &w.dns);
    r.integer(o, QStringLiteral("scanDelay"), where, &w.scanDelayMs);
    r.integer(o, QStringLiteral("statusNameDelay"), where, &w.statusNameDelay);
    if (!r.error.isEmpty())
        return r.error;
    return setWifiServiceState(w);
}

QString restoreNet(const QJsonObject& o)
{
    StateReader r;
    const QString where = QStringLiteral("net service: state: ");
    r.known(o, where,
            {QStringLiteral("usedMb"), QStringLiteral("totalMb"), QStringLiteral("passwordCheckCode"),
             QStringLiteral("emergencyContact")});
    // Fields absent from the file keep the initial values of this new object, not what the running
    // service holds at the moment.
    NetServiceSettings n;
    r.number(o, QStringLiteral("usedMb"), where, &n.usedMb);
    r.number(o, QStringLiteral("totalMb"), where, &n.totalMb);
    r.integer(o, QStringLiteral("passwordCheckCode"), where, &n.passwordCheckCode);
    r.text(o, QStringLiteral("emergencyContact"), where, &n.emergencyContact);
    if (!r.error.isEmpty())
        return r.error;
    // The setters take effect one by one, so they come after the test of error: a wrong contact
    // leaves the data plan unchanged too.
    setNetDataPlan(n.usedMb, n.totalMb);
    setNetPasswordCheckCode(n.passwordCheckCode);
    setNetEmergencyContact(n.emergencyContact);
    return QString();
}

QString restoreProcesses(const QJsonObject& o)
{
    StateReader r;
    QMap<QString, int> states;
    // Values are collected first and set in a second pass, so that one wrong number leaves all
    // processes as they were.
    for (auto it = o.begin(); it != o.end(); ++it) {
        int v = 0;
        r.integer(o, it.key(), QStringLiteral("process service: state: "), &v);
        states.insert(it.key(), v);
    }
    if (!r.error.isEmpty())
        return r.error;
    for (auto it = states.begin(); it != states.end(); ++it)
        setProcessState(it.key(), it.value());
    return QString();
}

// A vehicle-side change reaches the plug-in by its notification; one that
// finds no callback registered (the plug-in not started) is only stored.
QString notified(const QString& error)
{
    // Goes by the wording of the error. If the services' message no longer held "no callback",
    // restoring a state before the plug-in has started would fail instead of storing the change.
    return error.contains(QLatin1String("no callback")) ? QString() : error;
}

} // namespace

// Builds the state both for saving and for showing. With masked, set secrets appear as "***";
// without it they are left out, and the result is what restoreServicesState() reads back.
QJsonObject servicesState(bool masked)
{
    QJsonObject services;
    for (Service s : kServices) {
        QJsonObject answers;
        for (const QString& fn : functions(s)) {
            // An invalid variant means that no answer is set. It is left out, so after a restore
            // the function is as reset() left it.
            const QVariant a = core::answerOf(s, fn);
            if (!a.isValid())
                continue;
            if (secretFunction(fn)) {
                if (masked)
                    answers.insert(fn, QStringLiteral("***"));
                continue;
            }
            answers.insert(fn, valueToJson(a));
        }
        // The registered callbacks are there to be read by people. The restore accepts the field
        // but sets nothing from it, since the plug-in registers its own callbacks.
        QJsonObject o{{QStringLiteral("auto"), autoMode(s)},
                      {QStringLiteral("answers"), answers},
                      {QStringLiteral("registered"), QJsonArray::fromStringList(registered(s))}};
        if (s == Service::Wifi)
            o.insert(QStringLiteral("state"), wifiStateJson(masked));
        else if (s == Service::Net)
            o.insert(QStringLiteral("state"), netStateJson(masked));
        else if (s == Service::Process)
            o.insert(QStringLiteral("state"), processStateJson());
        services.insert(serviceName(s), o);
    }
    return QJsonObject{{QStringLiteral("services"), services},
                       {QStringLiteral("pendingStarts"), QJsonArray::fromStringList(pendingStarts())},
                       {QStringLiteral("vehicle"),
                        QJsonObject{{QStringLiteral("positionLight"), positionLight()},
                                    {QStringLiteral("dimming"), intArray(vehicleDimming())},
                                    {QStringLiteral("remotePermissions"), intArray(remotePermissions())}}}};
}

// Works in two parts. The first checks the structure and changes nothing. The second resets the
// services and then applies, in this order, the answers and modes, the vehicle's state, the
// answers held back for it, and the services' own state.
QString restoreServicesState(const QJsonObject& state)
{
    StateReader r;
    QJsonObject services, vehicle;
    r.known(state, QString(),
            {QStringLiteral("services"), QStringLiteral("pendingStarts"), QStringLiteral("vehicle")});
    r.object(state, QStringLiteral("services"), QString(), &services);
    r.object(state, QStringLiteral("vehicle"), QString(), &vehicle);
    QStringList starts; // not restored: the plug-in's callbacks
    // Read for the sake of its type check alone: a value that is no array of strings makes the
    // file wrong, though the names are not used.
    r.texts(state, QStringLiteral("pendingStarts"), QString(), &starts);
    r.known(
        vehicle, QStringLiteral("vehicle: "),
        {QStringLiteral("positionLight"), QStringLiteral("dimming"), QStringLiteral("remotePermissions")});
    for (auto it = services.begin(); it != services.end() && r.error.isEmpty(); ++it) {
        Service s;
        if (!serviceFromName(it.key(), &s))
            return QStringLiteral("unknown service \"%1\"").arg(clip(it.key()));
        QJsonObject o, part;
        if (!it.value().isObject()) {
            r.fail(QStringLiteral("services: "), it.key(), QStringLiteral("an object"), it.value());
            break;
        }
        o = it.value().toObject();
        const QString where = it.key() + QStringLiteral(" service: ");
        QStringList keys{QStringLiteral("auto"), QStringLiteral("answers"), QStringLiteral("registered")};
        // Just these three have a function that restores a "state", so for the others the field
        // counts as unknown.
        if (s == Service::Wifi || s == Service::Net || s == Service::Process)
            keys << QStringLiteral("state");
        r.known(o, where, keys);
        if (r.object(o, QStringLiteral("answers"), where, &part)) {
            // A saved state holds no password or key, and none is taken from a file.
            for (auto a = part.begin(); a != part.end() && r.error.isEmpty(); ++a) {
                if (secretFunction(a.key()))
                    r.error = QStringLiteral("%1answers: \"%2\" gives a password or key, which a saved state "
                                             "does not hold (set it with the answer op)")
                                  .arg(where, clip(a.key()));
            }
        }
        // The object is not used here. The call makes sure that the last loop below, which takes
        // "state" with toObject(), does not turn a value of another type into an empty object.
        r.object(o, QStringLiteral("state"), where, &part);
        if (o.contains(QStringLiteral("auto")) && !o.value(QStringLiteral("auto")).isBool())
            r.fail(where, QStringLiteral("auto"), QStringLiteral("a boolean"),
                   o.value(QStringLiteral("auto")));
    }
    QJsonArray dimming, remote;
    const bool hasDimming =
        r.array(vehicle, QStringLiteral("dimming"), QStringLiteral("vehicle: "), &dimming);
    const bool hasRemote =
        r.array(vehicle, QStringLiteral("remotePermissions"), QStringLiteral("vehicle: "), &remote);
    // The size must be exact, because the levels are taken by fixed index 0 to 5 below and
    // setVehicleDimming() wants six of them.
    if (hasDimming && dimming.size() != 6)
        return QStringLiteral("vehicle: \"dimming\" must hold 6 levels, got %1").arg(dimming.size());
    if (hasRemote && remote.size() != 14)
        return QStringLiteral("vehicle: \"remotePermissions\" must hold 14 states, got %1")
            .arg(remote.size());
    int light = 0;
    r.integer(vehicle, QStringLiteral("positionLight"), QStringLiteral("vehicle: "), &light);
    // The last point at which an error from the reads above can be returned with the services
    // unchanged.
    if (!r.error.isEmpty())
        return r.error;

    // From here on the services change. What the file does not mention keeps its fresh value and
    // not the one from before the restore.
    reset();
    // The vehicle's own state is stored by the vehicle's changes below, which
    // reach the plug-in as the vehicle's notifications, not as set answers.
    QHash<QString, QVariant> vehicleAnswers;
    for (auto it = services.begin(); it != services.end(); ++it) {
        Service s;
        // The result is not tested, as the first loop has already refused names that are no
        // service. The objects were checked there too.
        serviceFromName(it.key(), &s);
        const QJsonObject o = it.value().toObject();
        const QJsonObject answers = o.value(QStringLiteral("answers")).toObject();
        for (auto a = answers.begin(); a != answers.end(); ++a) {
            QVariant value;
            QString e = answerValue(s, a.key(), a.value(), &value);
            // An answer is held back just when the file also has the matching vehicle array.
            // Without the array no vehicle change follows, and the answer is set like the others.
            if (e.isEmpty() && s == Service::Common &&
                ((hasDimming && a.key() == QLatin1String(kDimmingQuery)) ||
                 (hasRemote && a.key() == QLatin1String(kRemoteQuery)))) {
                vehicleAnswers.insert(a.key(), value);
                continue;
            }
            if (e.isEmpty())
                e = setAnswer(s, a.key(), value);
            // Puts the service and function in front unless the error already names the service,
            // so the message reads the same whether conversion or setAnswer() failed.
            if (!e.isEmpty())
                return e.startsWith(it.key() + QStringLiteral(" service"))
                           ? e
                           : QStringLiteral("%1 service: %2: %3").arg(it.key(), clip(a.key()), e);
        }
        // A service in the file without "auto" gets it switched off, as toBool() of an absent
        // value is false. A service that the file does not name keeps what reset() gave it.
        setAutoMode(s, o.value(QStringLiteral("auto")).toBool());
    }
    if (hasDimming) {
        QList<int> levels;
        for (int i = 0; i < 6; ++i) {
            int v = 0;
            // Wrapping each level in an object of its own lets integer() do the check and name the
            // field in its message. A level of 2.5 is refused here, before any of the six is sent.
            r.integer(QJsonObject{{QStringLiteral("dimming"), dimming.at(i)}}, QStringLiteral("dimming"),
                      QStringLiteral("vehicle: "), &v);
            levels << v;
        }
        if (!r.error.isEmpty())
            return r.error;
        // Levels and light the service holds anyway are not a change.
        if (vehicleAnswers.contains(QLatin1String(kDimmingQuery)) || levels != vehicleDimming() ||
            light != positionLight()) {
            // notified() turns a missing callback into success, so the levels count as restored
            // even when the plug-in is not running. Other errors end the restore.
            const QString e = notified(setVehicleDimming(levels.at(0), levels.at(1), levels.at(2),
                                                         levels.at(3), levels.at(4), levels.at(5)));
            if (!e.isEmpty())
                return e;
            setPositionLight(light);
        }
    } else if (vehicle.contains(QStringLiteral("positionLight"))) {
        // Without dimming levels in the file the light is set by itself, and just if the file
        // names it; else it stays as after the reset.
        setPositionLight(light);
    }
    if (hasRemote) {
        QList<int> states;
        for (int i = 0; i < remote.size(); ++i) {
            int v = 0;
            r.integer(QJsonObject{{QStringLiteral("remotePermissions"), remote.at(i)}},
                      QStringLiteral("remotePermissions"), QStringLiteral("vehicle: "), &v);
            states << v;
        }
        if (!r.error.isEmpty())
            return r.error;
        if (vehicleAnswers.contains(QLatin1String(kRemoteQuery)) || states != remotePermissions()) {
            // The permissions go out one by one under their index 0 to 13, so one difference sends
            // all 14. The size check above keeps the index in that range.
            for (int i = 0; i < states.size(); ++i) {
                const QString e = notified(setRemotePermission(i, states.at(i)));
                if (!e.isEmpty())
                    return e;
            }
        }
    }
    // Then exactly what the queries answered.
    for (auto it = vehicleAnswers.begin(); it != vehicleAnswers.end(); ++it)
        setAnswer(Service::Common, it.key(), it.value());

    // Comes after answers and vehicle, in a loop of its own. Services without a "state" are passed
    // over.
    for (auto it = services.begin(); it != services.end(); ++it) {
        Service s;
        serviceFromName(it.key(), &s);
        const QJsonValue part = it.value().toObject().value(QStringLiteral("state"));
        if (part.isUndefined())
            continue;
        QString e;
        if (s == Service::Wifi)
            e = restoreWifi(part.toObject());
        else if (s == Service::Net)
            e = restoreNet(part.toObject());
        else if (s == Service::Process)
            e = restoreProcesses(part.toObject());
        if (!e.isEmpty())
            return e;
    }
    return QString();
}

// ---- Waiting and expecting ------------------------------------------------------------

QJsonObject callJson(const Call& c, Service service)
{
    // The arguments are given in plain form, records as hex. For those with a known field table,
    // "records" adds the decoded fields under the argument's index: a record as second argument
    // appears as "1". The hex stays in "args", and that is what entryMatches compares.
    QJsonArray args;
    QJsonObject named;
    for (int i = 0; i < c.args.size(); ++i) {
        const QVariant& a = c.args.at(i);
        args.append(valueToJson(a));
        if (a.userType() != QMetaType::QByteArray)
            continue;
        if (const records::Record* rec = records::callArg(serviceName(service), c.fn, i))
            named.insert(QString::number(i), records::decode(*rec, a.toByteArray()));
    }
    QJsonObject out{{QStringLiteral("fn"), c.fn}, {QStringLiteral("args"), args}};
    if (!named.isEmpty())
        out.insert(QStringLiteral("records"), named);
    return out;
}

QJsonObject stimulusRecords(Service service, const Stimulus& stimulus)
{
    QJsonObject named;
    // An answer's records are found by its function's outs and an injected event's by the event's
    // arguments. For stimuli of another kind the arguments have no table here, so the result is
    // empty.
    const bool answer = stimulus.kind == QLatin1String("answer");
    if (!answer && stimulus.kind != QLatin1String("inject"))
        return named;
    for (int i = 0; i < stimulus.args.size(); ++i) {
        const QVariant& a = stimulus.args.at(i);
        if (a.userType() != QMetaType::QByteArray)
            continue;
        const records::Record* rec = answer ? records::answerOut(serviceName(service), stimulus.name, i)
                                            : records::eventArg(serviceName(service), stimulus.name, i);
        if (rec)
            named.insert(QString::number(i), records::decode(*rec, a.toByteArray()));
    }
    return named;
}

// Accepts one name or an array of names. An absent field succeeds with an empty list, the same as
// an empty array, so a caller that treats the two differently has to look for the key itself.
bool nameFilter(const QJsonObject& r, const QString& key, QStringList* names, QString* error)
{
    const QJsonValue v = r.value(key);
    names->clear();
    if (v.isUndefined())
        return true;
    if (v.isString()) {
        names->append(v.toString());
        return true;
    }
    if (v.isArray()) {
        for (const QJsonValue& n : v.toArray()) {
            if (!n.isString()) {
                *error = QStringLiteral("field \"%1\" must be a string or an array of strings, got an array "
                                        "holding %2")
                             .arg(key, jsonKind(n));
                return false;
            }
            names->append(n.toString());
        }
        return true;
    }
    *error =
        QStringLiteral("field \"%1\" must be a string or an array of strings, got %2").arg(key, jsonKind(v));
    return false;
}

bool expectedEntries(const QJsonValue& value, const QString& field, const QString& nameKey, QJsonArray* out,
                     QString* error)
{
    // Checks each entry in full before *out is written, so the comparison can rely on a string
    // under nameKey and, where given, an array under "args". With nameKey "fn" an entry looks like
    // {"fn":"play","args":[1]}.
    if (!value.isArray()) {
        *error = QStringLiteral("field \"%1\" must be an array, got %2").arg(field, jsonKind(value));
        return false;
    }
    const QJsonArray array = value.toArray();
    for (int i = 0; i < array.size(); ++i) {
        const QString what = QStringLiteral("%1[%2]").arg(field).arg(i);
        if (!array.at(i).isObject()) {
            *error = QStringLiteral("%1 must be an object {\"%2\":..., \"args\":[...]}, got %3")
                         .arg(what, nameKey, jsonKind(array.at(i)));
            return false;
        }
        const QJsonObject e = array.at(i).toObject();
        QString name;
        QJsonArray args;
        QString e1;
        // The values read here are dropped; the calls serve as type checks. Their message gets the
        // entry's position in front, such as "calls[2]: ".
        if (!needString(e, nameKey, &name, &e1) || !optArray(e, QStringLiteral("args"), &args, &e1)) {
            *error = QStringLiteral("%1: %2").arg(what, e1);
            return false;
        }
        for (auto it = e.begin(); it != e.end(); ++it) {
            if (it.key() != nameKey && it.key() != QLatin1String("args")) {
                *error = QStringLiteral("%1: unknown field \"%2\" (its fields: %3, args)")
                             .arg(what, clip(it.key()), nameKey);
                return false;
            }
        }
    }
    *out = array;
    return true;
}

bool entryMatches(const QJsonObject& expected, const QJsonObject& actual, const QString& nameKey)
{
    if (expected.value(nameKey) != actual.value(nameKey))
        return false;
    // Arguments count just when the expected entry gives them, and then the whole array must be
    // equal in length and order. {"fn":"play"} matches a call of play with any arguments, while
    // {"fn":"play","args":[]} matches one without arguments.
    return !expected.contains(QStringLiteral("args")) ||
           expected.value(QStringLiteral("args")) == actual.value(QStringLiteral("args"));
}

// Gives the name and, where present, the arguments as compact JSON, such as play [1,"x"]. It is
// clipped because a long record in hex would swamp the message.
QString describeEntry(const QJsonObject& entry, const QString& nameKey)
{
    QString text = entry.value(nameKey).toString();
    if (entry.contains(QStringLiteral("args")))
        text +=
            QLatin1Char(' ') +
            QString::fromUtf8(
                QJsonDocument(entry.value(QStringLiteral("args")).toArray()).toJson(QJsonDocument::Compact));
    return clip(text);
}

// The lowest index wins, so of several equal calls the earliest is taken and the later ones stay
// for the next wait.
int firstMatch(const QJsonArray& seen, const QJsonObject& expected, const QString& nameKey)
{
    for (int i = 0; i < seen.size(); ++i) {
        if (entryMatches(expected, seen.at(i).toObject(), nameKey))
            return i;
    }
    return -1;
}

// The index must be that of an existing entry. Those before it are reported as skipped, since
// waitCall drops them from the journal with the one found: for index 2 these are entries 0 and 1.
QJsonObject waitFound(const QJsonArray& seen, int index, const QString& key)
{
    QJsonObject answer = ok();
    answer.insert(key, seen.at(index));
    QJsonArray skipped;
    for (int k = 0; k < index; ++k)
        skipped.append(seen.at(k));
    answer.insert(QStringLiteral("skipped"), skipped);
    return answer;
}

QString waitInstead(const QJsonArray& seen, const QString& nameKey, const QString& what, const QString& none)
{
    QStringList instead;
    // Ten entries at the most, to keep the message short. Of 12 seen, ten are described and "..."
    // stands for the other two.
    for (int i = 0; i < seen.size() && i < 10; ++i)
        instead << describeEntry(seen.at(i).toObject(), nameKey);
    if (seen.size() > 10)
        instead << QStringLiteral("...");
    return instead.isEmpty() ? none
                             : what + QStringLiteral(" instead: ") + instead.join(QStringLiteral(", "));
}

QString compareEntries(const QJsonArray& expected, const QJsonArray& actual, bool all, const QString& what,
                       const QString& nameKey)
{
    // Compares position by position from the start, so an unexpected entry in between is an error
    // and not skipped as in waitCall. The index in the messages counts from 0.
    for (int i = 0; i < expected.size(); ++i) {
        const QJsonObject e = expected.at(i).toObject();
        if (i >= actual.size())
            return QStringLiteral("%1 %2: %3 was expected, none came")
                .arg(what)
                .arg(i)
                .arg(describeEntry(e, nameKey));
        const QJsonObject a = actual.at(i).toObject();
        // Both descriptions go into one arg() call, so a "%4" inside the first one is not taken
        // for the place of the second.
        if (!entryMatches(e, a, nameKey))
            return QStringLiteral("%1 %2 is %3 where %4 was expected")
                .arg(what)
                .arg(i)
                .arg(describeEntry(a, nameKey), describeEntry(e, nameKey));
    }
    // With two expected and three there, the third is an error under all and is left alone
    // otherwise. Being larger than expected.size() guarantees that the entry named in the message
    // exists.
    if (all && actual.size() > expected.size())
        return QStringLiteral("%1 %2 is %3, where no more were expected")
            .arg(what)
            .arg(expected.size())
            .arg(describeEntry(actual.at(expected.size()).toObject(), nameKey));
    return QString();
}

QJsonArray firstEntries(const QJsonArray& entries, int n)
{
    QJsonArray out;
    for (int i = 0; i < entries.size() && i < n; ++i)
        out.append(entries.at(i));
    return out;
}

// Adds both lists to the failure, so a client can show the difference without a second request.
QJsonObject expectFailure(const QString& error, const QJsonValue& expected, const QJsonValue& actual)
{
    QJsonObject answer = fail(QStringLiteral("expect: ") + error);
    answer.insert(QStringLiteral("expected"), expected);
    answer.insert(QStringLiteral("actual"), actual);
    return answer;
}

bool timeoutField(const QJsonObject& r, int* ms, QString* error)
{
    // Ten seconds apply when the field is absent. A timeout of 0 is allowed and makes waitCall
    // look at the journal once without waiting.
    qint64 t = 10000;
    bool present = false;
    if (!optInt(r, QStringLiteral("timeout"), 0, kMaxSettleMs, &t, &present, error))
        return false;
    *ms = int(t);
    return true;
}

// Polls the journal with peekCalls, which leaves it intact, until a call matches or the time is
// up. A match removes that call and the ones before it; after a timeout the journal is as it would
// have been without the wait.
QJsonObject waitCall(const QJsonObject& r, const Host& host)
{
    QString error, fn;
    Service service;
    QJsonArray args;
    int timeout = 0;
    if (!needService(r, &service, &error) || !needString(r, QStringLiteral("call"), &fn, &error) ||
        !optArray(r, QStringLiteral("args"), &args, &error) || !timeoutField(r, &timeout, &error))
        return fail(error);
    QJsonObject expected{{QStringLiteral("fn"), fn}};
    // Added just when the request has it, because entryMatches takes the presence of "args" as a
    // condition. An empty array added here would match calls without arguments alone.
    if (r.contains(QStringLiteral("args")))
        expected.insert(QStringLiteral("args"), args);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout);
    QJsonArray seen;
    // Looks first and tests the time afterwards. So a call that is already there is found even
    // with timeout 0, and a call that comes during the last pause is still seen by one more look.
    for (;;) {
        const QList<Call> calls = peekCalls(service);
        seen = callsJson(calls, service);
        const int found = firstMatch(seen, expected, QStringLiteral("fn"));
        if (found >= 0) {
            dropThrough(service, calls.at(found));
            return waitFound(seen, found, QStringLiteral("call"));
        }
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        // A host with pump spends the pause its own way, so a thread that has to keep working for
        // the call to come is not blocked by the sleep.
        if (host.pump)
            host.pump(5);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    QJsonObject answer = fail(QStringLiteral("wait: no call %1 of the %2 service within %3 ms; %4")
                                  .arg(describeEntry(expected, QStringLiteral("fn")), serviceName(service))
                                  .arg(timeout)
                                  .arg(waitInstead(seen, QStringLiteral("fn"), QStringLiteral("calls"),
                                                   QStringLiteral("no call came"))));
    answer.insert(QStringLiteral("arrived"), seen);
    return answer;
}

// Compares with the journal as it stands and does not wait. A failure leaves the calls there for
// another look; a success removes the matched ones from the front, so the next expect goes on
// behind them.
QJsonObject expectCalls(const QJsonObject& r, const Host&)
{
    QString error;
    Service service;
    QJsonArray expected;
    bool all = false, present = false;
    if (!needService(r, &service, &error) || !optBool(r, QStringLiteral("all"), &all, &present, &error))
        return fail(error);
    if (!r.contains(QStringLiteral("calls")))
        return fail(QStringLiteral("missing field \"calls\" (an array)"));
    if (!expectedEntries(r.value(QStringLiteral("calls")), QStringLiteral("calls"), QStringLiteral("fn"),
                         &expected, &error))
        return fail(error);
    const QList<Call> calls = peekCalls(service);
    const QJsonArray actual = callsJson(calls, service);
    error = compareEntries(expected, actual, all, serviceName(service) + QStringLiteral(" call"),
                           QStringLiteral("fn"));
    // Shows up to three calls beyond the expected number: enough to see what came in between,
    // without sending the whole journal.
    if (!error.isEmpty())
        return expectFailure(error, expected, firstEntries(actual, expected.size() + 3));
    // An empty list would ask for index -1. Otherwise the index exists, since compareEntries has
    // refused a journal shorter than the list.
    if (!expected.isEmpty())
        dropThrough(service, calls.at(expected.size() - 1));
    return ok();
}

// ---- Answers and fields -----------------------------------------------------------

QJsonObject ok()
{
    return QJsonObject{{QStringLiteral("ok"), true}};
}

QJsonObject fail(const QString& error)
{
    return QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
}

// Puts "ok" first and "error" second, where QJsonObject would order the keys by name:
// {"calls":[],"ok":true} goes out as {"ok":true,"calls":[]}. It takes a copy because it removes
// the keys it has written. No line end is added.
QByteArray serialize(QJsonObject object)
{
    QByteArray head = "{\"ok\":";
    head += object.value(QStringLiteral("ok")).toBool() ? "true" : "false";
    object.remove(QStringLiteral("ok"));
    if (object.contains(QStringLiteral("error"))) {
        // QJsonDocument writes arrays and objects but no lone string, so the text is wrapped in an
        // array for its escaping, and the two brackets are cut off again.
        const QByteArray error =
            QJsonDocument(QJsonArray{object.value(QStringLiteral("error"))}).toJson(QJsonDocument::Compact);
        head += ",\"error\":" + error.mid(1, error.size() - 2);
        object.remove(QStringLiteral("error"));
    }
    if (object.isEmpty())
        return head + '}';
    const QByteArray rest = QJsonDocument(object).toJson(QJsonDocument::Compact);
    // The remaining object loses its opening brace and keeps the closing one: {"id":3} becomes
    // "id":3} behind the comma. The case of nothing left has to return earlier, or the comma would
    // stand without a field.
    return head + ',' + rest.mid(1);
}

namespace {

// Reads the JSON string starting at the quote *p points at, with its escapes
// decoded into *text (skipped when text is null), and leaves *p behind its
// closing quote; false when it does not end.
bool readJsonString(const char** p, const char* end, QString* text)
{
    const char* s = *p + 1;
    // Start of the stretch of ordinary bytes not yet copied to text. Copying whole stretches keeps
    // the bytes of one UTF-8 character together.
    const char* run = s;
    while (s < end && *s != '"') {
        if (*s != '\\') {
            ++s;
            continue;
        }
        if (!text) {
            // A skipped string still needs its escapes stepped over as pairs, or the quote in \"
            // would end it too early. At the end of the input the step is 1, so s does not pass
            // end.
            s += end - s >= 2 ? 2 : 1;
            continue;
        }
        text->append(QString::fromUtf8(run, int(s - run)));
        if (end - s < 2)
            return false;
        const char e = s[1];
        s += 2;
        switch (e) {
        case 'b':
            text->append(QLatin1Char('\b'));
            break;
        case 'f':
            text->append(QLatin1Char('\f'));
            break;
        case 'n':
            text->append(QLatin1Char('\n'));
            break;
        case 'r':
            text->append(QLatin1Char('\r'));
            break;
        case 't':
            text->append(QLatin1Char('\t'));
            break;
        case 'u': {
            if (end - s < 4)
                return false;
            bool ok = false;
            const ushort unit = QByteArray(s, 4).toUShort(&ok, 16);
            if (!ok)
                return false;
            text->append(QChar(unit));
            s += 4;
            break;
        }
        // Covers the quote, the backslash and the slash, which stand for themselves. An escape
        // that JSON does not have is taken the same way and left to the parser to refuse.
        default:
            text->append(QLatin1Char(e));
            break;
        }
        run = s;
    }
    if (s >= end)
        return false;
    if (text)
        text->append(QString::fromUtf8(run, int(s - run)));
    *p = s + 1;
    return true;
}

// Qt 5's JSON parser loses memory when an object repeats a key whose first
// value is an array or an object, so a repeated key is refused before the
// text reaches it. Looks no deeper than the parser's own nesting limit; what
// cannot be read as JSON is left to the parser to report.
bool repeatedKey(const QByteArray& json, QString* key)
{
    constexpr size_t kMaxDepth = 1024;
    std::vector<QSet<QString>> objects; // keys seen, per open object
    std::vector<bool> isObject;         // per open container
    bool keyNext = false;               // the next string is an object's key
    const char* p = json.constData();
    const char* const end = p + json.size();
    while (p < end) {
        const char c = *p;
        if (c == '"') {
            QString text;
            // Strings that are values are skipped without being decoded; just keys are needed. The
            // call moves p behind the closing quote, which is why this branch goes on without the
            // ++p below.
            if (!readJsonString(&p, end, keyNext ? &text : nullptr))
                return false;
            if (keyNext) {
                // An object is open whenever keyNext is true, so back() is valid. Each object has
                // its own set: {"a":{"a":1}} is accepted, {"a":1,"a":2} is not.
                if (objects.back().contains(text)) {
                    *key = text;
                    return true;
                }
                objects.back().insert(text);
                keyNext = false;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            if (isObject.size() >= kMaxDepth)
                return false;
            isObject.push_back(c == '{');
            if (c == '{')
                objects.emplace_back();
            keyNext = c == '{';
        } else if (c == '}' || c == ']') {
            if (isObject.empty())
                return false;
            // What was opened decides here and not the closing sign, so the two stacks stay in
            // step even for a mismatched pair such as {].
            if (isObject.back())
                objects.pop_back();
            isObject.pop_back();
            keyNext = false;
        } else if (c == ',') {
            // After a comma the next string is a key in an object but a value in an array, so
            // ["x","x"] is no repeat.
            keyNext = !isObject.empty() && isObject.back();
        } else if (c == ':') {
            keyNext = false;
        }
        ++p;
    }
    return false;
}

} // namespace

// Fills *request on success and otherwise sets *error to a complete answer with "ok":false, ready
// to be sent. The look for repeated keys must stay ahead of fromJson.
bool parseRequest(const QByteArray& line, QJsonObject* request, QJsonObject* error)
{
    QString repeated;
    if (repeatedKey(line, &repeated)) {
        *error = fail(QStringLiteral("field \"%1\" is given twice").arg(clip(repeated)));
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = fail(QStringLiteral("malformed JSON: %1 at offset %2")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
        return false;
    }
    // fromJson also accepts an array at the top, which has no fields to read an operation from.
    if (!doc.isObject()) {
        *error = fail(QStringLiteral("a command must be a JSON object"));
        return false;
    }
    *request = doc.object();
    return true;
}

// Limits what a message repeats of the input: 80 characters stay whole, and 81 or more become the
// first 80 and three dots.
QString clip(const QString& text)
{
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

// An absent field and one of a wrong type get different messages. Null counts as a wrong type, and
// an empty string is accepted, so a caller that needs text in it has to test for that.
bool needString(const QJsonObject& r, const QString& key, QString* out, QString* error)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined()) {
        *error = QStringLiteral("missing field \"%1\" (a string)").arg(key);
        return false;
    }
    if (!v.isString()) {
        *error = QStringLiteral("field \"%1\" must be a string, got %2").arg(key, jsonKind(v));
        return false;
    }
    *out = v.toString();
    return true;
}

// Absent is a success that leaves *out as the caller set it. A field that is there has to be a
// string, and null is refused.
bool optString(const QJsonObject& r, const QString& key, QString* out, QString* error)
{
    return !r.contains(key) || needString(r, key, out, error);
}

// *present is set on each path, *out just for a valid value, so the caller's initial value serves
// as the default. A field given as null counts as present and is refused.
bool optBool(const QJsonObject& r, const QString& key, bool* out, bool* present, QString* error)
{
    const QJsonValue v = r.value(key);
    *present = !v.isUndefined();
    if (!*present)
        return true;
    if (!v.isBool()) {
        *error = QStringLiteral("field \"%1\" must be a boolean, got %2").arg(key, jsonKind(v));
        return false;
    }
    *out = v.toBool();
    return true;
}

bool optInt(const QJsonObject& r, const QString& key, qint64 lo, qint64 hi, qint64* out, bool* present,
            QString* error)
{
    const QJsonValue v = r.value(key);
    *present = !v.isUndefined();
    if (!*present)
        return true;
    qint64 i = 0;
    // Both bounds are included. The conversion comes first, so i is compared only when it is set.
    // With 0 and 3600000 as bounds, 2.5 and 4000000 are both refused with the words for a number
    // out of range or not whole.
    if (!jsonToInteger(v, &i) || i < lo || i > hi) {
        *error = QStringLiteral("field \"%1\" must be an integer %2..%3, got %4")
                     .arg(key)
                     .arg(lo)
                     .arg(hi)
                     .arg(v.isDouble() ? QStringLiteral("a number out of range or not whole") : jsonKind(v));
        return false;
    }
    *out = i;
    return true;
}

// An absent array is a success and leaves *out alone, so an operation called without "args" works
// with the empty array it started from.
bool optArray(const QJsonObject& r, const QString& key, QJsonArray* out, QString* error)
{
    const QJsonValue v = r.value(key);
    if (v.isUndefined())
        return true;
    if (!v.isArray()) {
        *error = QStringLiteral("field \"%1\" must be an array, got %2").arg(key, jsonKind(v));
        return false;
    }
    *out = v.toArray();
    return true;
}

// Sets *service just when it returns true, so callers use it after that test alone. For an unknown
// name the message lists the names in the order of kServices.
bool needService(const QJsonObject& r, Service* service, QString* error)
{
    QString name;
    if (!needString(r, QStringLiteral("service"), &name, error))
        return false;
    if (!serviceFromName(name, service)) {
        QStringList known;
        for (Service s : kServices)
            known << serviceName(s);
        *error = QStringLiteral("unknown service \"%1\" (known: %2)")
                     .arg(clip(name), known.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

} // namespace protocol
} // namespace simsvc
