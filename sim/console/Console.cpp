/*
 * Answers JSON requests, one line in and one line out, that drive a controller plug-in and the
 * simulated services behind it. handleLine parses a line, execute finds its operation in the m_ops
 * table, checks the fields, keeps the pace if asked and runs the handler, and the session then
 * gets request and answer. Handlers that need the controller look it up through controller(),
 * which fails until start has loaded the plug-in and the plug-in has published an object. Signals
 * and log lines collect in buffers between requests, and handlers either peek at them or take them
 * out. Waiting is done by running the Qt event loop in short slices, so objects can change or
 * vanish during it.
 */
#include "console/Console.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlContext>
#include <QStringList>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

#include "IniDocument.h"
#include "console/ConsoleApp.h"
#include "console/ControllerOps.h"
#include "console/Json.h"
#include "console/LogBuffer.h"
#include "console/PropertyFacts.h"
#include "console/Secrets.h"
#include "hmi/HmiBackUp.h"
#include "hmi/ListModel.h"
#include "simsvc/Protocol.h"
#include "simsvc/SimControl.h"

namespace console {

namespace {

// Targets of readyCallback, which is a plain function without access to the console. opStart
// points them into m_ready before it calls the plug-in; while they are null the callback stores
// nothing.
int* g_readyCalls = nullptr;
void** g_readyGot = nullptr;
int* g_readyValue = nullptr;

// 16 MiB, or 16777216 bytes. readConfigFile asks for one byte more than this, which tells a file
// of exactly this size (accepted) from a larger one (refused).
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

using simsvc::protocol::clip;
using simsvc::protocol::fail;
using simsvc::protocol::needString;
using simsvc::protocol::ok;
using simsvc::protocol::optArray;
using simsvc::protocol::optBool;
using simsvc::protocol::optString;
using simsvc::protocol::serialize;

// The controller's own members: everything QObject itself declares is left out.
bool ownMethod(const QMetaMethod& m)
{
    // Meta-object indexes count the base class first: QObject's methods take 0 to methodCount() -
    // 1, so an index from there on belongs to a derived class.
    return m.methodIndex() >= QObject::staticMetaObject.methodCount();
}

// The arity picks the function type that callHostMethod casts the exported symbol to, so a row
// must match the real export: 0 is called as void(), 1 as void(int).
struct HostMethod
{
    // Used twice: to match the name in the request, and as the tail of the exported symbol's name.
    const char* name;
    int arity; // 0, or 1 (a bool passed as int)
};

// Public methods of the controller that QML cannot see; reached through the
// meta-object when they are there, else through the plug-in's exports
// settingCtrl_host_<name>.
const HostMethod kHostMethods[] = {
    {"setBTSwitchStatus", 1},       {"setBTAutoSwitchState", 1},         {"ign_pSleepOut", 0},
    {"setLineDiagIphoneActive", 1}, {"setLineDiagAndroidAutoActive", 1},
};

// Returns null for a name outside the table. callMethod uses this as a yes or no, callHostMethod
// also needs the arity.
const HostMethod* findHostMethod(const QString& name)
{
    // A linear search is enough for a table this short; the names are distinct, so the order of
    // the rows does not matter.
    for (const HostMethod& h : kHostMethods) {
        if (name == QLatin1String(h.name))
            return &h;
    }
    return nullptr;
}

// "name(a, b)": a method with its parameters' names, as a script sees it.
QString scriptSignature(const QMetaMethod& m)
{
    // The meta-object may hold an empty name for a parameter, which then shows by its position: f
    // with an unnamed first parameter and a second one called on reads "f(arg0, on)".
    QStringList params;
    const QList<QByteArray> names = m.parameterNames();
    for (int i = 0; i < m.parameterCount(); ++i)
        params << (names.value(i).isEmpty() ? QStringLiteral("arg%1").arg(i)
                                            : QString::fromLatin1(names.at(i)));
    return QStringLiteral("%1(%2)").arg(QString::fromLatin1(m.name()), params.join(QStringLiteral(", ")));
}

// Text for the "kind" field of describe, which sorts signals into their own list before it asks. A
// type outside the switch gives an empty string.
QString methodKind(const QMetaMethod& m)
{
    switch (m.methodType()) {
    case QMetaMethod::Signal:
        return QStringLiteral("signal");
    case QMetaMethod::Slot:
        return QStringLiteral("slot");
    case QMetaMethod::Method:
        return QStringLiteral("invokable");
    case QMetaMethod::Constructor:
        return QStringLiteral("constructor");
    }
    return QString();
}

} // namespace

// The one way by which get, dump, wait and expect read a property, so the masking of secrets holds
// for all of them. A new operation that shows property values should go through here as well.
QJsonValue propertyValue(QObject* object, const QMetaProperty& p)
{
    // The getter runs for a secret too: what it asks and emits happens as
    // for any other read.
    const QVariant v = p.read(object);
    // The mask comes before the checks below, so a secret that is empty or invalid reads "***" too
    // and its state does not show.
    if (isSecretProperty(QString::fromLatin1(p.name())))
        return QStringLiteral("***");
    if (!v.isValid())
        return QJsonValue(QJsonValue::Null);
    // A property declared as QVariant is converted by what it holds at the moment, the others by
    // their declared type.
    if (p.userType() == QMetaType::QVariant)
        return variantToJson(v);
    return metaToJson(v.userType(), v.constData());
}

// Builds the operation table: the console's own operations first, then those of the services.
// execute runs the first entry whose name matches, so an own operation would win over a service
// operation of the same name.
Console::Console(ConsoleApp* app, const Options& options) : m_app(app), m_options(options)
{
    m_engine = new QQmlEngine;
    // The second string names the request fields of the operation, separated by spaces. execute
    // passes it to checkFields before the handler runs, so a field added to a handler belongs in
    // this list too.
    auto add = [this](const char* name, const char* fields, QJsonObject (Console::*fn)(const QJsonObject&)) {
        m_ops.append({QString::fromLatin1(name), QString::fromLatin1(fields),
                      [this, fn](const QJsonObject& r) { return (this->*fn)(r); }});
    };
    add("start", "name", &Console::opStart);
    add("destroy", "", &Console::opDestroy);
    add("get", "name", &Console::opGet);
    add("set", "name value", &Console::opSet);
    add("call", "name args", &Console::opCall);
    add("signals", "name keep", &Console::opSignals);
    add("model", "name", &Console::opModel);
    add("dump", "", &Console::opDump);
    add("log", "keep", &Console::opLog);
    add("file", "name", &Console::opFile);
    add("quit", "", &Console::opQuit);
    add("help", "", &Console::opHelp);
    add("describe", "", &Console::opDescribe);
    add("wait", "signal property service call args value timeout", &Console::opWait);
    add("expect", "property value signals service calls all file section key", &Console::opExpect);
    add("script", "strict pace", &Console::opScript);
    add("snapshot", "", &Console::opSnapshot);
    // The command line sets the start value; a script operation can later switch strict on, but
    // not off.
    m_strict = m_options.strict;
    // A constructor cannot return a failure, so the outcome of opening the record file is kept in
    // m_recordError.
    if (!m_options.recordPath.isEmpty())
        m_recordError = m_session.open(m_options.recordPath, &m_recorder);
    // The services' operations, shared with the control channel.
    m_serviceHost.settle = [this](int ms) {
        // Turns the bool and error text of settle into one string for the protocol code: empty
        // means settled, anything else is the reason it did not.
        QString error;
        return m_app->settle(ms, m_options.settleTimeoutMs, &error) ? QString() : error;
    };
    m_serviceHost.reset = [this] {
        // Both views are emptied by taking their content and throwing it away; the count of
        // dropped entries is of no interest here.
        qint64 dropped = 0;
        m_recorder.take(&dropped);
        LogBuffer::instance().take(&dropped);
    };
    // The services' operations get the same time limit as the console's own settling, and run
    // events through the same runEventLoop.
    m_serviceHost.idleTimeoutMs = m_options.settleTimeoutMs;
    m_serviceHost.pump = [](int ms) { runEventLoop(ms); };
    for (const auto& h : simsvc::protocol::help()) {
        // All service operations share one function, which gets the whole request. The closure
        // holds a pointer to this console, so the object must stay where it is for as long as the
        // table is used.
        m_ops.append({h.first, simsvc::protocol::fieldsOf(h.first),
                      [this](const QJsonObject& r) { return simsvc::protocol::execute(r, m_serviceHost); }});
    }
}

Console::~Console()
{
    // The recorder lets go of the controller first, because deleting the engine also deletes the
    // root context in which the controller was published.
    m_recorder.attach(nullptr);
    delete m_engine;
}

QByteArray Console::oversizeAnswer()
{
    return simsvc::protocol::oversizeAnswer();
}

QByteArray Console::handleLine(const QByteArray& line)
{
    // A line that does not parse is answered at once: nothing runs and the session does not see
    // it. Otherwise the order is run, settle if needed, record, and add the id last.
    QJsonObject request, answer;
    if (!simsvc::protocol::parseRequest(line, &request, &answer))
        return serialize(answer);
    answer = execute(request);
    const QString op = request.value(QStringLiteral("op")).toString();
    // Only dump and snapshot need this: they run the getter of every readable property, and a
    // getter may start work in the services. Failed requests, and sessions without a record file,
    // go on without the settle.
    if (m_session.isOpen() && answer.value(QStringLiteral("ok")).toBool() &&
        (op == QLatin1String("dump") || op == QLatin1String("snapshot"))) {
        // What the reads started comes before the next operation (the record
        // file has a settle here).
        QString error;
        // The answer is already made up, so a settle that times out here does not change it and
        // its error text is not used.
        m_app->settle(0, m_options.settleTimeoutMs, &error);
    }
    // The session gets the answer before the id is put in, so what it sees of the answer does not
    // depend on the id a client chose.
    m_session.after(request, answer);
    // The id goes back unchanged, whatever JSON type it has, and on error answers of execute as
    // well, so a client can pair answers with requests.
    if (request.contains(QStringLiteral("id")))
        answer.insert(QStringLiteral("id"), request.value(QStringLiteral("id")));
    return serialize(answer);
}

QJsonObject Console::execute(const QJsonObject& request)
{
    // Checks run from cheap to costly: the op name, the allowed fields, the "at" time, and then
    // the wait and the handler. A request refused on the way has changed nothing.
    QString op;
    QString error;
    if (!needString(request, QStringLiteral("op"), &op, &error))
        return fail(error);
    for (const OpEntry& entry : m_ops) {
        if (entry.name != op)
            continue;
        // Done before the pace is kept, so a request with a misplaced field fails at once instead
        // of after its wait.
        if (!simsvc::protocol::checkFields(request, op, entry.fields, &error))
            return fail(error);
        // The value is checked even when no pace is kept, so a bad time in a script shows up in a
        // fast run too.
        if (request.contains(QStringLiteral("at"))) {
            // A day bounds what a kept pace may wait for one line.
            constexpr qint64 kMaxAtMs = 24 * 3600 * 1000;
            qint64 at = 0;
            const QJsonValue v = request.value(QStringLiteral("at"));
            if (!jsonToInteger(v, &at) || at < 0)
                return fail(
                    QStringLiteral("field \"at\" must be a non-negative integer (milliseconds), got %1")
                        .arg(jsonKind(v)));
            // The limit comes to 86400000 ms; a line at exactly that time is still accepted.
            if (at > kMaxAtMs)
                return fail(QStringLiteral("field \"at\" must be at most %1 (milliseconds: 24 hours), got %2")
                                .arg(kMaxAtMs)
                                .arg(at));
            // Keeping the pace: a recorded line runs no earlier than it ran.
            if (m_pace && at - m_paceClock.elapsed() > 10000) {
                // Waits of more than 10 seconds are announced, so a long pause is not taken for a
                // hang. With at = 75000 and 15000 ms gone, the text says 60 s.
                std::fprintf(
                    stderr, "settings-sim: keeping the pace: waiting %lld s for the line at %lld ms\n",
                    static_cast<long long>((at - m_paceClock.elapsed()) / 1000), static_cast<long long>(at));
                std::fflush(stderr);
            }
            // Waits in slices of at most 50 ms with events running, so timers and service answers
            // go on meanwhile. With at = 1000 and 880 ms gone, the slices are about 50, 50 and 20
            // ms. A line whose time has passed runs at once.
            while (m_pace && m_paceClock.elapsed() < at)
                runEventLoop(int(qMin<qint64>(at - m_paceClock.elapsed(), 50)));
        }
        return entry.run(request);
    }
    // The names come straight from the table, so the message stays right when operations are
    // added.
    QStringList known;
    for (const OpEntry& entry : m_ops)
        known << entry.name;
    return fail(
        QStringLiteral("unknown op \"%1\" (known: %2)").arg(clip(op), known.join(QStringLiteral(", "))));
}

QObject* Console::controller(QString* error) const
{
    // The object is looked up again on each call instead of being stored, since the plug-in may
    // destroy or replace it between requests. When the result is null, *error has been set;
    // callers rely on that.
    if (!m_plugin.loaded()) {
        *error = QStringLiteral("no controller: send {\"op\":\"start\"} first");
        return nullptr;
    }
    // m_name is the name of the last start that got past loading. A context property that is
    // missing or holds no QObject gives null here.
    QObject* object = m_engine->rootContext()->contextProperty(m_name).value<QObject*>();
    if (!object)
        *error = QStringLiteral("no controller is published as \"%1\"").arg(clip(m_name));
    return object;
}

QJsonObject Console::settleAnswer(QJsonObject answer)
{
    // On a timeout "ok" turns false and "error" is added, while the other fields stay. A start
    // that did not settle therefore still reports ready and published.
    QString error;
    if (!m_app->settle(0, m_options.settleTimeoutMs, &error)) {
        answer.insert(QStringLiteral("ok"), false);
        answer.insert(QStringLiteral("error"), error);
    }
    return answer;
}

// Passed to the plug-in's create function. The count of calls is kept beside the last data and
// value, so a callback that comes twice can be seen in the answer.
void Console::readyCallback(void* data, int value)
{
    // The data pointer is only compared, never followed.
    if (g_readyCalls)
        ++*g_readyCalls;
    if (g_readyGot)
        *g_readyGot = data;
    if (g_readyValue)
        *g_readyValue = value;
}

// ---- Plug-in entry points ---------------------------------------------------

QJsonObject Console::opStart(const QJsonObject& r)
{
    // Loads the plug-in, creates the controller, reports the ready callback and the published
    // object, hooks up the recorder and settles last, so that signals sent while settling are
    // recorded too.
    QString error;
    QString name = QStringLiteral("settingCtrl");
    if (!optString(r, QStringLiteral("name"), &name, &error))
        return fail(error);
    if (name.isEmpty())
        return fail(QStringLiteral("field \"name\" must not be empty"));
    if (!m_plugin.load(m_options.pluginPath, &error))
        return fail(error);
    // Set only once the plug-in is loaded: a start that fails before this leaves the former name,
    // and with it the former controller, in use.
    m_name = name;
    // The results are cleared and the targets set before create runs, because the callback may
    // come while create is still running.
    m_ready = Ready();
    g_readyCalls = &m_ready.calls;
    g_readyGot = &m_ready.data;
    g_readyValue = &m_ready.value;
    // create() fetches the entry point and the second pair of parentheses calls it. The address of
    // m_ready goes along as the callback's data, to be recognised when it comes back.
    m_plugin.create()(m_engine->rootContext(), name, &Console::readyCallback, &m_ready);

    QJsonObject answer = ok();
    // "ready" is a pair of data and value. The data is named, not printed, since an address would
    // differ from run to run: the passed pointer coming back with value 1 gives ["data", 1]. Only
    // calls made before create returned are counted here.
    if (m_ready.calls > 0) {
        QJsonValue data;
        if (m_ready.data == &m_ready)
            data = QStringLiteral("data");
        else if (m_ready.data == nullptr)
            data = QJsonValue(QJsonValue::Null);
        else
            data = QStringLiteral("other");
        answer.insert(QStringLiteral("ready"), QJsonArray{data, m_ready.value});
    } else {
        // Null says that the callback did not come during create; this alone does not make the
        // start fail.
        answer.insert(QStringLiteral("ready"), QJsonValue(QJsonValue::Null));
    }
    answer.insert(QStringLiteral("readyCalls"), m_ready.calls);
    // Asked directly and not through controller(), because a missing object is reported here as
    // published: false and not as an error.
    QObject* object = m_engine->rootContext()->contextProperty(name).value<QObject*>();
    answer.insert(QStringLiteral("published"), object != nullptr);
    // A second start that finds the same object again leaves the recorder as it is.
    if (object && object != m_recorder.attached())
        m_recorder.attach(object);
    return settleAnswer(answer);
}

QJsonObject Console::opDestroy(const QJsonObject&)
{
    // Unlike start, this does not settle afterwards. Later operations find out through
    // controller() whether an object is still published.
    if (!m_plugin.loaded())
        return fail(QStringLiteral("the plug-in is not loaded: send {\"op\":\"start\"} first"));
    m_plugin.destroy()();
    return ok();
}

// ---- Controller -------------------------------------------------------------

bool Console::findProperty(const QString& name, QObject** object, QMetaProperty* property, QString* error)
{
    *object = controller(error);
    // The error text was set by controller(), so it is passed on as it is.
    if (!*object)
        return false;
    const QMetaObject* meta = (*object)->metaObject();
    // The search includes inherited properties. QObject's objectName can therefore be read by
    // name, although dump and describe leave it out.
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0 || name.isEmpty()) {
        *error = QStringLiteral("unknown property \"%1\"").arg(clip(name));
        return false;
    }
    *property = meta->property(index);
    return true;
}

