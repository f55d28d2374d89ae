#include "console/SessionRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMutexLocker>
#include <QSet>

#include "IniDocument.h"
#include "console/ControllerOps.h"
#include "console/Secrets.h"
#include "console/SignalRecorder.h"
#include "hmi/HmiBackUp.h"
#include "simsvc/Protocol.h"
#include "simsvc/SimControl.h"

namespace console {

namespace {

// The operations that act; the others only read and are not written.
const char* const kActing[] = {"start",   "destroy", "set",    "call",    "inject", "answer",
                               "process", "mode",    "settle", "vehicle", "reset",  "get"};

bool isActing(const QJsonObject& request)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    // The vehicle's reads change nothing.
    if (op == QLatin1String("vehicle")) {
        const QString action = request.value(QStringLiteral("action")).toString();
        if (action.startsWith(QLatin1String("get")) || action == QLatin1String("wifiState"))
            return false;
    }
    // Reads of properties run the getters, and a getter may ask a service
    // or emit: the replay makes the same reads, so that what they produce
    // comes there too.
    if (op == QLatin1String("dump") || op == QLatin1String("snapshot"))
        return true;
    if ((op == QLatin1String("expect") || op == QLatin1String("wait")) &&
        request.contains(QStringLiteral("property")))
        return true;
    for (const char* a : kActing) {
        if (op == QLatin1String(a))
            return true;
    }
    return false;
}

// Keys and passwords never go into the file: a stored key is not expected,
// and a key given to an operation is written as "***".
bool secretKey(const QString& key)
{
    const QString k = key.toLower();
    return k.contains(QLatin1String("pw")) || k.contains(QLatin1String("passw")) ||
           k.contains(QLatin1String("key"));
}

constexpr int kLineDiagWifiKey = 10; // the line test's "connect with this key" request

// The common service's event `event` names `id` (by number or by name).
bool isCommonEvent(const QJsonValue& event, int id, const char* name)
{
    if (event.isDouble())
        return event.toDouble() == id;
    const QString e = event.toString();
    const QString full = QLatin1String(name);
    return e == QString::number(id) || e == full || e == full.mid(int(sizeof("APP_COMM_EVT_")) - 1).toLower();
}

// Functions whose answer is a password or a key.
bool secretFunction(const QString& fn)
{
    const QString f = fn.toLower();
    return f.contains(QLatin1String("passw")) || f.contains(QLatin1String("pwd")) ||
           f.contains(QLatin1String("psw")) || f.contains(QLatin1String("key"));
}

// Calls whose arguments may carry a key: written without their arguments.
bool secretCall(const QJsonObject& call)
{
    const QString fn = call.value(QStringLiteral("fn")).toString();
    if (secretFunction(fn) || fn.contains(QLatin1String("connect")) || fn.contains(QLatin1String("add_net")))
        return true;
    // The line test's answer to the key request carries the request's payload.
    return fn == QLatin1String("app_common_line_diag_func") &&
           call.value(QStringLiteral("args")).toArray().at(0).toInt() == kLineDiagWifiKey;
}

// A service's query: what only reads is not waited for from the window,
// whose screens read all the time.
bool queryCall(const QString& fn)
{
    return fn.contains(QLatin1String("_get"));
}

// The wait for a journaled call: its arguments only where no key can be among them.
QJsonObject callWait(const QJsonObject& event)
{
    const QJsonObject c = event.value(QStringLiteral("call")).toObject();
    QJsonObject line{{QStringLiteral("op"), QStringLiteral("wait")},
                     {QStringLiteral("service"), event.value(QStringLiteral("service"))},
                     {QStringLiteral("call"), c.value(QStringLiteral("fn"))}};
    if (!secretCall(c))
        line.insert(QStringLiteral("args"), c.value(QStringLiteral("args")));
    return line;
}

// The text at the start of a hex record, up to its first zero byte.
QString hexText(const QString& hex, int bytes)
{
    const QByteArray raw = QByteArray::fromHex(hex.toLatin1()).left(bytes);
    const int end = raw.indexOf('\0');
    return QString::fromUtf8(end < 0 ? raw : raw.left(end));
}

QJsonObject withoutSecrets(QJsonObject r)
{
    const QString op = r.value(QStringLiteral("op")).toString();
    const QString star = QStringLiteral("***");
    if (op == QLatin1String("answer") && secretFunction(r.value(QStringLiteral("fn")).toString()) &&
        r.contains(QStringLiteral("value")))
        r.insert(QStringLiteral("value"), star);
    if (op == QLatin1String("set") && isSecretProperty(r.value(QStringLiteral("name")).toString()))
        r.insert(QStringLiteral("value"), star);
    if ((op == QLatin1String("expect") || op == QLatin1String("wait")) &&
        r.contains(QStringLiteral("value")) &&
        isSecretProperty(r.value(QStringLiteral("property")).toString()))
        r.insert(QStringLiteral("value"), star);
    if (op == QLatin1String("vehicle")) {
        const QString action = r.value(QStringLiteral("action")).toString();
        QJsonArray args = r.value(QStringLiteral("args")).toArray();
        if (action == QLatin1String("netAccountPassword") && !args.isEmpty())
            args[0] = star;
        if (action == QLatin1String("addNetwork") && args.size() > 4)
            args[4] = star;
        r.insert(QStringLiteral("args"), args);
    }
    if (op == QLatin1String("inject") &&
        r.value(QStringLiteral("service")).toString() == QLatin1String("common")) {
        const QJsonValue event = r.value(QStringLiteral("event"));
        QJsonArray args = r.value(QStringLiteral("args")).toArray();
        // The key, in the named form (written as hex, the rest of the
        // payload is zero).
        if (isCommonEvent(event, 6, "APP_COMM_EVT_LINE_DIAG") && args.size() > 1 &&
            args.at(0).toInt() == kLineDiagWifiKey) {
            QJsonObject reading = args.at(1).toObject().value(QStringLiteral("psw_connect_wifi")).toObject();
            reading.insert(QStringLiteral("wifi_psw"), star);
            args[1] = QJsonObject{{QStringLiteral("psw_connect_wifi"), reading}};
        }
        // The Wi-Fi name and password report: the name stays.
        if (isCommonEvent(event, 64, "APP_COMM_EVT_WIFI_NAME_PW") && !args.isEmpty()) {
            QJsonObject record = args.at(0).toObject();
            if (args.at(0).isString())
                record.insert(QStringLiteral("wifi_name"), hexText(args.at(0).toString(), 64));
            record.insert(QStringLiteral("wifi_pw"), star);
            args[0] = record;
        }
        r.insert(QStringLiteral("args"), args);
    }
    return r;
}

// A method's arguments whose parameter is named like a password or a key
// (reqConnWifi(reqPasswd)) are written as "***".
QJsonObject withoutSecretArgs(QJsonObject r, const QMetaObject* meta)
{
    const QString name = r.value(QStringLiteral("name")).toString();
    QJsonArray args = r.value(QStringLiteral("args")).toArray();
    for (int m = 0; m < meta->methodCount(); ++m) {
        const QMetaMethod method = meta->method(m);
        if (QString::fromLatin1(method.name()) != name || method.parameterCount() != args.size())
            continue;
        const QList<QByteArray> params = method.parameterNames();
        for (int i = 0; i < params.size(); ++i) {
            if (secretFunction(QString::fromLatin1(params.at(i))))
                args[i] = QStringLiteral("***");
        }
    }
    r.insert(QStringLiteral("args"), args);
    return r;
}

} // namespace

