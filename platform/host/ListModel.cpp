/*
 * Holds rows of text columns and offers them to Qt views as a flat list, one role per column.
 * pushData() fills an item column by column, insertItem() hands the item to the model, and text()
 * and data() read it back. The model owns its items from then on and deletes them in removeAll()
 * or its destructor, so each must come from new and be added once.
 */
#include "hmi/ListModel.h"

#include "hmi/HmiLog.h"

#include <algorithm>

CListItem::CListItem() = default;

CListItem::~CListItem() = default;

// Appends a column even for input it rejects, so the columns pushed later keep their numbers. A
// wrong type is logged; a null or empty text is not.
void CListItem::pushData(DATA_TYPE type, const void* data, int length)
{
    if (type != DATA_TYPE_STRING || !data || length <= 0) {
        if (type != DATA_TYPE_STRING) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, type = %d\n", "CListItem::pushData()",
                                static_cast<int>(type));
        }
        m_columns.append(QString(""));
        return;
    }
    // Callers pass either the character count or the byte count with the
    // terminator; both are covered by stopping at the first zero unit.
    const auto* units = static_cast<const char16_t*>(data);
    int n = 0;
    // For "AB", a character count of 2 ends the loop by length; a byte count of 6 ends it at the
    // zero unit, with n at 2 both times.
    while (n < length && units[n] != 0) {
        ++n;
    }
    m_columns.append(QString::fromUtf16(units, n));
}

QString CListItem::data(int column) const
{
    if (column < 0 || column >= m_columns.size()) {
        return QString("");
    }
    return m_columns.at(column);
}

CListModel::CListModel(int columns, QObject* parent)
    : QAbstractListModel(parent), m_columns(std::max(columns, 0))
{
}

CListModel::~CListModel()
{
    for (CListItem* item : m_items) {
        delete item;
    }
}

void CListModel::addItem(CListItem* item)
{
    insertItem(rowCount(), item);
}

void CListModel::insertItem(int row, CListItem* item)
{
    if (!item) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, item = %p\n", "CListModel::insertItem()",
                            static_cast<void*>(item));
        return;
    }
    // With three rows, -5 becomes 0 and 99 becomes 3, which appends.
    row = std::clamp(row, 0, rowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_items.insert(m_items.begin() + row, item);
    endInsertRows();
    emit countChanged();
}

void CListModel::removeAll()
{
    // An empty list has no valid row range to announce, and its count does not change.
    if (m_items.empty()) {
        return;
    }
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    // The items are deleted after endRemoveRows(), when the model no longer refers to them.
    std::vector<CListItem*> removed;
    removed.swap(m_items);
    endRemoveRows();
    for (CListItem* item : removed) {
        delete item;
    }
    emit countChanged();
}

QString CListModel::text(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns) {
        return QString("");
    }
    return m_items[static_cast<size_t>(row)]->data(column);
}

int CListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(m_items.size());
}

QVariant CListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.parent().isValid() || index.column() != 0 || index.row() < 0 ||
        index.row() >= rowCount()) {
        return QVariant();
    }
    // Qt::UserRole + 1 is column 0 and Qt::UserRole + 3 is column 2; the display role also gives
    // column 0. Other roles leave -1 and yield an invalid QVariant.
    int column = -1;
    if (role == Qt::DisplayRole) {
        column = 0;
    } else if (role > Qt::UserRole && role <= Qt::UserRole + m_columns) {
        column = role - Qt::UserRole - 1;
    }
    if (column < 0 || column >= m_columns) {
        return QVariant();
    }
    return m_items[static_cast<size_t>(index.row())]->data(column);
}

QHash<int, QByteArray> CListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    names.insert(Qt::DisplayRole, QByteArrayLiteral("display"));
    for (int column = 0; column < m_columns; ++column) {
        // Must use the same offset as data(): "col0" belongs to Qt::UserRole + 1.
        names.insert(Qt::UserRole + 1 + column, QByteArray("col") + QByteArray::number(column));
    }
    return names;
}