// The checks that get and model share: the name is given, the property exists, and it can be read.
// The out parameters may be used only after true. wait and expect take the name from another field
// and so call findProperty themselves.
bool Console::readableProperty(const QJsonObject& r, QObject** object, QMetaProperty* property,
                               QString* error)
{
    QString name;
    if (!needString(r, QStringLiteral("name"), &name, error) || !findProperty(name, object, property, error))
        return false;
    if (!property->isReadable()) {
        *error = QStringLiteral("property \"%1\" is write-only").arg(name);
        return false;
    }
    return true;
}

QJsonObject Console::opGet(const QJsonObject& r)
{
    QString error;
    QObject* object = nullptr;
    QMetaProperty p;
    if (!readableProperty(r, &object, &p, &error))
        return fail(error);
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("value"), propertyValue(object, p));
    return answer;
}

QJsonObject Console::opSet(const QJsonObject& r)
{
    QString error;
    QObject* object = controller(&error);
    if (!object)
        return fail(error);
    return setProperty(object, r);
}

// Takes any QObject and needs no Console. It has three outcomes: a failure before or in the write,
// a plain ok, and an ok with stored: false when the property changed but storing it was reported
// as failed.
QJsonObject setProperty(QObject* object, const QJsonObject& r)
{
    QString error, name;
    if (!needString(r, QStringLiteral("name"), &name, &error))
        return fail(error);
    // Tested by presence, since null is a value a request may give on purpose; whether it fits the
    // type is for jsonToMeta to decide.
    if (!r.contains(QStringLiteral("value")))
        return fail(QStringLiteral("missing field \"value\""));
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfProperty(name.toLatin1().constData());
    if (index < 0 || name.isEmpty())
        return fail(QStringLiteral("unknown property \"%1\"").arg(clip(name)));
    const QMetaProperty p = meta->property(index);
    if (!p.isWritable())
        return fail(QStringLiteral("property \"%1\" is read-only").arg(name));
    MetaValue value;
    // Converted in full before the write, so a value of the wrong kind leaves the property
    // untouched.
    if (!jsonToMeta(r.value(QStringLiteral("value")), p.userType(), &value, &error))
        return fail(QStringLiteral("property \"%1\": %2").arg(name, error));
    // Taken right before the write, so that an older store error in the log is not blamed on this
    // one.
    const quint64 mark = LogBuffer::instance().mark();
    if (!p.write(object, value.variant()))
        return fail(QStringLiteral("writing property \"%1\" failed").arg(name));
    // The property took the value; the file it is kept in may not have.
    const QString storeError = LogBuffer::instance().storeErrorSince(mark);
    if (!storeError.isEmpty()) {
        // "ok" stays true because the property did change. A caller who cares about the file must
        // look at "stored" as well.
        QJsonObject answer = ok();
        answer.insert(QStringLiteral("stored"), false);
        answer.insert(QStringLiteral("error"), storeError);
        return answer;
    }
    return ok();
}

