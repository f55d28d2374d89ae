// --record FILE: the session written as a console script that replays it.
// Every operation that acts (start, set, call, inject, answer, vehicle, ...)
// is written with its time offset ("at", milliseconds), followed by what it
// produced: a "wait" for each controller signal and each service call (in
// the order they came), an "expect" for each stored value that changed, and
// for a "get" an "expect" of the value it read. Reads of the views (signals,
// calls, log, wait, expect, ...) are not written: the script checks instead.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <vector>

namespace console {

class SignalRecorder;

// The values stored in the files of the configuration directory, as the
// configuration accessor reads them, by "file\nsection\nkey". Keys and
// passwords are left out, or with `masked` read "***".
QMap<QString, QString> storedConfigValues(bool masked);

class SessionRecorder
{
public:
    ~SessionRecorder();

    // Opens (truncates) `path` and writes the script's header; taps the
    // signals of `recorder` and the services' journal. Error text on failure.
    QString open(const QString& path, SignalRecorder* recorder);
    bool isOpen() const { return m_file.isOpen(); }

    // After each operation the console ran. What came between two
    // operations is written after the second (a replay waits for it there).
    void after(const QJsonObject& request, const QJsonObject& answer);

private:
    using Stored = QMap<QString, QString>; // "file\nsection\nkey" -> value
    Stored storedValues() const;
    void writeLine(QJsonObject line);
    void writeEvents();

    QFile m_file;
    QElapsedTimer m_clock;
    SignalRecorder* m_signals = nullptr;
    QMutex m_mutex;                    // the tapped entries come from any thread
    std::vector<QJsonObject> m_events; // {"signal":...} or {"service","call"}
    Stored m_stored;
};

} // namespace console