SessionRecorder::~SessionRecorder()
{
    close();
}

void SessionRecorder::close()
{
    if (!m_file.isOpen())
        return;
    if (m_source == Source::Console)
        simsvc::setJournalListener({});
    if (m_signals)
        m_signals->setTap({});
    {
        QMutexLocker lock(&m_mutex);
        m_taking = false;
    }
    // What came after the last operation.
    if (m_source == Source::Window)
        before();
    else
        writeEvents();
    m_file.close();
    m_signals = nullptr;
}

bool SessionRecorder::acting(const QJsonObject& request)
{
    return isActing(request);
}

void SessionRecorder::journaled(simsvc::Service service, const simsvc::Call& call)
{
    {
        QMutexLocker lock(&m_mutex);
        if (!m_taking)
            return;
    }
    const QJsonObject c = simsvc::protocol::callJson(call, service);
    QMutexLocker lock(&m_mutex);
    if (m_taking)
        m_events.push_back(QJsonObject{{QStringLiteral("service"), simsvc::serviceName(service)},
                                       {QStringLiteral("call"), c}});
}

QString SessionRecorder::open(const QString& path, SignalRecorder* recorder, Source source)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("cannot write the record file %1: %2").arg(path, m_file.errorString());
    m_clock.start();
    m_source = source;
    m_signals = recorder;
    {
        QMutexLocker lock(&m_mutex);
        m_events.clear();
        m_taking = true;
    }
    recorder->setTap([this](const QJsonObject& entry) {
        QMutexLocker lock(&m_mutex);
        m_events.push_back(QJsonObject{{QStringLiteral("signal"), entry}});
    });
    if (source == Source::Console) {
        simsvc::setJournalListener(
            [this](simsvc::Service service, const simsvc::Call& call) { journaled(service, call); });
    }
    writeLine(
        QJsonObject{{QStringLiteral("op"), QStringLiteral("script")}, {QStringLiteral("strict"), true}});
    // The services' automatic modes (--auto) go with the script.
    for (simsvc::Service s : {simsvc::Service::Sound, simsvc::Service::Common, simsvc::Service::Net,
                              simsvc::Service::Wifi, simsvc::Service::Process}) {
        if (simsvc::autoMode(s))
            writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("mode")},
                                  {QStringLiteral("service"), simsvc::serviceName(s)},
                                  {QStringLiteral("auto"), true}});
    }
    // The window's controller runs already, or starts with the session:
    // the script starts its own.
    if (source == Source::Window)
        writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("start")}, {QStringLiteral("at"), 0}});
    m_stored = storedValues();
    return QString();
}