// With *handled false the name is not in the table and the empty answer means nothing. With
// *handled true the answer is final, even if it is a failure, and callMethod stops there.
QJsonObject Console::callHostMethod(const QString& name, const QJsonArray& args, bool* handled)
{
    *handled = false;
    const HostMethod* host = findHostMethod(name);
    if (!host)
        return QJsonObject();
    *handled = true;
    // Checked before the symbol is looked up, because the cast below relies on the count.
    if (args.size() != host->arity)
        return fail(
            QStringLiteral("%1 takes %2 argument(s), got %3").arg(name).arg(host->arity).arg(args.size()));
    // For ign_pSleepOut this gives settingCtrl_host_ign_pSleepOut.
    const QByteArray symbol = "settingCtrl_host_" + name.toLatin1();
    void* fn = m_plugin.symbol(symbol.constData());
    if (!fn)
        return fail(
            QStringLiteral("%1 is not reachable: the controller's meta-object has no such method and the "
                           "plug-in does not export %2")
                .arg(name, QString::fromLatin1(symbol)));
    // The cast is not checked by anything: calling an export through a type other than its real
    // one is undefined behaviour. Changing an export means changing its row in kHostMethods.
    if (host->arity == 0) {
        reinterpret_cast<void (*)()>(fn)();
    } else {
        // true and false or the numbers 1 and 0 are accepted. A 2 is refused and not read as true,
        // so a slip in a script shows.
        int v = 0;
        qint64 i = 0;
        if (args.at(0).isBool())
            v = args.at(0).toBool() ? 1 : 0;
        else if (jsonToInteger(args.at(0), &i) && (i == 0 || i == 1))
            v = int(i);
        else
            return fail(QStringLiteral("%1 argument 0: a boolean is expected, got %2")
                            .arg(name, jsonKind(args.at(0))));
        reinterpret_cast<void (*)(int)>(fn)(v);
    }
    // The exports are called as void, so the value is null, the same shape that callMethod gives
    // for a method without a result.
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("value"), QJsonValue(QJsonValue::Null));
    return answer;
}

