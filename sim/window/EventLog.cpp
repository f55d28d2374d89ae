#include "window/EventLog.h"

#include <QMetaObject>
#include <QMutexLocker>

namespace simwindow {

EventLog::EventLog(QObject* parent) : QAbstractListModel(parent)
{
    m_filter = new EventFilter(this);
    m_filter->setSourceModel(this);
}

QObject* EventLog::view() const
{
    return m_filter;
}

void EventLog::append(const QString& kind, const QString& source, const QString& name, const QString& args)
{
    {
        QMutexLocker lock(&m_mutex);
        EventEntry e;
        e.seq = m_nextSeq++;
        e.kind = kind;
        e.source = source;
        e.name = name;
        e.args = args;
        m_pending.append(std::move(e));
    }
    if (!m_flushQueued.exchange(true))
        QMetaObject::invokeMethod(this, "flush", Qt::QueuedConnection);
}

void EventLog::flush()
{
    m_flushQueued.store(false);
    QVector<EventEntry> pending;
    {
        QMutexLocker lock(&m_mutex);
        pending.swap(m_pending);
    }
    if (pending.isEmpty())
        return;
    // Oldest rows go first when the bound is reached, in one block.
    const int overflow = m_rows.size() + pending.size() - kMaxRows;
    if (overflow > 0) {
        const int drop = qMin(m_rows.size(), qMax(overflow, kMaxRows / 10));
        if (drop > 0) {
            beginRemoveRows(QModelIndex(), 0, drop - 1);
            m_rows.remove(0, drop);
            endRemoveRows();
        }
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
    case Qt::DisplayRole:
    case LineRole:
        return line(index.row());
    }
    return QVariant();
}

QHash<int, QByteArray> EventLog::roleNames() const
{
    return {{SeqRole, "seq"},   {KindRole, "kind"}, {SourceRole, "source"},
            {NameRole, "name"}, {ArgsRole, "args"}, {LineRole, "line"}};
}

int EventLog::find(const QString& kind, const QString& name, const QString& argsPart, int from)
{
    flush();
    for (int i = qMax(0, from); i < m_rows.size(); ++i) {
        const EventEntry& e = m_rows.at(i);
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
    return QStringLiteral("%1 %2 %3 %4%5")
        .arg(e.seq)
        .arg(e.kind == QLatin1String("signal") ? QStringLiteral("◀") : QStringLiteral("▶"), e.source, e.name,
             e.args);
}

QString EventLog::argsAt(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).args : QString();
}

void EventLog::clear()
{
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
    if (kind == QLatin1String("signal") ? !m_signals : !m_calls)
        return false;
    if (m_text.isEmpty())
        return true;
    return index.data(EventLog::LineRole).toString().contains(m_text, Qt::CaseInsensitive);
}

} // namespace simwindow
