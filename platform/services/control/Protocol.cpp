// The services' operations of the console protocol, for the console and the
// control channel alike.
#include "simsvc/Protocol.h"

#include <QJsonDocument>
#include <chrono>
#include <limits>
#include <thread>

#include "VehicleOps.h"

namespace simsvc {
namespace protocol {

namespace {

constexpr int kMaxSettleMs = 3600 * 1000;

const Service kServices[] = {Service::Sound, Service::Common, Service::Net, Service::Wifi, Service::Process};

QJsonObject settled(const Host& host, QJsonObject answer, int ms = 0)
{
    QString error;
    if (host.settle) {
        error = host.settle(ms);
    } else {
        if (ms > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        if (!waitIdle(host.idleTimeoutMs))
            error = QStringLiteral("settle: the services are still busy after %1 ms").arg(host.idleTimeoutMs);
    }
    if (!error.isEmpty()) {
        answer.insert(QStringLiteral("ok"), false);
        answer.insert(QStringLiteral("error"), error);
    }
    return answer;
}

QJsonObject opInject(const QJsonObject& r, const Host& host)
{
    QString error;
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    QString event;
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
    QJsonArray args;
    if (!optArray(r, QStringLiteral("args"), &args, &error))
        return fail(error);
    QVariantList values;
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
    error = vehicleops::run(action, args, &answer);
    if (!error.isEmpty())
        return fail(error);
    return settled(host, answer);
}

QJsonObject opCalls(const QJsonObject& r, const Host&)
{
    QString error;
    Service service;
    if (!needService(r, &service, &error))
        return fail(error);
    QJsonArray calls;
    for (const Call& c : takeCalls(service)) {
        QJsonArray args;
        for (const QVariant& a : c.args)
            args.append(valueToJson(a));
        calls.append(QJsonObject{{QStringLiteral("fn"), c.fn}, {QStringLiteral("args"), args}});
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("calls"), calls);
    return answer;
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
    if (clear) {
        if (!functions(service).contains(fn))
            return fail(
                QStringLiteral("%1 service: unknown function \"%2\"").arg(serviceName(service), clip(fn)));
        clearAnswer(service, fn);
        return ok();
    }
    if (!r.contains(QStringLiteral("value")))
        return fail(QStringLiteral("missing field \"value\" (or \"clear\":true)"));
    QVariant value;
    error = answerValue(service, fn, r.value(QStringLiteral("value")), &value);
    if (error.isEmpty())
        error = setAnswer(service, fn, value);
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
    if (!optInt(r, QStringLiteral("state"), std::numeric_limits<int>::min(), std::numeric_limits<int>::max(),
                &state, &hasState, &error) ||
        !optBool(r, QStringLiteral("start"), &start, &hasStart, &error))
        return fail(error);
    if (hasState)
        setProcessState(name, int(state));
    QJsonObject answer = ok();
    if (start) {
        error = startProcess(name);
        if (!error.isEmpty())
            return fail(error);
        answer = settled(host, answer);
    }
    answer.insert(QStringLiteral("state"), processState(name));
    answer.insert(QStringLiteral("pending"), pendingStarts().contains(name));
    return answer;
}

QJsonObject opMode(const QJsonObject& r, const Host&)
{
    QString error, name;
    if (!needString(r, QStringLiteral("service"), &name, &error))
        return fail(error);
    bool on = false, present = false;
    if (!optBool(r, QStringLiteral("auto"), &on, &present, &error))
        return fail(error);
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
    if (!optInt(r, QStringLiteral("ms"), 0, kMaxSettleMs, &ms, &present, &error))
        return fail(error);
    return settled(host, ok(), int(ms));
}

struct Op
{
    const char* name;
    QJsonObject (*run)(const QJsonObject&, const Host&);
    const char* help;
};

const Op kOps[] = {
    {"inject", opInject, "service, event, args?: a service callback, then settles"},
    {"calls", opCalls, "service: the plug-in's calls since the previous calls"},
    {"answer", opAnswer, "service, fn, value | clear:true: what a service function answers"},
    {"process", opProcess, "name, state?, start?: process manager state and start callback"},
    {"mode", opMode, "service (or \"all\"), auto: automatic mode"},
    {"settle", opSettle, "ms?: runs the event loop, then waits until all is quiet"},
    {"vehicle", opVehicle, "action, args: change the simulated vehicle's or services' own state (see docs)"},
    {"registered", opRegistered, "service: events with a callback registered, all events, automatic mode"},
    {"functions", opFunctions, "service: the service's client functions"},
    {"reset", opReset, "services back to a fresh state; signal and log buffers cleared"},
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
                                      "model", "dump",    "describe", "log", "file"};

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
    return op->run(request, host);
}

QList<QPair<QString, QString>> help()
{
    QList<QPair<QString, QString>> out;
    for (const Op& op : kOps)
        out.append({QLatin1String(op.name), QLatin1String(op.help)});
    return out;
}

QByteArray handleLine(const QByteArray& line, const Host& host, bool* quit)
{
    QJsonObject request, answer;
    if (!parseRequest(line, &request, &answer))
        return serialize(answer);
    QString op, error;
    if (!needString(request, QStringLiteral("op"), &op, &error)) {
        answer = fail(error);
    } else if (isServiceOp(op)) {
        answer = execute(request, host);
    } else if (op == QLatin1String("quit")) {
        *quit = true;
        answer = ok();
    } else if (op == QLatin1String("help")) {
        QJsonObject ops;
        for (const auto& h : help())
            ops.insert(h.first, h.second);
        ops.insert(QStringLiteral("help"), QStringLiteral("this list"));
        ops.insert(QStringLiteral("quit"), QStringLiteral("ends this connection"));
        answer = ok();
        answer.insert(QStringLiteral("ops"), ops);
    } else {
        QStringList known;
        for (const Op& o : kOps)
            known << QLatin1String(o.name);
        known << QStringLiteral("help") << QStringLiteral("quit");
        bool controller = false;
        for (const char* c : kControllerOps)
            controller = controller || op == QLatin1String(c);
        answer = fail(controller ? QStringLiteral("op \"%1\" needs the plug-in in the console's own process; "
                                                  "the control channel serves the services: %2")
                                       .arg(op, known.join(QStringLiteral(", ")))
                                 : QStringLiteral("unknown op \"%1\" (known: %2)")
                                       .arg(clip(op), known.join(QStringLiteral(", "))));
    }
    if (request.contains(QStringLiteral("id")))
        answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return serialize(answer);
}

QByteArray oversizeAnswer()
{
    return serialize(fail(QStringLiteral("line longer than %1 bytes; skipped").arg(kMaxLineBytes)));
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

QByteArray serialize(QJsonObject object)
{
    QByteArray head = "{\"ok\":";
    head += object.value(QStringLiteral("ok")).toBool() ? "true" : "false";
    object.remove(QStringLiteral("ok"));
    if (object.contains(QStringLiteral("error"))) {
        const QByteArray error =
            QJsonDocument(QJsonArray{object.value(QStringLiteral("error"))}).toJson(QJsonDocument::Compact);
        head += ",\"error\":" + error.mid(1, error.size() - 2);
        object.remove(QStringLiteral("error"));
    }
    if (object.isEmpty())
        return head + '}';
    const QByteArray rest = QJsonDocument(object).toJson(QJsonDocument::Compact);
    return head + ',' + rest.mid(1);
}

bool parseRequest(const QByteArray& line, QJsonObject* request, QJsonObject* error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = fail(QStringLiteral("malformed JSON: %1 at offset %2")
                          .arg(parseError.errorString())
                          .arg(parseError.offset));
        return false;
    }
    if (!doc.isObject()) {
        *error = fail(QStringLiteral("a command must be a JSON object"));
        return false;
    }
    *request = doc.object();
    return true;
}

QString clip(const QString& text)
{
    return text.size() > 80 ? text.left(80) + QStringLiteral("...") : text;
}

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

bool optString(const QJsonObject& r, const QString& key, QString* out, QString* error)
{
    return !r.contains(key) || needString(r, key, out, error);
}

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