QJsonObject Console::opCall(const QJsonObject& r)
{
    QString error;
    QObject* object = controller(&error);
    if (!object)
        return fail(error);
    // The plug-in's exports are reached through this closure, so callMethod itself needs only an
    // object and works without a plug-in.
    return callMethod(object, r, [this](const QString& name, const QJsonArray& args, bool* handled) {
        return callHostMethod(name, args, handled);
    });
}

// Narrows down in steps: methods by name, then by number of arguments, then the first whose
// arguments all convert. That one is invoked and its outcome is final, so at most one overload
// runs. Overloads are tried in meta-object order.
QJsonObject callMethod(QObject* object, const QJsonObject& r, const HostCall& hostCall)
{
    QString error, name;
    QJsonArray args;
    if (!needString(r, QStringLiteral("name"), &name, &error) ||
        !optArray(r, QStringLiteral("args"), &args, &error))
        return fail(error);
    // Names in the host table may also be methods the meta-object lists as not public; the filter
    // below lets those through.
    const bool isHost = findHostMethod(name) != nullptr;
    const QMetaObject* meta = object->metaObject();
    QList<QMetaMethod> byName;
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        // Signals are left out here and get a message of their own further down. QObject's
        // methods, such as deleteLater, cannot be called this way.
        if (!ownMethod(m) || m.methodType() == QMetaMethod::Signal ||
            m.methodType() == QMetaMethod::Constructor)
            continue;
        if (m.access() != QMetaMethod::Public && !isHost)
            continue;
        if (QString::fromLatin1(m.name()) == name)
            byName.append(m);
    }
    // The exports are a fallback: they are tried only if the meta-object has no callable method of
    // this name.
    if (byName.isEmpty()) {
        bool handled = false;
        // Without a hostCall, handled stays false and the search ends in one of the errors below.
        QJsonObject answer = hostCall ? hostCall(name, args, &handled) : QJsonObject();
        if (handled)
            return answer;
        // Looked for last, only to give a clearer message than "unknown method" for a name that
        // exists but is a signal.
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            if (ownMethod(m) && m.methodType() == QMetaMethod::Signal &&
                QString::fromLatin1(m.name()) == name)
                return fail(QStringLiteral("\"%1\" is a signal; signals cannot be called").arg(name));
        }
        return fail(QStringLiteral("unknown method \"%1\"").arg(clip(name)));
    }
    QList<QMetaMethod> candidates;
    for (const QMetaMethod& m : byName) {
        // The count must match exactly. Default arguments still work, because moc lists a method
        // once more for each shorter form.
        if (m.parameterCount() == args.size())
            candidates.append(m);
    }
    // The name was right but the count was not, so the message lists the forms that do exist.
    if (candidates.isEmpty()) {
        QStringList signatures;
        for (const QMetaMethod& m : byName)
            signatures << scriptSignature(m);
        return fail(QStringLiteral("%1: no overload takes %2 argument(s) (available: %3)")
                        .arg(name)
                        .arg(args.size())
                        .arg(signatures.join(QStringLiteral(", "))));
    }
    // QMetaMethod::invoke takes at most ten arguments, and the array below has ten places; this
    // check keeps the index inside it.
    if (args.size() > 10)
        return fail(QStringLiteral("%1: at most 10 arguments can be passed").arg(name));

    QString firstError;
    for (const QMetaMethod& m : candidates) {
        // Holds the converted arguments until invoke is done: QGenericArgument stores bare
        // pointers into them. The vector has its full size from the start, so the elements do not
        // move.
        std::vector<MetaValue> values(size_t(args.size()));
        QString argError;
        for (int i = 0; i < args.size() && argError.isEmpty(); ++i) {
            QString e;
            if (!jsonToMeta(args.at(i), m.parameterType(i), &values[size_t(i)], &e))
                argError = QStringLiteral("%1 argument %2: %3").arg(scriptSignature(m)).arg(i).arg(e);
        }
        if (!argError.isEmpty()) {
            // Only the complaint about the first overload is kept; it is shown if no other one
            // fits. If f(int) refuses a text and f(QString) takes it, the call succeeds and the
            // complaint is forgotten.
            if (firstError.isEmpty())
                firstError = argError;
            continue;
        }
        // Kept in a variable because the arguments point into these names during the call.
        const QList<QByteArray> typeNames = m.parameterTypes();
        QGenericArgument a[10];
        // Places beyond the given arguments stay empty, which is how invoke sees where the list
        // ends.
        for (int i = 0; i < args.size(); ++i)
            a[i] = QGenericArgument(typeNames.at(i).constData(), values[size_t(i)].data());
        const int returnType = m.returnType();
        QVariant result;
        QVariant variantResult;
        QGenericReturnArgument ret;
        // A QVariant result is written straight into variantResult. Other known types get storage
        // of their own type inside result. For void or an unregistered type no return place is
        // passed and the value is answered as null.
        if (returnType == QMetaType::QVariant) {
            ret = QGenericReturnArgument("QVariant", &variantResult);
        } else if (returnType != QMetaType::Void && returnType != QMetaType::UnknownType) {
            result = QVariant(returnType, nullptr);
            ret = QGenericReturnArgument(m.typeName(), result.data());
        }
        // A direct connection runs the method on this thread before invoke returns; a queued one
        // could not hand back a result.
        if (!m.invoke(object, Qt::DirectConnection, ret, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                      a[9]))
            return fail(QStringLiteral("invoking %1 failed").arg(scriptSignature(m)));
        QJsonObject answer = ok();
        if (returnType == QMetaType::QVariant)
            answer.insert(QStringLiteral("value"), variantToJson(variantResult));
        else if (result.isValid())
            answer.insert(QStringLiteral("value"), metaToJson(returnType, result.constData()));
        else
            answer.insert(QStringLiteral("value"), QJsonValue(QJsonValue::Null));
        return answer;
    }
    // Reached when no candidate could take the arguments. There was at least one candidate, so
    // firstError is set.
    return fail(firstError);
}

