#include "console/SessionRecorder.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QSet>

#include "IniDocument.h"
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

bool acting(const QString& op)
{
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

constexpr int kLineDiagWifiKey = 9; // the line test's "connect with this key" request

QJsonObject withoutSecrets(QJsonObject r)
{
    const QString op = r.value(QStringLiteral("op")).toString();
    const QString star = QStringLiteral("***");
    if (op == QLatin1String("set") && isSecretProperty(r.value(QStringLiteral("name")).toString()))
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
        QJsonArray args = r.value(QStringLiteral("args")).toArray();
        if (args.size() > 1 && args.at(0).toInt() == kLineDiagWifiKey) {
            args[1] = star;
            r.insert(QStringLiteral("args"), args);
        }
    }
    return r;
}

} // namespace

SessionRecorder::~SessionRecorder()
{
    if (!m_file.isOpen())
        return;
    simsvc::setJournalListener({});
    if (m_signals)
        m_signals->setTap({});
    // What came after the last operation.
    writeEvents();
}

QString SessionRecorder::open(const QString& path, SignalRecorder* recorder)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return QStringLiteral("cannot write the record file %1: %2").arg(path, m_file.errorString());
    m_clock.start();
    m_signals = recorder;
    recorder->setTap([this](const QJsonObject& entry) {
        QMutexLocker lock(&m_mutex);
        m_events.push_back(QJsonObject{{QStringLiteral("signal"), entry}});
    });
    simsvc::setJournalListener([this](simsvc::Service service, const simsvc::Call& call) {
        const QJsonObject c = simsvc::protocol::callJson(call, service);
        QMutexLocker lock(&m_mutex);
        m_events.push_back(QJsonObject{{QStringLiteral("service"), simsvc::serviceName(service)},
                                       {QStringLiteral("call"), c}});
    });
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
            const QJsonObject c = e.value(QStringLiteral("call")).toObject();
            writeLine(QJsonObject{{QStringLiteral("op"), QStringLiteral("wait")},
                                  {QStringLiteral("service"), e.value(QStringLiteral("service"))},
                                  {QStringLiteral("call"), c.value(QStringLiteral("fn"))},
                                  {QStringLiteral("args"), c.value(QStringLiteral("args"))}});
        }
    }
}

void SessionRecorder::after(const QJsonObject& request, const QJsonObject& answer)
{
    const QString op = request.value(QStringLiteral("op")).toString();
    if (!m_file.isOpen() || !acting(op) || !answer.value(QStringLiteral("ok")).toBool())
        return;
    QJsonObject line = withoutSecrets(request);
    line.remove(QStringLiteral("id"));
    line.insert(QStringLiteral("at"), double(m_clock.elapsed()));
    if (op == QLatin1String("get")) {
        // A read is written as what it found.
        line.insert(QStringLiteral("op"), QStringLiteral("expect"));
        line.insert(QStringLiteral("property"), line.take(QStringLiteral("name")));
        line.insert(QStringLiteral("value"), answer.value(QStringLiteral("value")));
    }
    writeLine(line);
    writeEvents();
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
