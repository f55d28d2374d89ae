/*
 * Collects events from any thread and shows them as a bounded list model on the GUI thread. An
 * append stamps its event under a mutex and puts it in a pending list; a queued flush then moves
 * the whole batch into the rows, dropping the oldest when the bound is reached. The rows have no
 * lock, so reading, searching, clearing and exporting belong on the GUI thread. A filter proxy
 * owned by the log decides what the view shows, and the export maps its rows back to the log's.
 */
#include "window/EventLog.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QMutexLocker>
#include <QSaveFile>
#include <QThread>

#include "simsvc/SimControl.h"

namespace simwindow {

EventLog::EventLog(QObject* parent) : QAbstractListModel(parent)
{
    m_clock.start();
    // The constructing thread is taken as the GUI thread, so the log has to be made there.
    m_guiThread = QThread::currentThreadId();
    m_filter = new EventFilter(this);
    m_filter->setSourceModel(this);
}

bool EventLog::isStimulus(const QString& kind)
{
    return kind == QLatin1String("inject") || kind == QLatin1String("answer") ||
           kind == QLatin1String("clear") || kind == QLatin1String("panel");
}

QString EventLog::threadName()
{
    const Qt::HANDLE self = QThread::currentThreadId();
    if (self == m_guiThread)
        return QStringLiteral("gui");
    simsvc::Service service;
    if (simsvc::currentServiceThread(&service))
        return simsvc::serviceName(service);
    // Any other thread (the plug-in's Wi-Fi worker and registration
    // threads): numbered in the order they first show up.
    auto it = m_threadNumbers.find(self);
    // The size is read before the insertion, so the first unknown thread becomes 1 and the next 2.
    if (it == m_threadNumbers.end())
        it = m_threadNumbers.insert(self, m_threadNumbers.size() + 1);
    return QStringLiteral("thread %1").arg(it.value());
}

QObject* EventLog::view() const
{
    return m_filter;
}

void EventLog::append(const QString& kind, const QString& source, const QString& name, const QString& args)
{
    {
        // Number, time and place in the list are taken under one lock, so the pending rows are in
        // sequence order whichever threads append them.
        QMutexLocker lock(&m_mutex);
        EventEntry e;
        e.seq = m_nextSeq++;
        e.ms = m_clock.elapsed();
        e.thread = threadName();
        e.kind = kind;
        e.source = source;
        e.name = name;
        e.args = args;
        m_pending.append(std::move(e));
    }
    // Only the append that turns the flag from false to true posts a flush: a hundred appends
    // before the GUI thread gets to run cost one queued call.
    if (!m_flushQueued.exchange(true))
        QMetaObject::invokeMethod(this, "flush", Qt::QueuedConnection);
}

void EventLog::flush()
{
    // The flag goes down before the rows are taken, so an append after the swap queues a new
    // flush. Lowered after the swap, it could leave such a row waiting until the next append.
    m_flushQueued.store(false);
    QVector<EventEntry> pending;
    {
        // The lock is released before the model signals go out, so a slot may append without a
        // deadlock.
        QMutexLocker lock(&m_mutex);
        pending.swap(m_pending);
    }
    if (pending.isEmpty())
        return;
    // Oldest rows go first when the bound is reached, in one block.
    const int overflow = m_rows.size() + pending.size() - kMaxRows;
    if (overflow > 0) {
        // At least a tenth of the bound goes at once, so a full log is not trimmed at each flush:
        // with 50000 rows and 1 pending the overflow is 1, 5000 rows go and 45001 remain.
        const int drop = qMin(m_rows.size(), qMax(overflow, kMaxRows / 10));
        if (drop > 0) {
            beginRemoveRows(QModelIndex(), 0, drop - 1);
            m_rows.remove(0, drop);
            endRemoveRows();
        }
        // A batch larger than the bound has already emptied the model above, because the overflow
        // then exceeds the row count; its own oldest entries go too.
        if (pending.size() > kMaxRows) {
            pending.remove(0, pending.size() - kMaxRows);
        }
    }
    beginInsertRows(QModelIndex(), m_rows.size(), m_rows.size() + pending.size() - 1);
    m_rows += pending;
    endInsertRows();
    emit countChanged();
}

int EventLog::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows.size();
}

QVariant EventLog::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const EventEntry& e = m_rows.at(index.row());
    switch (role) {
    case SeqRole:
        return e.seq;
    case KindRole:
        return e.kind;
    case SourceRole:
        return e.source;
    case NameRole:
        return e.name;
    case ArgsRole:
        return e.args;
    case MsRole:
        return e.ms;
    case ThreadRole:
        return e.thread;
    case Qt::DisplayRole:
    case LineRole:
        return line(index.row());
    }
    return QVariant();
}

QHash<int, QByteArray> EventLog::roleNames() const
{
    return {{SeqRole, "seq"},   {KindRole, "kind"}, {SourceRole, "source"}, {NameRole, "name"},
            {ArgsRole, "args"}, {LineRole, "line"}, {MsRole, "ms"},         {ThreadRole, "thread"}};
}