// Three ways to read the recorded signals: keep only looks, a name filter takes the named ones,
// and neither of them takes all.
QJsonObject Console::opSignals(const QJsonObject& r)
{
    QString error;
    QStringList names;
    bool keep = false, present = false;
    if (!simsvc::protocol::nameFilter(r, QStringLiteral("name"), &names, &error) ||
        !optBool(r, QStringLiteral("keep"), &keep, &present, &error))
        return fail(error);
    // An empty list of names names no signal: nothing is taken.
    const bool filtered = r.contains(QStringLiteral("name"));
    QJsonObject answer = ok();
    // The filter works on a copy, so the signals left out, like those shown, stay for the next
    // request.
    if (keep) {
        QJsonArray out;
        for (const QJsonValue& v : m_recorder.peek()) {
            if (!filtered || names.contains(v.toObject().value(QStringLiteral("name")).toString()))
                out.append(v);
        }
        answer.insert(QStringLiteral("signals"), out);
        return answer;
    }
    if (filtered) {
        answer.insert(QStringLiteral("signals"), m_recorder.takeNamed(names));
        return answer;
    }
    // Only a full take reports lost signals, and "dropped" is left out when none were.
    qint64 dropped = 0;
    answer.insert(QStringLiteral("signals"), m_recorder.take(&dropped));
    if (dropped > 0)
        answer.insert(QStringLiteral("dropped"), double(dropped));
    return answer;
}

QJsonObject Console::opModel(const QJsonObject& r)
{
    QString error;
    QObject* object = nullptr;
    QMetaProperty p;
    if (!readableProperty(r, &object, &p, &error))
        return fail(error);
    const QVariant v = p.read(object);
    // The cast gives null for a null pointer as well as for an object of another class, so both
    // end in the same error.
    auto* model = qobject_cast<CListModel*>(v.value<QObject*>());
    if (!model)
        return fail(QStringLiteral("property \"%1\" is not a list model").arg(QString::fromLatin1(p.name())));
    QJsonArray rows;
    for (int row = 0; row < model->rowCount(); ++row) {
        QJsonArray columns;
        for (int c = 0; c < model->columnCount(); ++c)
            columns.append(model->text(row, c));
        rows.append(columns);
    }
    // "columns" is sent besides the rows so that the width of an empty model can still be seen.
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("rows"), rows);
    answer.insert(QStringLiteral("columns"), model->columnCount());
    return answer;
}

QJsonObject Console::opDump(const QJsonObject&)
{
    QString error;
    QObject* object = controller(&error);
    if (!object)
        return fail(error);
    const QMetaObject* meta = object->metaObject();
    QJsonObject properties;
    // Starts after QObject's own properties, so objectName is not part of the dump.
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        if (!p.isReadable())
            continue;
        // The getters run in declaration order, but QJsonObject sorts its keys, so the answer is
        // in alphabetical order. Each getter may have side effects in the services; see the settle
        // in handleLine.
        properties.insert(QString::fromLatin1(p.name()), propertyValue(object, p));
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("properties"), properties);
    return answer;
}

// Reads only the meta-object and the facts table. No getter runs, so describing causes no service
// calls through properties.
QJsonObject Console::opDescribe(const QJsonObject&)
{
    QString error;
    QObject* object = controller(&error);
    if (!object)
        return fail(error);
    const QMetaObject* meta = object->metaObject();
    QJsonArray properties, methods, signalList;
    for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty p = meta->property(i);
        QJsonObject o{{QStringLiteral("name"), QString::fromLatin1(p.name())},
                      {QStringLiteral("type"), QString::fromLatin1(p.typeName())},
                      {QStringLiteral("read"), p.isReadable()},
                      {QStringLiteral("write"), p.isWritable()},
                      {QStringLiteral("constant"), p.isConstant()},
                      {QStringLiteral("secret"), isSecretProperty(QString::fromLatin1(p.name()))}};
        o.insert(QStringLiteral("notify"), p.hasNotifySignal()
                                               ? QJsonValue(QString::fromLatin1(p.notifySignal().name()))
                                               : QJsonValue(QJsonValue::Null));
        // Null marks a property for which the facts table has no entry.
        const PropertyFacts* facts = propertyFacts(QString::fromLatin1(p.name()));
        o.insert(QStringLiteral("facts"),
                 facts ? QJsonValue(propertyFactsJson(*facts)) : QJsonValue(QJsonValue::Null));
        properties.append(o);
    }
    // A parameter without a name gives an empty string here, not the made-up "arg0" of
    // scriptSignature, so a reader can tell that the name is missing.
    auto params = [](const QMetaMethod& m) {
        QJsonArray out;
        const QList<QByteArray> names = m.parameterNames();
        const QList<QByteArray> types = m.parameterTypes();
        for (int k = 0; k < m.parameterCount(); ++k)
            out.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(names.value(k))},
                                   {QStringLiteral("type"), QString::fromLatin1(types.value(k))}});
        return out;
    };
    // Signals and callable methods go into separate lists. A host method that is not public is
    // missing here, although call would accept it.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Signal) {
            signalList.append(
                QJsonObject{{QStringLiteral("name"), QString::fromLatin1(m.name())},
                            {QStringLiteral("signature"), QString::fromLatin1(m.methodSignature())},
                            {QStringLiteral("params"), params(m)}});
        } else if (m.access() == QMetaMethod::Public) {
            methods.append(
                QJsonObject{{QStringLiteral("name"), QString::fromLatin1(m.name())},
                            {QStringLiteral("signature"), QString::fromLatin1(m.methodSignature())},
                            {QStringLiteral("kind"), methodKind(m)},
                            {QStringLiteral("returns"), QString::fromLatin1(m.typeName())},
                            {QStringLiteral("params"), params(m)}});
        }
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("className"), QString::fromLatin1(meta->className()));
    answer.insert(QStringLiteral("properties"), properties);
    answer.insert(QStringLiteral("methods"), methods);
    answer.insert(QStringLiteral("signals"), signalList);
    answer.insert(QStringLiteral("services"), simsvc::protocol::servicesInterface());
    return answer;
}

// ---- Services -----------------------------------------------------------------

// ---- Host -------------------------------------------------------------------

QJsonObject Console::opLog(const QJsonObject& r)
{
    // Without keep the lines are taken, so the next log starts after them; with keep they stay and
    // lost lines are not mentioned.
    QString error;
    bool keep = false, present = false;
    if (!optBool(r, QStringLiteral("keep"), &keep, &present, &error))
        return fail(error);
    if (keep) {
        QJsonObject answer = ok();
        answer.insert(QStringLiteral("lines"), LogBuffer::instance().peek());
        return answer;
    }
    qint64 dropped = 0;
    QJsonArray lines = LogBuffer::instance().take(&dropped);
    // The note goes to the front because the lost lines are older than all those that follow.
    // Three lost lines give "3 older lines were dropped".
    if (dropped > 0)
        lines.prepend(QJsonObject{
            {QStringLiteral("kind"), QStringLiteral("note")},
            {QStringLiteral("text"), QStringLiteral("%1 older lines were dropped").arg(dropped)}});
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("lines"), lines);
    return answer;
}

