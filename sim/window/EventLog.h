// The window's event view: every controller signal, every service call and
// every injection, answer and panel action (the stimulus), in the one order
// they happened, as rows of a list model, each with its time (ms since the
// log was made, that is since the session started) and the thread it
// happened on. Rows are added from any thread (signals on the emitting
// thread, calls on the calling thread) and reach the model on the GUI
// thread. Secrets arrive as "***" already: the signal recorder masks them,
// the services journal and report them so, the panel writes them so.
#pragma once

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVector>
#include <atomic>

namespace simwindow {

struct EventEntry
{
    qint64 seq = 0;
    qint64 ms = 0;  // since the log was made
    QString thread; // "gui", a service's name for its thread, "thread N" for others
    // "signal", "call", "inject", "answer", "clear" (an answer taken back)
    // or "panel" (an action of the vehicle panel)
    QString kind;
    QString source; // "settingCtrl", the service's name, or "panel"
    QString name;   // signal, function, event or action
    QString args;   // the arguments as a compact JSON array
};

class EventFilter;

class EventLog : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QObject* view READ view CONSTANT)

public:
    enum Role
    {
        SeqRole = Qt::UserRole + 1,
        KindRole,
        SourceRole,
        NameRole,
        ArgsRole,
        LineRole,
        MsRole,
        ThreadRole,
    };

    explicit EventLog(QObject* parent = nullptr);

    // Thread-safe; the sequence number, the time and the thread are taken here.
    void append(const QString& kind, const QString& source, const QString& name, const QString& args);
    static bool isStimulus(const QString& kind);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_rows.size(); }
    QObject* view() const;

    // For screens and tests: the first row at or after `from` whose kind is
    // `kind` (empty: any), whose name is `name` and whose arguments contain
    // `argsPart` (empty: any); -1 when there is none yet. Pending rows are
    // taken in first.
    Q_INVOKABLE int find(const QString& kind, const QString& name, const QString& argsPart = QString(),
                         int from = 0);
    Q_INVOKABLE QString line(int row) const;
    Q_INVOKABLE QString argsAt(int row) const;
    // One row as a JSON object on one line: seq, ms, thread, kind, source,
    // name, args (the arguments as JSON).
    Q_INVOKABLE QString jsonLine(int row) const;
    // Writes the rows the view shows (its filter applied), one JSON line
    // each, to `path`. Returns an error text, empty on success.
    Q_INVOKABLE QString exportShown(const QString& path);
    // Where the view offers to export to: events.jsonl in the working directory.
    Q_INVOKABLE QString defaultExportPath() const;
    Q_INVOKABLE void clear();
    // Takes in the rows waiting for the GUI thread.
    Q_INVOKABLE void flush();

    static constexpr int kMaxRows = 50000;

signals:
    void countChanged();

private:
    QString threadName(); // with m_mutex held

    QVector<EventEntry> m_rows;

    QMutex m_mutex;
    QVector<EventEntry> m_pending;
    qint64 m_nextSeq = 1;
    QElapsedTimer m_clock;
    Qt::HANDLE m_guiThread = nullptr;
    QHash<Qt::HANDLE, int> m_threadNumbers;
    std::atomic<bool> m_flushQueued{false};
    EventFilter* m_filter = nullptr;
};

// What the event view shows: a case-insensitive text filter over the whole
// line, and the three kinds of rows: signals, calls, stimulus.
class EventFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool showSignals READ showSignals WRITE setShowSignals NOTIFY changed)
    Q_PROPERTY(bool showCalls READ showCalls WRITE setShowCalls NOTIFY changed)
    Q_PROPERTY(bool showStimuli READ showStimuli WRITE setShowStimuli NOTIFY changed)

public:
    explicit EventFilter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool showSignals() const { return m_signals; }
    void setShowSignals(bool on);
    bool showCalls() const { return m_calls; }
    void setShowCalls(bool on);
    bool showStimuli() const { return m_stimuli; }
    void setShowStimuli(bool on);

signals:
    void changed();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString m_text;
    bool m_signals = true;
    bool m_calls = true;
    bool m_stimuli = true;
};

} // namespace simwindow
