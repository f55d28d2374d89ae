// The window's event view: every controller signal and every service call,
// in the one order they happened, as rows of a list model. Rows are added
// from any thread (signals on the emitting thread, calls on the calling
// thread) and reach the model on the GUI thread. Secrets arrive as "***"
// already: the signal recorder masks them, the services journal them so.
#pragma once

#include <QAbstractListModel>
#include <QMutex>
#include <QSortFilterProxyModel>
#include <QString>
#include <QVector>
#include <atomic>

namespace simwindow {

struct EventEntry
{
    qint64 seq = 0;
    QString kind;   // "signal" or "call"
    QString source; // "settingCtrl" for signals, the service's name for calls
    QString name;   // signal or function name
    QString args;   // the arguments as compact JSON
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
    };

    explicit EventLog(QObject* parent = nullptr);

    // Thread-safe; the sequence number is taken here.
    void append(const QString& kind, const QString& source, const QString& name, const QString& args);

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
    Q_INVOKABLE void clear();
    // Takes in the rows waiting for the GUI thread.
    Q_INVOKABLE void flush();

    static constexpr int kMaxRows = 50000;

signals:
    void countChanged();

private:
    QVector<EventEntry> m_rows;

    QMutex m_mutex;
    QVector<EventEntry> m_pending;
    qint64 m_nextSeq = 1;
    std::atomic<bool> m_flushQueued{false};
    EventFilter* m_filter = nullptr;
};

// What the event view shows: a case-insensitive text filter over the whole
// line and the two kinds.
class EventFilter : public QSortFilterProxyModel
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool showSignals READ showSignals WRITE setShowSignals NOTIFY changed)
    Q_PROPERTY(bool showCalls READ showCalls WRITE setShowCalls NOTIFY changed)

public:
    explicit EventFilter(QObject* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    bool showSignals() const { return m_signals; }
    void setShowSignals(bool on);
    bool showCalls() const { return m_calls; }
    void setShowCalls(bool on);

signals:
    void changed();

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

private:
    QString m_text;
    bool m_signals = true;
    bool m_calls = true;
};

} // namespace simwindow
