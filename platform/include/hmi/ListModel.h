// List model of the HMI host: rows of texts that QML views show.
//
// Roles: column N is exposed under the role name "colN" (Qt::UserRole + 1 + N);
// "display" (Qt::DisplayRole) is column 0.
#pragma once

#include <QAbstractListModel>
#include <QString>
#include <QStringList>
#include <vector>

enum DATA_TYPE
{
    DATA_TYPE_NONE = 0,
    DATA_TYPE_STRING = 1, // UTF-16 text, zero-terminated
};

class CListItem
{
public:
    CListItem();
    ~CListItem();

    // Appends one column. For DATA_TYPE_STRING, `data` points at UTF-16 code
    // units; `length` is either the character count or the byte count with the
    // terminator: the text ends at the first zero unit within `length` units.
    void pushData(DATA_TYPE type, const void* data, int length);

    int count() const { return static_cast<int>(m_columns.size()); }
    QString data(int column) const;

private:
    QStringList m_columns;
};

class CListModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    explicit CListModel(int columns, QObject* parent = nullptr);
    ~CListModel() override;

    void addItem(CListItem* item);             // appends; the model owns the item
    void insertItem(int row, CListItem* item); // inserts (row is clamped to 0..rowCount())
    void removeAll();

    int columnCount() const { return m_columns; }
    Q_INVOKABLE QString text(int row, int column) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    int m_columns;
    std::vector<CListItem*> m_items;
};
