// The host log and the Qt message stream, captured for the `log` operation:
// every line whatever the output thresholds, the last kMaxLines kept.
#pragma once

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>
#include <deque>

namespace console {

class LogBuffer
{
public:
    static LogBuffer& instance();

    // Installs the host log capture hook and a Qt message handler that
    // writes to standard error and captures as well.
    void install();
    void uninstall();

    void append(QJsonObject line);
    // Lines since the previous take, oldest first; `dropped` counts the ones
    // lost to the bound.
    QJsonArray take(qint64* dropped);
    // The same without taking them.
    QJsonArray peek() const;

    static constexpr size_t kMaxLines = 100000;

    // Failed writes of the host's configuration accessor, as its error lines
    // tell them: mark() before an operation, storeErrorSince() after it gives
    // the first such line logged in between (empty when there was none).
    quint64 mark();
    QString storeErrorSince(quint64 mark);

private:
    LogBuffer() { m_clock.start(); }
    struct StoreError
    {
        quint64 serial;
        QString text;
    };
    static constexpr size_t kMaxStoreErrors = 16;
    mutable QMutex m_mutex;
    QElapsedTimer m_clock; // started before any thread logs, read only after
    std::deque<QJsonObject> m_lines;
    qint64 m_dropped = 0;
    quint64 m_serial = 0; // lines appended so far
    std::deque<StoreError> m_storeErrors;
};

} // namespace console
