// The host log and the Qt message stream, captured for the `log` operation:
// every line whatever the output thresholds, the last kMaxLines kept.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>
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

    static constexpr size_t kMaxLines = 100000;

private:
    LogBuffer() = default;
    QMutex m_mutex;
    std::deque<QJsonObject> m_lines;
    qint64 m_dropped = 0;
};

} // namespace console