int EventLog::find(const QString& kind, const QString& name, const QString& argsPart, int from)
{
    flush();
    for (int i = qMax(0, from); i < m_rows.size(); ++i) {
        const EventEntry& e = m_rows.at(i);
        // An empty kind or argument text matches anything, an empty name only a row without a
        // name. To go on after a hit, pass its row plus 1 as `from`.
        if ((kind.isEmpty() || e.kind == kind) && e.name == name &&
            (argsPart.isEmpty() || e.args.contains(argsPart)))
            return i;
    }
    return -1;
}

QString EventLog::line(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    const EventEntry& e = m_rows.at(row);
    const QString arrow = e.kind == QLatin1String("signal") ? QStringLiteral("◀")
                          : e.kind == QLatin1String("call") ? QStringLiteral("▶")
                                                            : QStringLiteral("●");
    // A stimulus says what it was: "inject common 27 [...]".
    const QString what =
        isStimulus(e.kind) && e.kind != QLatin1String("panel") ? e.kind + QLatin1Char(' ') : QString();
    // The last six texts go in with one call, so a "%1" inside the arguments is left as it is. A
    // call reads "12 340 ms [gui] ▶ common fn [1]"; the stimulus word brings its own space, so %5
    // and %6 stand together.
    return QStringLiteral("%1 %2 ms [%3] %4 %5%6 %7 %8")
        .arg(e.seq)
        .arg(e.ms)
        .arg(e.thread, arrow, what, e.source, e.name, e.args);
}

QString EventLog::jsonLine(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return QString();
    const EventEntry& e = m_rows.at(row);
    QJsonObject o;
    o.insert(QStringLiteral("seq"), e.seq);
    o.insert(QStringLiteral("ms"), e.ms);
    o.insert(QStringLiteral("thread"), e.thread);
    o.insert(QStringLiteral("kind"), e.kind);
    o.insert(QStringLiteral("source"), e.source);
    o.insert(QStringLiteral("name"), e.name);
    const QJsonDocument args = QJsonDocument::fromJson(e.args.toUtf8());
    if (args.isArray())
        o.insert(QStringLiteral("args"), args.array());
    else
        o.insert(QStringLiteral("args"), e.args);
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QString EventLog::exportShown(const QString& path)
{
    flush();
    if (path.trimmed().isEmpty())
        return QStringLiteral("no file named");
    // A directory, a FIFO or a device is not replaced by the exported file.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return QStringLiteral("cannot write %1: it is not a regular file").arg(path);
    // The rows go to a temporary file that replaces `path` at the commit; an export that fails
    // earlier leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    for (int i = 0; i < m_filter->rowCount(); ++i) {
        const int row = m_filter->mapToSource(m_filter->index(i, 0)).row();
        file.write(jsonLine(row).toUtf8());
        file.write("\n");
    }
    // A failed write above makes the commit fail too, so its error is reported here.
    if (!file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return QString();
}

QString EventLog::defaultExportPath() const
{
    return QDir::current().absoluteFilePath(QStringLiteral("events.jsonl"));
}

QString EventLog::argsAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).args : QString();
}

void EventLog::clear()
{
    // Pending rows are taken in first so that they are cleared as well. The sequence numbers and
    // the clock run on.
    flush();
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit countChanged();
}

// ---- Filter -----------------------------------------------------------------------

EventFilter::EventFilter(QObject* parent) : QSortFilterProxyModel(parent) {}

void EventFilter::setText(const QString& text)
{
    if (text == m_text)
        return;
    // Set before invalidateFilter(), which runs filterAcceptsRow() over the rows with the new
    // value.
    m_text = text;
    invalidateFilter();
    emit changed();
}

void EventFilter::setShowSignals(bool on)
{
    if (on == m_signals)
        return;
    m_signals = on;
    invalidateFilter();
    emit changed();
}

void EventFilter::setShowStimuli(bool on)
{
    if (on == m_stimuli)
        return;
    m_stimuli = on;
    invalidateFilter();
    emit changed();
}

void EventFilter::setShowCalls(bool on)
{
    if (on == m_calls)
        return;
    m_calls = on;
    invalidateFilter();
    emit changed();
}

bool EventFilter::filterAcceptsRow(int row, const QModelIndex& parent) const
{
    const QModelIndex index = sourceModel()->index(row, 0, parent);
    const QString kind = index.data(EventLog::KindRole).toString();
    // A kind that is neither signal nor call falls under the stimuli.
    const bool shown = kind == QLatin1String("signal") ? m_signals
                       : kind == QLatin1String("call") ? m_calls
                                                       : m_stimuli;
    if (!shown)
        return false;
    if (m_text.isEmpty())
        return true;
    return index.data(EventLog::LineRole).toString().contains(m_text, Qt::CaseInsensitive);
}

} // namespace simwindow