// Three outcomes: true with the text, true with null if the file does not exist, and false with an
// error. Callers must tell null from an empty text.
bool Console::readConfigFile(const QJsonObject& r, const QString& field, QJsonValue* text, QString* error)
{
    QString name;
    if (!needString(r, field, &name, error))
        return false;
    // The name must not lead out of the directory. ".." is refused anywhere, so "a..b" fails too,
    // and a zero character is refused because the system call would end the name there.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\0')) ||
        name.contains(QLatin1String(".."))) {
        *error = QStringLiteral("field \"%1\" must be a plain file name in the configuration directory")
                     .arg(field);
        return false;
    }
    const QString path = QDir(CHmiBackUp::configDirectory()).filePath(name);
    // Only a regular file of the directory itself: no link is followed, and
    // nothing else is opened (a FIFO would block).
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    struct stat st;
    // A missing file is an answer and not an error, so that a script can check that nothing has
    // been stored yet.
    if (fd < 0 && errno == ENOENT) {
        *text = QJsonValue(QJsonValue::Null);
        return true;
    }
    // With O_NOFOLLOW a link at the end of the path fails with ELOOP. That case is left to the
    // next check, which calls it not a regular file.
    if (fd < 0 && errno != ELOOP) {
        *error = QStringLiteral("cannot read \"%1\": %2")
                     .arg(clip(name), QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // The open descriptor is examined and not the path, so what was checked is what gets read,
    // even if the name is given to another file meanwhile. The descriptor must be closed by hand
    // here, as QFile does not have it yet.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        *error = QStringLiteral("\"%1\" is not a regular file").arg(clip(name));
        return false;
    }
    QFile file;
    // Once this succeeds QFile owns the descriptor and closes it, so the returns below need no
    // close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        *error = QStringLiteral("cannot read \"%1\": %2").arg(clip(name), file.errorString());
        return false;
    }
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    if (bytes.size() > kMaxFileBytes) {
        *error = QStringLiteral("\"%1\" is larger than %2 bytes").arg(clip(name)).arg(kMaxFileBytes);
        return false;
    }
    *text = QString::fromUtf8(bytes);
    // An empty file gives an empty string here, which stays distinct from the null of a missing
    // file.
    return true;
}

QJsonObject Console::opFile(const QJsonObject& r)
{
    QString error;
    QJsonValue text;
    if (!readConfigFile(r, QStringLiteral("name"), &text, &error))
        return fail(error);
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("text"), text);
    return answer;
}

// ---- Waiting and expecting --------------------------------------------------------

namespace {

using simsvc::protocol::compareEntries;
using simsvc::protocol::describeEntry;
using simsvc::protocol::expectedEntries;
using simsvc::protocol::expectFailure;
using simsvc::protocol::firstMatch;
using simsvc::protocol::timeoutField;
using simsvc::protocol::waitFound;
using simsvc::protocol::waitInstead;

// The request uses only `allowed` (besides op and id) of the form it chose.
bool formFields(const QJsonObject& r, const QString& op, const QString& form, const QStringList& allowed,
                QString* error)
{
    // execute has only checked that the operation knows the field in some form; this narrows it to
    // the chosen one. expect with "property" and "section" fails, because "section" goes with
    // "file". "at" passes too, since execute has dealt with it already.
    for (auto it = r.begin(); it != r.end(); ++it) {
        if (it.key() == QLatin1String("op") || it.key() == QLatin1String("id") ||
            it.key() == QLatin1String("at") || allowed.contains(it.key()))
            continue;
        *error = QStringLiteral("field \"%1\" does not go with \"%2\" (%3 with \"%2\" takes: %4)")
                     .arg(it.key(), form, op, allowed.join(QStringLiteral(", ")));
        return false;
    }
    return true;
}

QString compact(const QJsonValue& v)
{
    // Wrapped in an array because QJsonDocument takes only an array or object at the top; the
    // brackets are cut off again. true becomes [true], 6 characters, of which the 4 from index 1
    // on are kept.
    const QByteArray a = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return clip(QString::fromUtf8(a.mid(1, a.size() - 2)));
}

} // namespace

// Events handled in here can run any code of the controller, including its deletion. A caller that
// holds a pointer across this call must check it again.
void Console::runEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QJsonObject Console::opWait(const QJsonObject& r)
{
    const QString op = QStringLiteral("wait");
    QString error;
    // Each bool counts as 0 or 1, so the sum tells none from several; both are refused.
    const int forms = int(r.contains(QStringLiteral("signal"))) +
                      int(r.contains(QStringLiteral("property"))) +
                      int(r.contains(QStringLiteral("service")));
    if (forms != 1)
        return fail(
            QStringLiteral("wait takes one of \"signal\", \"property\" or \"service\" (with \"call\")"));
    if (r.contains(QStringLiteral("service"))) {
        if (!formFields(r, op, QStringLiteral("service"),
                        {QStringLiteral("service"), QStringLiteral("call"), QStringLiteral("args"),
                         QStringLiteral("timeout")},
                        &error))
            return fail(error);
        // The protocol code reads "timeout" itself for this form, so this branch comes before
        // timeoutField.
        return simsvc::protocol::waitCall(r, m_serviceHost);
    }
    int timeout = 0;
    if (!timeoutField(r, &timeout, &error))
        return fail(error);
    QDeadlineTimer deadline(timeout);
    if (r.contains(QStringLiteral("signal"))) {
        QString name;
        QJsonArray args;
        if (!formFields(r, op, QStringLiteral("signal"),
                        {QStringLiteral("signal"), QStringLiteral("args"), QStringLiteral("timeout")},
                        &error) ||
            !needString(r, QStringLiteral("signal"), &name, &error) ||
            !optArray(r, QStringLiteral("args"), &args, &error) || !controller(&error))
            return fail(error);
        // "args" is added only if the request has it, so an empty list asked for stays different
        // from no list at all.
        QJsonObject expected{{QStringLiteral("name"), name}};
        if (r.contains(QStringLiteral("args")))
            expected.insert(QStringLiteral("args"), args);
        QJsonArray seen;
        // Looks first and tests the deadline after that, so signals already recorded are found
        // even with a timeout of 0.
        for (;;) {
            seen = m_recorder.peek();
            const int found = firstMatch(seen, expected, QStringLiteral("name"));
            if (found >= 0) {
                // Takes the match and everything before it: a match at index 2 removes 3 signals.
                // The next wait then goes on behind it. After a timeout nothing is taken.
                m_recorder.takeFirst(found + 1);
                return waitFound(seen, found, QStringLiteral("signal"));
            }
            if (deadline.hasExpired())
                break;
            runEventLoop(5);
        }
        QJsonObject answer =
            fail(QStringLiteral("wait: no signal %1 within %2 ms; %3")
                     .arg(describeEntry(expected, QStringLiteral("name")))
                     .arg(timeout)
                     .arg(waitInstead(seen, QStringLiteral("name"), QStringLiteral("signals"),
                                      QStringLiteral("no signal came"))));
        // All the signals seen go along with the error, so a script's author can tell a wrong
        // argument from a signal that did not come.
        answer.insert(QStringLiteral("arrived"), seen);
        return answer;
    }
    QString name;
    QObject* object = nullptr;
    QMetaProperty p;
    if (!formFields(r, op, QStringLiteral("property"),
                    {QStringLiteral("property"), QStringLiteral("value"), QStringLiteral("timeout")},
                    &error) ||
        !needString(r, QStringLiteral("property"), &name, &error) || !findProperty(name, &object, &p, &error))
        return fail(error);
    if (!p.isReadable())
        return fail(QStringLiteral("property \"%1\" is write-only").arg(name));
    if (!r.contains(QStringLiteral("value")))
        return fail(QStringLiteral("missing field \"value\""));
    const QJsonValue expected = r.value(QStringLiteral("value"));
    // The property is read again only after a signal (its NOTIFY) or at
    // the end: a read may be a service call that the journal shows.
    QPointer<QObject> guard(object);
    QJsonValue value;
    // All bits set, a count that will not be reached, so the first pass always reads the property.
    quint64 seen = ~quint64(0);
    for (;;) {
        // The event loop below may have destroyed the controller; QPointer turns null then, and
        // the property must not be read any more.
        if (!guard)
            return fail(QStringLiteral("wait: the controller was destroyed"));
        // Fixed before the read, so that one more read happens after the deadline. A change that
        // came without a signal is still noticed then.
        const bool last = deadline.hasExpired();
        const quint64 now = m_recorder.recorded();
        if (now != seen || last) {
            seen = now;
            value = propertyValue(guard, p);
            // Types count in this comparison: the number 1 does not equal the text "1". A secret
            // reads "***", so only that text matches it.
            if (value == expected) {
                QJsonObject answer = ok();
                answer.insert(QStringLiteral("value"), value);
                return answer;
            }
        }
        if (last)
            break;
        runEventLoop(5);
    }
    // A password or key reads "***": the value the script gave is not shown.
    QJsonObject answer =
        isSecretProperty(name)
            ? fail(QStringLiteral("wait: property \"%1\" holds a password or key and reads \"***\", not the "
                                  "value given (not shown), after %2 ms")
                       .arg(name)
                       .arg(timeout))
            : fail(QStringLiteral("wait: property \"%1\" is %2, not %3, after %4 ms")
                       .arg(name, compact(value), compact(expected))
                       .arg(timeout));
    answer.insert(QStringLiteral("value"), value);
    return answer;
}