SessionRecorder::Stored SessionRecorder::storedValues() const
{
    return storedConfigValues(false);
}

QMap<QString, QString> storedConfigValues(bool masked)
{
    QMap<QString, QString> out;
    const QDir dir(CHmiBackUp::configDirectory());
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        QFile f(info.filePath());
        if (info.size() > hmiini::kMaxDocumentBytes || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.readAll();
        const hmiini::Document doc = hmiini::Document::fromBytes(bytes, true);
        // The keys by a plain reading of the lines; their values as the
        // accessor reads them.
        QByteArray section;
        for (QByteArray line : bytes.split('\n')) {
            line = line.trimmed();
            if (line.startsWith('[') && line.endsWith(']')) {
                section = line.mid(1, line.size() - 2);
                continue;
            }
            const int eq = line.indexOf('=');
            if (eq <= 0 || line.startsWith('#') || line.startsWith(';'))
                continue;
            const QByteArray key = line.left(eq).trimmed();
            const hmiini::Line* entry = doc.find(section, key);
            if (!entry || (!masked && secretKey(QString::fromUtf8(key))))
                continue;
            const QString id = info.fileName() + QLatin1Char('\n') + QString::fromUtf8(section) +
                               QLatin1Char('\n') + QString::fromUtf8(key);
            if (!out.contains(id))
                out.insert(id, secretKey(QString::fromUtf8(key)) && !entry->value.isEmpty()
                                   ? QStringLiteral("***")
                                   : QString::fromUtf8(entry->value));
        }
    }
    return out;
}

void SessionRecorder::writeLine(QJsonObject line)
{
    // "op" first, the rest in key order.
    const QByteArray op =
        QJsonDocument(QJsonArray{line.take(QStringLiteral("op"))}).toJson(QJsonDocument::Compact);
    QByteArray bytes = "{\"op\":" + op.mid(1, op.size() - 2);
    if (!line.isEmpty())
        bytes += ',' + QJsonDocument(line).toJson(QJsonDocument::Compact).mid(1);
    else
        bytes += '}';
    m_file.write(bytes + '\n');
    m_file.flush();
}

void SessionRecorder::writeEvents()
{
    std::vector<QJsonObject> events;
    {
        QMutexLocker lock(&m_mutex);
        events.swap(m_events);
    }
    for (const QJsonObject& e : events) {
        if (e.contains(QStringLiteral("signal"))) {
            const QJsonObject s = e.value(QStringLiteral("signal")).toObject();
            writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("wait")},
                                  {QStringLiteral("signal"), s.value(QStringLiteral("name"))},
                                  {QStringLiteral("args"), s.value(QStringLiteral("args"))}});
        } else {
            writeLine(callWait(e));
        }
    }
}

