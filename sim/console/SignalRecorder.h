// Records every signal an object emits, in emission order, with its
// arguments converted to JSON at the moment of emission (on the emitting
// thread, so record pointers are read while they are valid).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QMetaMethod>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace console {

class SignalRecorder : public QObject
{
public:
    explicit SignalRecorder(QObject* parent = nullptr);
    ~SignalRecorder() override;

    // Connects to every signal of `object` declared below QObject; detaches
    // from the previous object. Returns the number of signals connected.
    int attach(QObject* object);
    QObject* attached() const { return m_object.data(); }

    // The signals recorded since the previous take, oldest first, as
    // {"name":..., "args":[...]}; `dropped` counts those lost to the bound.
    QJsonArray take(qint64* dropped);
    // The signals recorded and not yet taken, without taking them.
    QJsonArray peek() const;
    // How many signals were recorded since the recorder was made.
    quint64 recorded() const;
    // Takes the oldest `n` signals.
    void takeFirst(int n);
    // Takes the signals named in `names` (the others stay), oldest first.
    QJsonArray takeNamed(const QStringList& names);

    static constexpr size_t kMaxEntries = 100000;

    // With a sink every recorded signal goes to it instead of the buffer, at
    // once, on the emitting thread, with the recorder's lock held.
    using Sink = std::function<void(const QJsonObject&)>;
    void setSink(Sink sink);
    // A tap sees every recorded signal as well (same thread and lock as a
    // sink); the buffer keeps them too.
    void setTap(Sink tap);

    int qt_metacall(QMetaObject::Call call, int id, void** argv) override;

private:
    void record(int index, void** argv);

    QPointer<QObject> m_object;
    std::vector<QMetaMethod> m_signals;
    std::vector<QMetaObject::Connection> m_connections;
    mutable QMutex m_mutex;
    std::deque<QJsonObject> m_entries;
    qint64 m_dropped = 0;
    quint64 m_recorded = 0;
    Sink m_sink;
    Sink m_tap;
};

} // namespace console