// Checks the state as it is now and does not run the event loop; a script that must wait for
// something uses wait first.
QJsonObject Console::opExpect(const QJsonObject& r)
{
    const QString op = QStringLiteral("expect");
    QString error;
    const int forms = int(r.contains(QStringLiteral("property"))) +
                      int(r.contains(QStringLiteral("signals"))) +
                      int(r.contains(QStringLiteral("service"))) + int(r.contains(QStringLiteral("file")));
    if (forms != 1)
        return fail(QStringLiteral(
            "expect takes one of \"property\", \"signals\", \"service\" (with \"calls\") or \"file\""));
    if (r.contains(QStringLiteral("service"))) {
        if (!formFields(r, op, QStringLiteral("service"),
                        {QStringLiteral("service"), QStringLiteral("calls"), QStringLiteral("all")}, &error))
            return fail(error);
        return simsvc::protocol::expectCalls(r, m_serviceHost);
    }
    if (r.contains(QStringLiteral("signals"))) {
        QJsonArray expected;
        bool all = false, present = false;
        if (!formFields(r, op, QStringLiteral("signals"), {QStringLiteral("signals"), QStringLiteral("all")},
                        &error) ||
            !optBool(r, QStringLiteral("all"), &all, &present, &error) ||
            !expectedEntries(r.value(QStringLiteral("signals")), QStringLiteral("signals"),
                             QStringLiteral("name"), &expected, &error) ||
            !controller(&error))
            return fail(error);
        // Only a look: if the comparison fails, the signals stay recorded for the next request.
        const QJsonArray actual = m_recorder.peek();
        error = compareEntries(expected, actual, all, QStringLiteral("signal"), QStringLiteral("name"));
        // Shows three signals more than were expected, if there are that many: for 2 expected
        // ones, up to the first 5.
        if (!error.isEmpty())
            return expectFailure(error, expected,
                                 simsvc::protocol::firstEntries(actual, expected.size() + 3));
        // The signals that were matched are used up, so the next expect begins with the one after
        // them.
        m_recorder.takeFirst(expected.size());
        return ok();
    }
    // Needed by both forms that are left. Presence is tested because null is a valid expectation,
    // for example for a key that is not stored.
    if (!r.contains(QStringLiteral("value")))
        return fail(QStringLiteral("missing field \"value\""));
    const QJsonValue expected = r.value(QStringLiteral("value"));
    if (r.contains(QStringLiteral("property"))) {
        QString name;
        QObject* object = nullptr;
        QMetaProperty p;
        if (!formFields(r, op, QStringLiteral("property"),
                        {QStringLiteral("property"), QStringLiteral("value")}, &error) ||
            !needString(r, QStringLiteral("property"), &name, &error) ||
            !findProperty(name, &object, &p, &error))
            return fail(error);
        if (!p.isReadable())
            return fail(QStringLiteral("property \"%1\" is write-only").arg(name));
        const QJsonValue value = propertyValue(object, p);
        // Comes before the general message, which would print the expected value. Here neither the
        // text nor the "expected" entry repeats what the script gave.
        if (value != expected && isSecretProperty(name))
            return expectFailure(QStringLiteral("property \"%1\" holds a password or key and reads \"***\", "
                                                "not the value given (not shown)")
                                     .arg(name),
                                 QStringLiteral("***"), value);
        if (value != expected)
            return expectFailure(
                QStringLiteral("property \"%1\" is %2, not %3").arg(name, compact(value), compact(expected)),
                expected, value);
        return ok();
    }
    QString section, key;
    QJsonValue text;
    if (!formFields(r, op, QStringLiteral("file"),
                    {QStringLiteral("file"), QStringLiteral("section"), QStringLiteral("key"),
                     QStringLiteral("value")},
                    &error) ||
        !needString(r, QStringLiteral("section"), &section, &error) ||
        !needString(r, QStringLiteral("key"), &key, &error))
        return fail(error);
    // The file holds text, so a stored 5 must be given as "5"; a number is refused here, since it
    // could not match.
    if (!expected.isString() && !expected.isNull())
        return fail(
            QStringLiteral("field \"value\" must be a string (the stored text) or null (no such key), got %1")
                .arg(jsonKind(expected)));
    if (!readConfigFile(r, QStringLiteral("file"), &text, &error))
        return fail(error);
    // Stays null when the file or the key is missing, so expecting null passes in both cases.
    QJsonValue value(QJsonValue::Null);
    if (text.isString()) {
        const hmiini::Document doc = hmiini::Document::fromBytes(text.toString().toUtf8());
        if (const hmiini::Line* line = doc.find(section.toUtf8(), key.toUtf8()))
            value = QString::fromUtf8(line->value);
    }
    // The message tells a missing file from a different value, although both compare as shown
    // above.
    if (value != expected) {
        const QString where =
            QStringLiteral("%1 [%2] %3")
                .arg(clip(r.value(QStringLiteral("file")).toString()), clip(section), clip(key));
        return expectFailure(
            text.isNull() ? QStringLiteral("%1: the file does not exist").arg(where)
                          : QStringLiteral("%1 is %2, not %3").arg(where, compact(value), compact(expected)),
            expected, value);
    }
    return ok();
}

