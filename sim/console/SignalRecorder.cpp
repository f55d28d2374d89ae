/*
 * Turns the signals of an arbitrary QObject into JSON entries without a compiled slot for each
 * one. attach() connects a signal to a method index that exists only in qt_metacall(), which maps
 * it back to the table entry and calls record(). From there the entry goes to the tap, then either
 * to the sink or to the bounded buffer that the take functions and peek() read. One non-recursive
 * mutex guards the table, buffer, counters and callbacks, so a tap or sink must not call a locking
 * method of the recorder or make the attached object emit.
 */
#include "console/SignalRecorder.h"

#include <QJsonObject>
#include <QMutexLocker>

#include "console/Json.h"
#include "console/Secrets.h"

namespace console {

SignalRecorder::SignalRecorder(QObject* parent) : QObject(parent) {}

SignalRecorder::~SignalRecorder()
{
    // Disconnects while m_signals and m_mutex still exist; QObject's own destructor would do it
    // only after the members qt_metacall() uses are gone.
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
}

int SignalRecorder::attach(QObject* object)
{
    // Signals may be emitted on other threads meanwhile: the table changes
    // under the lock that every recording takes.
    QMutexLocker lock(&m_mutex);
    for (const QMetaObject::Connection& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
    m_signals.clear();
    m_object = object;
    if (!object)
        return 0;
    // The receiving "slot" index is past this object's own methods; the
    // metacall below maps it back to the signal.
    const int memberOffset = QObject::staticMetaObject.methodCount();
    const QMetaObject* meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // Numbered by table size, not by i, so that skipped methods leave no gaps. If QObject had
        // 5 methods and two signals were connected, the next slot would be 7, which qt_metacall()
        // reduces to table index 2.
        const int slot = memberOffset + int(m_signals.size());
        QMetaObject::Connection c = QMetaObject::connect(object, i, this, slot, Qt::DirectConnection);
        if (c) {
            m_signals.push_back(method);
            m_connections.push_back(c);
        }
    }
    return int(m_signals.size());
}

int SignalRecorder::qt_metacall(QMetaObject::Call call, int id, void** argv)
{
    // The base class subtracts its own method count, which leaves an index into m_signals; a
    // negative result means it handled the call itself.
    id = QObject::qt_metacall(call, id, argv);
    if (id < 0)
        return id;
    if (call == QMetaObject::InvokeMetaMethod) {
        QMutexLocker lock(&m_mutex);
        if (id < int(m_signals.size()))
            record(id, argv);
        // A negative return value tells the caller that the call was handled: with 3 signals, id 2
        // gives -1, while id 3 gives 0 and is left over.
        id -= int(m_signals.size());
    }
    return id;
}

// Called with m_mutex held.
void SignalRecorder::record(int index, void** argv)
{
    const QMetaMethod& method = m_signals[size_t(index)];
    const QByteArray name = method.name();
    const QList<QByteArray> names = method.parameterNames();
    QJsonArray args;
    for (int i = 0; i < method.parameterCount(); ++i) {
        // Masked before conversion, so neither tap, sink nor buffer receives the value; the
        // placeholder keeps later arguments at their positions.
        if (isSecretSignalArg(name, i, names.value(i))) {
            args.append(QStringLiteral("***"));
            continue;
        }
        int type = method.parameterType(i);
        if (type == QMetaType::UnknownType)
            type = QMetaType::type(method.parameterTypes().value(i).constData());
        // Without a metatype id the memory behind argv cannot be interpreted, so only the kind or
        // name of the type is noted.
        if (type == QMetaType::UnknownType) {
            const QByteArray typeName = method.parameterTypes().value(i);
            args.append(typeName.endsWith('*') ? QJsonValue(QJsonObject{{QStringLiteral("ptr"), true}})
                                               : QJsonValue(QJsonObject{{QStringLiteral("type"),
                                                                         QString::fromLatin1(typeName)}}));
            continue;
        }
        // argv[0] is the place of the return value, so argument i is at i + 1.
        args.append(metaToJson(type, argv[i + 1], false));
    }
    QJsonObject entry{{QStringLiteral("name"), QString::fromLatin1(name)}, {QStringLiteral("args"), args}};
    // Counted before the entry is routed, so recorded() includes signals given to the sink and
    // those later dropped.
    ++m_recorded;
    if (m_tap)
        m_tap(entry);
    if (m_sink) {
        m_sink(entry);
        return;
    }
    m_entries.push_back(std::move(entry));
    while (m_entries.size() > kMaxEntries) {
        m_entries.pop_front();
        ++m_dropped;
    }
}

void SignalRecorder::setTap(Sink tap)
{
    QMutexLocker lock(&m_mutex);
    m_tap = std::move(tap);
}

void SignalRecorder::setSink(Sink sink)
{
    QMutexLocker lock(&m_mutex);
    m_sink = std::move(sink);
}

QJsonArray SignalRecorder::take(qint64* dropped)
{
    std::deque<QJsonObject> entries;
    {
        QMutexLocker lock(&m_mutex);
        entries.swap(m_entries);
        *dropped = m_dropped;
        m_dropped = 0;
    }
    QJsonArray out;
    for (QJsonObject& e : entries)
        out.append(e);
    return out;
}

QJsonArray SignalRecorder::peek() const
{
    QMutexLocker lock(&m_mutex);
    QJsonArray out;
    for (const QJsonObject& e : m_entries)
        out.append(e);
    return out;
}

quint64 SignalRecorder::recorded() const
{
    QMutexLocker lock(&m_mutex);
    return m_recorded;
}

// Stops early when the buffer runs out, and takes nothing for n of zero or less. m_dropped stays
// as it is for the next take().
void SignalRecorder::takeFirst(int n)
{
    QMutexLocker lock(&m_mutex);
    for (int i = 0; i < n && !m_entries.empty(); ++i)
        m_entries.pop_front();
}

QJsonArray SignalRecorder::takeNamed(const QStringList& names)
{
    QMutexLocker lock(&m_mutex);
    QJsonArray out;
    std::deque<QJsonObject> kept;
    for (QJsonObject& e : m_entries) {
        if (names.contains(e.value(QStringLiteral("name")).toString()))
            out.append(e);
        else
            kept.push_back(std::move(e));
    }
    m_entries.swap(kept);
    return out;
}

} // namespace console