void SessionRecorder::writeWindowEvents()
{
    std::vector<QJsonObject> events;
    {
        QMutexLocker lock(&m_mutex);
        events.swap(m_events);
    }
    QObject* controller = m_signals ? m_signals->attached() : nullptr;
    QStringList changed; // properties, in the order their signals came
    for (const QJsonObject& e : events) {
        if (e.contains(QStringLiteral("signal"))) {
            if (!controller)
                continue;
            const QString signal =
                e.value(QStringLiteral("signal")).toObject().value(QStringLiteral("name")).toString();
            const QMetaObject* meta = controller->metaObject();
            for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
                const QMetaProperty p = meta->property(i);
                const QString name = QString::fromLatin1(p.name());
                if (p.hasNotifySignal() && p.isReadable() &&
                    QString::fromLatin1(p.notifySignal().name()) == signal && !isSecretProperty(name) &&
                    !changed.contains(name))
                    changed << name;
            }
            continue;
        }
        if (queryCall(e.value(QStringLiteral("call")).toObject().value(QStringLiteral("fn")).toString()))
            continue;
        writeLine(callWait(e));
    }
    for (const QString& name : changed) {
        const QMetaObject* meta = controller->metaObject();
        const QMetaProperty p = meta->property(meta->indexOfProperty(name.toLatin1().constData()));
        writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("wait")},
                              {QStringLiteral("property"), name},
                              {QStringLiteral("value"), propertyValue(controller, p)}});
    }
    // What the reads just made is not the next action's doing.
    QMutexLocker lock(&m_mutex);
    m_events.clear();
}

void SessionRecorder::before()
{
    if (!m_file.isOpen() || m_source != Source::Window)
        return;
    writeWindowEvents();
    writeStoredChanges();
}

void SessionRecorder::after(const QJsonObject& request, const QJsonObject& answer)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    if (!m_file.isOpen() || !isActing(request) || !answer.value(QStringLiteral("ok")).toBool())
        return;
    QJsonObject line = withoutSecrets(request);
    if (op == QLatin1String("call") && m_signals && m_signals->attached())
        line = withoutSecretArgs(line, m_signals->attached()->metaObject());
    line.remove(QStringLiteral("id"));
    line.insert(QStringLiteral("at"), double(m_clock.elapsed()));
    if (op == QLatin1String("get")) {
        // A read is written as what it found.
        line.insert(QStringLiteral("op"), QStringLiteral("expect"));
        line.insert(QStringLiteral("property"), line.take(QStringLiteral("name")));
        line.insert(QStringLiteral("value"), answer.value(QStringLiteral("value")));
    }
    writeLine(line);
    if (m_source == Source::Window)
        return;
    if (op == QLatin1String("dump") || op == QLatin1String("snapshot")) {
        // What the getters of every property asked and emitted comes from
        // several threads in no fixed order: the replay makes the same
        // reads and settles, as the console did after them, and its later
        // waits pass over what they left in the views.
        {
            QMutexLocker lock(&m_mutex);
            m_events.clear();
        }
        writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("settle")},
                              {QStringLiteral("at"), double(m_clock.elapsed())}});
    } else {
        writeEvents();
    }
    writeStoredChanges();
}

void SessionRecorder::writeStoredChanges()
{
    const Stored now = storedValues();
    QSet<QString> ids;
    for (auto it = now.begin(); it != now.end(); ++it)
        ids.insert(it.key());
    for (auto it = m_stored.begin(); it != m_stored.end(); ++it)
        ids.insert(it.key());
    QStringList sorted = ids.values();
    sorted.sort();
    for (const QString& id : sorted) {
        const bool had = m_stored.contains(id), has = now.contains(id);
        if (had == has && (!has || m_stored.value(id) == now.value(id)))
            continue;
        const QStringList parts = id.split(QLatin1Char('\n'));
        writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("expect")},
                              {QStringLiteral("file"), parts.value(0)},
                              {QStringLiteral("section"), parts.value(1)},
                              {QStringLiteral("key"), parts.value(2)},
                              {QStringLiteral("value"), has ? QJsonValue(now.value(id)) : QJsonValue()}});
    }
    m_stored = now;
}

} // namespace console