namespace {

// What the plug-in still waits for and its timers, as the controller's
// children show them (all of them live on this thread).
QJsonObject pendingOf(QObject* controller)
{
    // The plug-in is asked through object and property names alone, so these strings must stay the
    // same on both sides. Without such a child the list of requests is empty.
    QJsonArray requests, timers;
    if (QObject* pending = controller->findChild<QObject*>(QStringLiteral("settingCtrlPending"))) {
        for (const QVariant& r : pending->property("requests").toList())
            requests.append(variantToJson(r));
    }
    // findChildren goes through the whole tree below the controller, so timers of its helper
    // objects are listed too.
    for (QTimer* t : controller->findChildren<QTimer*>()) {
        QJsonObject o{{QStringLiteral("name"), t->objectName()},
                      {QStringLiteral("purpose"), t->property("purpose").toString()},
                      {QStringLiteral("interval"), t->interval()},
                      {QStringLiteral("singleShot"), t->isSingleShot()},
                      {QStringLiteral("active"), t->isActive()}};
        // Left out for a stopped timer, for which remainingTime gives -1.
        if (t->isActive())
            o.insert(QStringLiteral("remaining"), t->remainingTime());
        timers.append(o);
    }
    return QJsonObject{{QStringLiteral("requests"), requests}, {QStringLiteral("timers"), timers}};
}

} // namespace

// Collects the whole state in one answer and takes nothing out of the views: signals and calls are
// only peeked at.
QJsonObject Console::opSnapshot(const QJsonObject&)
{
    QJsonObject files;
    // The keys have three parts joined by line breaks: file, section and key.
    const QMap<QString, QString> stored = storedConfigValues(true);
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        const QStringList parts = it.key().split(QLatin1Char('\n'));
        // QJsonObject hands out copies, so each level is read, changed and put back from the
        // inside out. A key of a.ini, net and mode ends up as stored, a.ini, net, mode.
        QJsonObject file = files.value(parts.value(0)).toObject();
        QJsonObject section = file.value(parts.value(1)).toObject();
        section.insert(parts.value(2), it.value());
        file.insert(parts.value(1), section);
        files.insert(parts.value(0), file);
    }
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("stored"), files);
    QString error;
    // Having no controller is no error here: the stored values and the services can still be
    // shown, and the two fields about the controller become null.
    if (QObject* object = controller(&error)) {
        // Reading the live values runs the getters. The views are counted after this, so calls and
        // signals caused directly by the reads are in the counts.
        answer.insert(QStringLiteral("live"), opDump(QJsonObject()).value(QStringLiteral("properties")));
        answer.insert(QStringLiteral("pending"), pendingOf(object));
    } else {
        answer.insert(QStringLiteral("live"), QJsonValue(QJsonValue::Null));
        answer.insert(QStringLiteral("pending"), QJsonValue(QJsonValue::Null));
    }
    // These are numbers of waiting entries, sent as "views"; the field "pending" above is
    // something else.
    QJsonObject pending{{QStringLiteral("signals"), m_recorder.peek().size()}};
    QJsonObject calls;
    for (simsvc::Service s : {simsvc::Service::Sound, simsvc::Service::Common, simsvc::Service::Net,
                              simsvc::Service::Wifi, simsvc::Service::Process})
        calls.insert(simsvc::serviceName(s), simsvc::peekCalls(s).size());
    pending.insert(QStringLiteral("calls"), calls);
    answer.insert(QStringLiteral("views"), pending);
    // The services' state is merged in at the top level. A key equal to one set above would
    // replace it, so new fields of this answer need names of their own.
    const QJsonObject state = simsvc::protocol::servicesState(true);
    for (auto it = state.begin(); it != state.end(); ++it)
        answer.insert(it.key(), it.value());
    return answer;
}

// Both fields are checked before either takes effect. false does not switch anything off; it
// leaves the setting as it is.
QJsonObject Console::opScript(const QJsonObject& r)
{
    QString error;
    bool strict = false, pace = false, present = false;
    if (!optBool(r, QStringLiteral("strict"), &strict, &present, &error) ||
        !optBool(r, QStringLiteral("pace"), &pace, &present, &error))
        return fail(error);
    if (strict)
        m_strict = true;
    if (pace) {
        // "at" times count from this moment, and another pace: true starts the count again. An
        // "at" in this very request was handled by execute before the clock started.
        m_pace = true;
        m_paceClock.start();
    }
    QJsonObject answer = ok();
    // Reports what is in force now, which may come from the command line or an earlier script
    // request and not from this one.
    answer.insert(QStringLiteral("strict"), m_strict);
    answer.insert(QStringLiteral("pace"), m_pace);
    return answer;
}

QJsonObject Console::opQuit(const QJsonObject&)
{
    // Only a flag is set, so this request still gets its answer.
    m_quit = true;
    return ok();
}

QJsonObject Console::opHelp(const QJsonObject&)
{
    // These texts are separate from the table built in the constructor: a new operation needs an
    // entry in both places to run and to be listed.
    static const char* const kHelp[][2] = {
        {"start", "name?: CreateAppControl; answers ready"},
        {"destroy", "DestroyAppControl()"},
        {"get", "name: a controller property; answers value"},
        {"set", "name, value: writes a controller property"},
        {"call", "name, args?: invokes a controller method; answers value"},
        {"signals", "controller signals since the previous signals"},
        {"model", "name: rows of a list model property"},
        {"dump", "every readable controller property"},
        {"describe", "the controller's properties (with what is behind each), methods and signals"},
        {"log", "host log and Qt messages since the previous log"},
        {"file", "name: a configuration file's text, or null"},
        {"wait", "signal | property | service+call, args?, value, timeout?: waits for it"},
        {"expect", "property+value | signals | service+calls | file+section+key+value: checks it"},
        {"script", "strict?, pace?: a script's header; strict:true ends the session at the first error"},
        {"snapshot",
         "stored values, live values, what the plug-in waits for and its timers, what waits in the views, "
         "the services' and vehicle's state"},
        {"help", "this list"},
        {"quit", "ends the console"},
    };
    QJsonObject ops;
    for (const auto& h : kHelp)
        ops.insert(QLatin1String(h[0]), QLatin1String(h[1]));
    // The services' operations bring their own texts along, from the same list that the
    // constructor turns into table entries.
    for (const auto& h : simsvc::protocol::help())
        ops.insert(h.first, h.second);
    QJsonObject answer = ok();
    answer.insert(QStringLiteral("ops"), ops);
    return answer;
}

} // namespace console
