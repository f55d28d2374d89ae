// --record FILE: the session written as a console script that replays it.
// Every operation that acts (start, set, call, inject, answer, vehicle, ...)
// is written with its time offset ("at", milliseconds), followed by what it
// produced: a "wait" for each controller signal and each service call (in
// the order they came), an "expect" for each stored value that changed, and
// for a "get" an "expect" of the value it read. Reads of properties ("dump",
// "snapshot", a "wait" or "expect" of a property value) are written as they
// are, since their getters may ask the services. Reads of the views
// (signals, calls, log, the other waits and expects, ...) are not written:
// the script checks instead.
//
// Recorded in the window, the screens read the controller's properties all
// the time, and many reads ask the services or the plug-in's worker. A
// replay does not make those reads, so there an action is followed by what
// does not depend on them: a "wait" for each service call that is not a
// query, a "wait" for the value of each property whose NOTIFY signal came
// (read when the next action starts), and the "expect"s of stored values.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QString>
#include <vector>

#include "simsvc/SimCore.h"

namespace console {

class SignalRecorder;

// The values stored in the files of the configuration directory, as the
// configuration accessor reads them, by "file\nsection\nkey". Keys and
// passwords are left out, or with `masked` read "***".
QMap<QString, QString> storedConfigValues(bool masked);

class SessionRecorder
{
public:
    enum class Source
    {
        Console, // taps the services' journal itself
        Window,  // the window's journal listener hands the calls to journaled()
    };

    ~SessionRecorder();

    // Opens (truncates) `path` and writes the script's header; taps the
    // signals of `recorder` (and, from the console, the services' journal).
    // Error text on failure.
    QString open(const QString& path, SignalRecorder* recorder, Source source = Source::Console);
    bool isOpen() const { return m_file.isOpen(); }
    QString path() const { return m_file.fileName(); }
    // Writes what is still to be written and closes the file.
    void close();

    // True for the operations that are written (those that act).
    static bool acting(const QJsonObject& request);

    // A call the services journaled, from any thread (Source::Window).
    void journaled(simsvc::Service service, const simsvc::Call& call);

    // The window, before each action: what the previous one produced goes
    // before it, so a replay runs the next action once that has come.
    void before();
    // After each operation. From the console, what came between two
    // operations is written after the second (a replay waits for it there);
    // from the window it is written when the next action starts.
    void after(const QJsonObject& request, const QJsonObject& answer);

private:
    using Stored = QMap<QString, QString>; // "file\nsection\nkey" -> value
    Stored storedValues() const;
    void writeLine(QJsonObject line);
    void writeEvents();
    void writeWindowEvents();
    void writeStoredChanges();

    QFile m_file;
    QElapsedTimer m_clock;
    SignalRecorder* m_signals = nullptr;
    QMutex m_mutex;                    // the tapped entries come from any thread
    std::vector<QJsonObject> m_events; // {"signal":...} or {"service","call"}
    bool m_taking = false;             // under m_mutex
    Source m_source = Source::Console;
    Stored m_stored;
};

} // namespace console
