// CListModel / CListItem as QML list model.
#include "hmi/HostLog.h"
#include "hmi/ListModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Pushes one column per text, with the length in UTF-16 units. The item is allocated with new
// because the model that takes it deletes it; a caller that does not hand it over has to delete it
// itself.
CListItem* makeItem(const QStringList& columns)
{
    auto* item = new CListItem;
    for (const QString& text : columns) {
        item->pushData(DATA_TYPE_STRING, text.utf16(), text.size());
    }
    return item;
}

} // namespace

class TestListModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { hmilog::setStderrEnabled(false); }

    // Each text is pushed under both length conventions, so a row needs just the text, which is
    // also the expected result.
    void pushDataLengthConventions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QString("Hello");
        QTest::newRow("empty") << QString();
        QTest::newRow("single") << QString("x");
        QTest::newRow("non-ascii") << QString::fromUtf8("Caf\xc3\xa9 \xe5\x8c\x97\xe4\xba\xac");
        // Four UTF-16 units for three characters, so the lengths passed are 4 and 10. The literal
        // is split because the "b" would otherwise be read as part of the hex escape.
        QTest::newRow("surrogate pair") << QString::fromUtf8("a\xf0\x9f\x98\x80"
                                                             "b");
    }

    // For "Hello" the two lengths are 5 and 12. The second exceeds the text, so pushData has to
    // stop at the terminating zero to give the same column.
    void pushDataLengthConventions()
    {
        QFETCH(QString, text);
        CListItem item;
        // Character count, as the Wi-Fi and hotspot lists pass it ...
        item.pushData(DATA_TYPE_STRING, text.data(), text.size());
        // ... and (characters + 1) * 2, as the date lists pass it.
        item.pushData(DATA_TYPE_STRING, text.data(), (text.size() + 1) * 2);
        QCOMPARE(item.count(), 2);
        QCOMPARE(item.data(0), text);
        QCOMPARE(item.data(1), text);
    }

    // Each call adds a column even when its arguments give no text. Dropping one would shift the
    // columns after it to a lower index.
    void pushDataOddArguments()
    {
        const QString text("Hello");
        CListItem item;
        item.pushData(DATA_TYPE_STRING, text.data(), 3);          // shorter length: a prefix
        item.pushData(DATA_TYPE_STRING, nullptr, 5);              // null pointer
        item.pushData(DATA_TYPE_STRING, text.data(), -4);         // negative length
        item.pushData(DATA_TYPE_STRING, text.data(), 0);          // zero length
        item.pushData(DATA_TYPE_NONE, text.data(), text.size());  // other type
        item.pushData(static_cast<DATA_TYPE>(7), text.data(), 5); // unknown type
        const char16_t embedded[] = {u'a', u'b', 0, u'c', 0};
        item.pushData(DATA_TYPE_STRING, embedded, 4); // ends at the first zero unit
        QCOMPARE(item.count(), 7);
        QCOMPARE(item.data(0), QString("Hel"));
        // Columns 1 to 5 come from the null pointer, the lengths -4 and 0, and the two other
        // types. They must be empty strings, not null ones.
        for (int column = 1; column <= 5; ++column) {
            QVERIFY2(item.data(column).isEmpty(), qPrintable(QString::number(column)));
            QVERIFY(!item.data(column).isNull());
        }
        QCOMPARE(item.data(6), QString("ab"));
        // Valid columns are 0 to 6; an index on either side gives an empty text.
        QCOMPARE(item.data(7), QString(""));
        QCOMPARE(item.data(-1), QString(""));
    }

    void rolesAndData()
    {
        CListModel model(3);
        // Follows the model's signals for the whole test and reports a breach of the item model
        // contract as a test failure. Declared after the model, so it is destroyed first.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QHash<int, QByteArray> roles = model.roleNames();
        // Column n has role Qt::UserRole + 1 + n, so three columns end at + 3 and + 4 must stay
        // unknown.
        QCOMPARE(roles.value(Qt::DisplayRole), QByteArray("display"));
        QCOMPARE(roles.value(Qt::UserRole + 1), QByteArray("col0"));
        QCOMPARE(roles.value(Qt::UserRole + 2), QByteArray("col1"));
        QCOMPARE(roles.value(Qt::UserRole + 3), QByteArray("col2"));
        QVERIFY(!roles.contains(Qt::UserRole + 4));

        model.addItem(makeItem({"ssid", "level", "secure"}));
        model.addItem(makeItem({"short"})); // fewer columns than the model
        const QModelIndex first = model.index(0, 0);
        // The display role gives the same text as col0.
        QCOMPARE(model.data(first, Qt::DisplayRole).toString(), QString("ssid"));
        QCOMPARE(model.data(first, Qt::UserRole + 1).toString(), QString("ssid"));
        QCOMPARE(model.data(first, Qt::UserRole + 3).toString(), QString("secure"));
        QVERIFY(!model.data(first, Qt::UserRole + 4).isValid());
        QVERIFY(!model.data(first, Qt::DecorationRole).isValid());

        const QModelIndex second = model.index(1, 0);
        QCOMPARE(model.data(second, Qt::UserRole + 1).toString(), QString("short"));
        // A column the model has but the item lacks gives a valid, empty string; a role beyond the
        // model's columns gives an invalid variant, as checked above.
        const QVariant missing = model.data(second, Qt::UserRole + 2);
        QVERIFY(missing.isValid());
        QCOMPARE(missing.toString(), QString(""));

        // Row and column are both range checked. Column 2 of row 1 exists in the model but not in
        // its one-column item, and reads as empty too.
        QCOMPARE(model.text(0, 1), QString("level"));
        QCOMPARE(model.text(1, 2), QString(""));
        QCOMPARE(model.text(2, 0), QString(""));
        QCOMPARE(model.text(-1, 0), QString(""));
        QCOMPARE(model.text(0, 3), QString(""));
        QCOMPARE(model.text(0, -1), QString(""));
        QVERIFY(!model.data(model.index(5, 0), Qt::DisplayRole).isValid());
        QCOMPARE(model.columnCount(), 3);
    }

    void insertAtRowZeroAndClamping()
    {
        CListModel model(1);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy count(&model, &CListModel::countChanged);

        // The rows grow as b; a b; a b c; 0 a b c. Row 99 is clamped to 2, the row count at that
        // moment, and row -3 to 0.
        model.addItem(makeItem({"b"}));
        model.insertItem(0, makeItem({"a"}));
        model.insertItem(99, makeItem({"c"})); // past the end: appended
        model.insertItem(-3, makeItem({"0"})); // before the start: row 0
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(model.text(0, 0), QString("0"));
        QCOMPARE(model.text(1, 0), QString("a"));
        QCOMPARE(model.text(2, 0), QString("b"));
        QCOMPARE(model.text(3, 0), QString("c"));

        QCOMPARE(inserted.count(), 4);
        // The signal has to carry the clamped row, not the requested one. Arguments 1 and 2 are
        // the first and last row, equal because each call inserts a single row.
        const QList<int> expectedRows{0, 0, 2, 0};
        for (int i = 0; i < inserted.count(); ++i) {
            QCOMPARE(inserted.at(i).at(1).toInt(), expectedRows.at(i));
            QCOMPARE(inserted.at(i).at(2).toInt(), expectedRows.at(i));
        }
        QCOMPARE(count.count(), 4);
        QCOMPARE(model.property("count").toInt(), 4);

        // A null item must neither add a row nor emit rowsInserted, so both numbers stay at 4.
        model.insertItem(0, nullptr); // refused, nothing happens
        model.addItem(nullptr);
        QCOMPARE(model.rowCount(), 4);
        QCOMPARE(inserted.count(), 4);
    }

    // Clearing is announced as one removal of the full row range, not as a model reset and not row
    // by row.
    void removeAllSignals()
    {
        CListModel model(2);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy aboutToRemove(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&model, &CListModel::countChanged);

        model.removeAll(); // empty: no notification at all
        QCOMPARE(aboutToRemove.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(count.count(), 0);

        for (int i = 0; i < 5; ++i) {
            model.addItem(makeItem({QString::number(i), "x"}));
        }
        // Drops the notifications from the five additions, so that the count below belongs to
        // removeAll() alone.
        count.clear();
        model.removeAll();
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.property("count").toInt(), 0);
        // Five rows give one signal for rows 0 to 4.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(1).toInt(), 0);
        QCOMPARE(removed.at(0).at(2).toInt(), 4);
        QCOMPARE(count.count(), 1);

        // The model is usable again after a clear (rows are deleted by the model).
        model.addItem(makeItem({"again", "y"}));
        QCOMPARE(model.text(0, 1), QString("y"));
    }

    // The number of columns is set by the model: an item with one column does not add a role or
    // make its text readable.
    void zeroColumnModel()
    {
        CListModel model(0);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.addItem(makeItem({"a"}));
        QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
        QCOMPARE(model.text(0, 0), QString(""));
        QCOMPARE(model.roleNames().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestListModel)
#include "tst_listmodel.moc"
