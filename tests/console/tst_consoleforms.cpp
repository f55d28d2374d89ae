// The console's conversions between JSON and the Qt and service value forms.
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaType>
#include <QRect>
#include <QTest>
#include <cstring>
#include <thread>

#include "Records.h"
#include "Tables.h"
#include "console/InputQueue.h"
#include "console/Json.h"
#include "console/Secrets.h"
#include "console/SimForms.h"

// Two chars fill the last two bytes, so with a 4-byte int and a 2-byte short the struct is 8 bytes
// without padding. The hex texts expected below (16 digits) depend on this layout and on
// little-endian byte order.
struct tst_rec_t
{
    int a;
    short b;
    char c[2];
};
// The declarations stand at global scope because the macro specialises a Qt template there. The
// pointer is a meta type of its own, apart from the record, and the tests use both ids.
Q_DECLARE_METATYPE(tst_rec_t)
Q_DECLARE_METATYPE(tst_rec_t*)

using namespace console;

namespace {

// A value with the type of each part: "[int:1,QString:t]", "{a=invalid}".
QString shapeOf(const QVariant& v)
{
    // Holds the texts of the children; the list and the map branch each fill it and join it with
    // commas.
    QStringList parts;
    // Containers are taken apart before the plain case, since toString() of a list or map is empty
    // and would hide the types of the parts.
    if (v.userType() == QMetaType::QVariantList) {
        for (const QVariant& e : v.toList())
            parts << shapeOf(e);
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    if (v.userType() == QMetaType::QVariantMap) {
        // A QVariantMap iterates in key order, so the text is the same on each run and can be
        // compared literally.
        const QVariantMap map = v.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + QLatin1Char('=') + shapeOf(it.value());
        return QLatin1Char('{') + parts.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    // An invalid QVariant has no type name, so it needs a word of its own. A null pointer value is
    // valid and falls through to the last line, giving "std::nullptr_t:" with nothing after the
    // colon.
    if (!v.isValid())
        return QStringLiteral("invalid");
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + v.toString();
}

} // namespace

// Qt Test runs each private slot as a test. A slot with a _data twin runs once per row of that
// twin; QFETCH finds a column by its name, so name and type must agree with addColumn. The
// conversions are mostly checked in both directions: JSON to a value, then back to JSON or bytes.
// Others feed their result to the service code that takes it, so the two sides cannot drift apart
// unnoticed.
class TestConsoleForms : public QObject
{
    Q_OBJECT

private slots:
    // The reader's queue: full by lines or by bytes, the next push waits
    // until the GUI thread took one; close() lets a waiting push go.
    void inputQueueWaitsWhileFull_data()
    {
        QTest::addColumn<int>("lineBytes");
        QTest::addColumn<int>("held"); // items the queue takes before a push waits
        // Ten bytes a line keeps the total far from the byte bound, so the item count is what
        // fills the queue.
        QTest::newRow("short lines") << 10 << int(InputQueue::kMaxItems);
        // Shifting by 20 divides by 1 MiB: the number of such lines that fit into the byte bound.
        QTest::newRow("1 MiB lines") << (1 << 20) << int(InputQueue::kMaxBytes >> 20);
        // A line that exceeds the bound by itself must still enter an empty queue, or its push
        // would wait forever. Hence one item is held, and the next push waits.
        QTest::newRow("one line over the byte bound") << int(InputQueue::kMaxBytes) + 1 << 1;
    }
    void inputQueueWaitsWhileFull()
    {
        QFETCH(int, lineBytes);
        QFETCH(int, held);
        InputQueue queue;
        // Three more than fit: the first waits and comes in after the pop, the second waits until
        // close(), the third is pushed when the queue is already closed.
        const int pushes = held + 3;
        // The pushes need a thread of their own because a full queue blocks the caller. The lambda
        // holds references to locals of this function, so the thread has to be joined before they
        // go.
        std::thread reader([&] {
            // The first letter tells the items apart: 'a' for the first, 'b' for the second,
            // starting over after 26.
            for (int i = 0; i < pushes; ++i)
                queue.push(InputItem{InputItem::Line, QByteArray(lineBytes, char('a' + i % 26))});
        });
        // The count of items is stable once the reader is blocked; comparing it before that would
        // race with the pushes.
        QTRY_COMPARE_WITH_TIMEOUT(queue.waiting(), 1, 30000);
        QCOMPARE(int(queue.items()), held);
        // The byte bound may be exceeded just by a single oversized line, which is the case with
        // one item held.
        QVERIFY(queue.bytes() <= InputQueue::kMaxBytes || held == 1);
        // One taken, one more comes in; the order is kept.
        InputItem item;
        QVERIFY(queue.pop(&item));
        QCOMPARE(item.text.at(0), 'a');
        // The item count is awaited first: right after the pop, waiting() may still show the push
        // that is about to come in. A full queue and a waiting push together mean that the next
        // one is blocked.
        QTRY_COMPARE_WITH_TIMEOUT(int(queue.items()), held, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(queue.waiting(), 1, 30000);
        // Closed: the waiting push and the ones after it drop their lines.
        queue.close();
        reader.join();
        // The dropped lines did not get in, and what was queued before the close can still be
        // popped, in order.
        QCOMPARE(int(queue.items()), held);
        QVERIFY(queue.pop(&item));
        QCOMPARE(item.text.at(0), 'b');
    }

    // Qt Test calls this slot by its name, once before the first test, wherever it stands in the
    // class. It registers both types under their names at run time.
    void initTestCase()
    {
        qRegisterMetaType<tst_rec_t>("tst_rec_t");
        qRegisterMetaType<tst_rec_t*>("tst_rec_t*");
    }

    void hex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << "" << true << QByteArray();
        // The length is given because the data starts with a zero byte; without it the constructor
        // would stop there and yield an empty array.
        QTest::newRow("bytes") << "00ff7f80" << true << QByteArray("\x00\xff\x7f\x80", 4);
        QTest::newRow("upper case") << "ABcd" << true << QByteArray("\xab\xcd");
        QTest::newRow("spaces") << "01 02 03" << true << QByteArray("\x01\x02\x03");
        // Three digits leave half a byte over, so the text is refused as a whole and not cut to
        // one byte.
        QTest::newRow("odd") << "abc" << false << QByteArray();
        QTest::newRow("not hex") << "0g" << false << QByteArray();
        QTest::newRow("text") << "hello" << false << QByteArray();
    }
    void hex()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QByteArray, bytes);
        // Filled beforehand so that the failing rows can show that fromHex() leaves its output
        // alone when it refuses a text.
        QByteArray out("untouched");
        QCOMPARE(fromHex(text, &out), valid);
        if (valid) {
            QCOMPARE(out, bytes);
            // toHex() writes lower case without spaces, so the input is brought to that form
            // first: "ABcd" becomes "abcd", "01 02 03" becomes "010203".
            QCOMPARE(toHex(out), text.toLower().remove(QLatin1Char(' ')));
        } else {
            QCOMPARE(out, QByteArray("untouched"));
        }
    }

    void integers_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("zero") << QJsonValue(0) << true << qint64(0);
        QTest::newRow("negative") << QJsonValue(-7) << true << qint64(-7);
        // Up to 2^53 a double holds each integer exactly; this row fixes the bound itself as still
        // accepted.
        QTest::newRow("2^53") << QJsonValue(9007199254740992.0) << true << qint64(9007199254740992LL);
        // 2^54 has an exact double too, yet it is refused: the range decides, not whether this one
        // number happens to be exact.
        QTest::newRow("beyond 2^53") << QJsonValue(18014398509481984.0) << false << qint64(0);
        QTest::newRow("huge") << QJsonValue(1e300) << false << qint64(0);
        QTest::newRow("fraction") << QJsonValue(1.5) << false << qint64(0);
        // No coercion: a text, a bool or null is not an integer, even where an obvious number
        // could be read from it.
        QTest::newRow("string") << QJsonValue(QStringLiteral("1")) << false << qint64(0);
        QTest::newRow("bool") << QJsonValue(true) << false << qint64(0);
        QTest::newRow("null") << QJsonValue() << false << qint64(0);
    }
    void integers()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, valid);
        QFETCH(qint64, expected);
        // In the rows that are refused, the output is not compared, so their expected 0 is just a
        // filler.
        qint64 out = 0;
        QCOMPARE(jsonToInteger(value, &out), valid);
        if (valid)
            QCOMPARE(out, expected);
    }

    void toMeta_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QJsonValue>("back"); // the value converted back to JSON
        QTest::newRow("int") << QJsonValue(5) << int(QMetaType::Int) << true << QJsonValue(5);
        QTest::newRow("int max") << QJsonValue(2147483647) << int(QMetaType::Int) << true
                                 << QJsonValue(2147483647);
        // 2147483648 is 2^31, one more than a 32-bit int holds. It must be refused rather than
        // wrap to a negative number.
        QTest::newRow("int overflow")
            << QJsonValue(2147483648.0) << int(QMetaType::Int) << false << QJsonValue();
        QTest::newRow("int from string")
            << QJsonValue(QStringLiteral("5")) << int(QMetaType::Int) << false << QJsonValue();
        QTest::newRow("uint negative") << QJsonValue(-1) << int(QMetaType::UInt) << false << QJsonValue();
        // long and ulong have 32 bits on a 32-bit target: a wider value is refused there, not cut.
        const bool wideLong = sizeof(long) == 8;
        QTest::newRow("long min of 32 bits")
            << QJsonValue(-2147483648.0) << int(QMetaType::Long) << true << QJsonValue(-2147483648.0);
        // The value is -2^40. Where long is narrow the row expects a refusal, and the "back"
        // column is then not looked at.
        QTest::newRow("long beyond 32 bits") << QJsonValue(-1099511627776.0) << int(QMetaType::Long)
                                             << wideLong << QJsonValue(-1099511627776.0);
        // 2^32, the first value that a 32-bit unsigned long cannot hold; cut to 32 bits it would
        // be 0.
        QTest::newRow("ulong beyond 32 bits")
            << QJsonValue(4294967296.0) << int(QMetaType::ULong) << wideLong << QJsonValue(4294967296.0);
        QTest::newRow("ulong negative") << QJsonValue(-1) << int(QMetaType::ULong) << false << QJsonValue();
        QTest::newRow("uchar") << QJsonValue(255) << int(QMetaType::UChar) << true << QJsonValue(255);
        QTest::newRow("uchar overflow") << QJsonValue(256) << int(QMetaType::UChar) << false << QJsonValue();
        QTest::newRow("bool") << QJsonValue(true) << int(QMetaType::Bool) << true << QJsonValue(true);
        // Booleans are as strict as integers: 1 does not stand for true.
        QTest::newRow("bool from int") << QJsonValue(1) << int(QMetaType::Bool) << false << QJsonValue();
        QTest::newRow("double") << QJsonValue(0.1) << int(QMetaType::Double) << true << QJsonValue(0.1);
        QTest::newRow("double from int") << QJsonValue(3) << int(QMetaType::Double) << true << QJsonValue(3);
        // A float ends near 3.4e38, so 1e300 would turn into infinity, which JSON cannot express.
        QTest::newRow("float too big") << QJsonValue(1e300) << int(QMetaType::Float) << false << QJsonValue();
        QTest::newRow("string") << QJsonValue(QStringLiteral("ä")) << int(QMetaType::QString) << true
                                << QJsonValue(QStringLiteral("ä"));
        // Null is refused for a text and does not become an empty string.
        QTest::newRow("string from null") << QJsonValue() << int(QMetaType::QString) << false << QJsonValue();
        QTest::newRow("bytes") << QJsonValue(QStringLiteral("0aff")) << int(QMetaType::QByteArray) << true
                               << QJsonValue(QStringLiteral("0aff"));
        QTest::newRow("bytes not hex")
            << QJsonValue(QStringLiteral("xyz")) << int(QMetaType::QByteArray) << false << QJsonValue();
        // Mixed on purpose, with a null inside: a QVariant target takes any of these kinds, while
        // the string list below refuses an element that is not a text.
        const QJsonArray list{1, QStringLiteral("a"), QJsonValue()};
        QTest::newRow("variant") << QJsonValue(list) << int(QMetaType::QVariant) << true << QJsonValue(list);
        QTest::newRow("string list") << QJsonValue(QJsonArray{QStringLiteral("a")})
                                     << int(QMetaType::QStringList) << true
                                     << QJsonValue(QJsonArray{QStringLiteral("a")});
        QTest::newRow("string list mixed")
            << QJsonValue(QJsonArray{1}) << int(QMetaType::QStringList) << false << QJsonValue();
        // The id of a type declared by the program is assigned at run time, so it is asked for
        // here and is no enum constant.
        const int rec = qMetaTypeId<tst_rec_t>();
        // Seven bytes for an 8-byte record: 01000000 is a = 1, 0200 is b = 2, 41 is c[0]. The
        // missing last byte is filled with zero, which is why the text coming back ends in an
        // extra 00.
        QTest::newRow("record") << QJsonValue(QStringLiteral("01000000020041")) << rec << true
                                << QJsonValue(QStringLiteral("0100000002004100"));
        // Nine bytes for an 8-byte record: a short text is padded, a long one is refused and not
        // cut.
        QTest::newRow("record too long")
            << QJsonValue(QStringLiteral("000000000000000000")) << rec << false << QJsonValue();
        // A pointer can be turned into JSON (see pointers()), but none can be made from it.
        QTest::newRow("record pointer")
            << QJsonValue(QStringLiteral("00")) << qMetaTypeId<tst_rec_t*>() << false << QJsonValue();
        QTest::newRow("unknown type")
            << QJsonValue(1) << int(QMetaType::UnknownType) << false << QJsonValue();
    }
    void toMeta()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, type);
        QFETCH(bool, valid);
        QFETCH(QJsonValue, back);
        MetaValue out;
        QString error;
        QCOMPARE(jsonToMeta(value, type, &out, &error), valid);
        if (!valid) {
            // A refusal has to come with a text that says why; a success has to leave the text
            // empty.
            QVERIFY(!error.isEmpty());
            return;
        }
        QVERIFY(error.isEmpty());
        // For the QVariant target the value is taken out as a variant and converted by its own
        // content; the other types go back through their type id and a pointer to the raw data.
        const QJsonValue json =
            type == QMetaType::QVariant ? variantToJson(out.variant()) : metaToJson(type, out.data());
        QCOMPARE(json, back);
    }

    void pointers()
    {
        tst_rec_t rec;
        // Clears all bytes of the record, so the fields not set below have a known value in the
        // expected hex.
        std::memset(&rec, 0, sizeof rec);
        // Stored little-endian, the bytes are 01 02 03 04, so the hex text shows their order in
        // memory.
        rec.a = 0x04030201;
        tst_rec_t* p = &rec;
        // metaToJson() takes the address of the value, and here the value is itself a pointer,
        // hence &p. The record behind the pointer is what gets written as hex.
        QCOMPARE(metaToJson(qMetaTypeId<tst_rec_t*>(), &p), QJsonValue(QStringLiteral("0102030400000000")));
        p = nullptr;
        // A null pointer is not followed; it becomes JSON null.
        QCOMPARE(metaToJson(qMetaTypeId<tst_rec_t*>(), &p), QJsonValue(QJsonValue::Null));
        QObject* object = this;
        // With false as the third argument an object pointer yields just a mark that it is set,
        // without its address.
        QCOMPARE(metaToJson(QMetaType::QObjectStar, &object, false), QJsonValue(QJsonObject{{"ptr", true}}));
        // JSON has no infinity, so such a double becomes null.
        const double inf = qInf();
        QCOMPARE(metaToJson(QMetaType::Double, &inf), QJsonValue(QJsonValue::Null));
    }

    void journalValues()
    {
        QVariantMap net{{"text", QStringLiteral("ok")}, {"data_len", 2}};
        // One value of each kind a journal entry may mix: bytes become hex, a text stays as it is,
        // and both the null pointer and the null QString end up as JSON null.
        const QVariantList args{
            QByteArray("\x01\x02"), QStringLiteral("t"), QVariant::fromValue(nullptr), net, QString(), 3.5};
        QJsonArray json;
        for (const QVariant& v : args)
            json.append(variantToJson(v));
        const QJsonArray expected{
            QStringLiteral("0102"), QStringLiteral("t"),
            QJsonValue(),           QJsonObject{{"text", QStringLiteral("ok")}, {"data_len", 2}},
            QJsonValue(),           3.5};
        QCOMPARE(json, expected);
    }

    // The journal's forms and the console's share the walk over lists and
    // maps and the null texts; what else a value is, each converts its own
    // way: a record is hex for the console and null in a journal, a Qt value
    // with no text form names its type for the console.
    void journalAndConsoleForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QJsonValue>("journal");
        QTest::addColumn<QJsonValue>("console");
        tst_rec_t rec;
        // The hex below covers all 8 bytes, so those not assigned must be zero and not whatever
        // was on the stack.
        std::memset(&rec, 0, sizeof rec);
        rec.a = 0x04030201;
        const QVariant record = QVariant::fromValue(rec);
        const QJsonValue hex(QStringLiteral("0102030400000000"));
        const QJsonValue null(QJsonValue::Null);
        // Shared by both columns of the "list" row: null text, int, bytes as hex, double, and
        // infinity as null.
        const QJsonArray nested{null, 1, QStringLiteral("01"), 2.5, null};
        QTest::newRow("null pointer") << QVariant::fromValue(nullptr) << null << null;
        QTest::newRow("invalid") << QVariant() << null << null;
        QTest::newRow("null text") << QVariant(QString()) << null << null;
        // Empty but not null: the text must stay "" and not fall together with the null text of
        // the row above.
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << QJsonValue(QString(""))
                                    << QJsonValue(QString(""));
        QTest::newRow("list") << QVariant(QVariantList{QString(), 1, QByteArray("\x01"), 2.5, qInf()})
                              << QJsonValue(nested) << QJsonValue(nested);
        QTest::newRow("text list with a null") << QVariant(QStringList{QStringLiteral("a"), QString()})
                                               << QJsonValue(QJsonArray{QStringLiteral("a"), null})
                                               << QJsonValue(QJsonArray{QStringLiteral("a"), null});
        QTest::newRow("map of maps") << QVariant(QVariantMap{{"m", QVariantMap{{"t", QString()}, {"u", 7u}}}})
                                     << QJsonValue(QJsonObject{{"m", QJsonObject{{"t", null}, {"u", 7}}}})
                                     << QJsonValue(QJsonObject{{"m", QJsonObject{{"t", null}, {"u", 7}}}});
        QTest::newRow("hash") << QVariant(QVariantHash{{"b", true}}) << QJsonValue(QJsonObject{{"b", true}})
                              << QJsonValue(QJsonObject{{"b", true}});
        QTest::newRow("record") << record << null << hex;
        // The difference between the two forms has to hold inside containers as well, where the
        // shared walk hands each leaf to its own converter.
        QTest::newRow("record in a map")
            << QVariant(QVariantMap{{"r", record}}) << QJsonValue(QJsonObject{{"r", null}})
            << QJsonValue(QJsonObject{{"r", hex}});
        QTest::newRow("no text form") << QVariant(QRect(1, 2, 3, 4)) << null
                                      << QJsonValue(QJsonObject{{"type", QStringLiteral("QRect")}});
    }
    void journalAndConsoleForms()
    {
        QFETCH(QVariant, value);
        QFETCH(QJsonValue, journal);
        QFETCH(QJsonValue, console);
        // The same value goes through both converters, so a change to the common walk that breaks
        // one side shows up in this test.
        QCOMPARE(simsvc::protocol::valueToJson(value), journal);
        QCOMPARE(variantToJson(value), console);
    }

    // And back: JSON as plain values, the same for both but for null, which
    // a journal's value holds as a null pointer and the console's as an
    // invalid QVariant.
    void journalAndConsoleValues_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::addColumn<QString>("journal");
        QTest::addColumn<QString>("console");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "std::nullptr_t:"
                              << "invalid";
        // The smallest fitting type is chosen: 1 is an int, 1099511627776 (2^40) needs a
        // qlonglong, 1.5 stays a double. Minus zero counts as a whole number and becomes int 0,
        // losing its sign.
        QTest::newRow("numbers") << QJsonValue(QJsonArray{1, 1099511627776.0, 1.5, -0.0})
                                 << "[int:1,qlonglong:1099511627776,double:1.5,int:0]"
                                 << "[int:1,qlonglong:1099511627776,double:1.5,int:0]";
        QTest::newRow("array with a null")
            << QJsonValue(QJsonArray{true, QStringLiteral("t"), QJsonValue::Null})
            << "[bool:true,QString:t,std::nullptr_t:]"
            << "[bool:true,QString:t,invalid]";
        // The null is replaced at every depth here: as a value of the object and as an element of
        // the array inside it.
        QTest::newRow("object with nulls")
            << QJsonValue(QJsonObject{{"a", QJsonValue::Null}, {"b", QJsonArray{QJsonValue::Null}}})
            << "{a=std::nullptr_t:,b=[std::nullptr_t:]}"
            << "{a=invalid,b=[invalid]}";
    }
    void journalAndConsoleValues()
    {
        QFETCH(QJsonValue, json);
        QFETCH(QString, journal);
        QFETCH(QString, console);
        // The values are compared by shape because it shows the types too; an int 1 and a
        // qlonglong 1 would otherwise be hard to tell apart.
        QCOMPARE(shapeOf(simsvc::protocol::plainValue(json)), journal);
        MetaValue out;
        QString error;
        QVERIFY(jsonToMeta(json, QMetaType::QVariant, &out, &error));
        QCOMPARE(shapeOf(out.variant()), console);
    }

    // What a wait answers, for calls and signals alike: the first match and
    // the entries before it, or what came instead (ten at the most).
    void waitAnswers()
    {
        using simsvc::protocol::firstMatch;
        using simsvc::protocol::waitFound;
        using simsvc::protocol::waitInstead;
        // Twelve entries with the names f0 to f10 and then f0 again, each carrying its index as
        // argument. Entry 11 thus repeats the name of entry 0 with other arguments.
        QJsonArray seen;
        for (int i = 0; i < 12; ++i)
            seen.append(QJsonObject{{"fn", QStringLiteral("f%1").arg(i % 11)}, {"args", QJsonArray{i}}});
        // Without "args" in the wanted object the name alone decides, and the earliest entry wins.
        QCOMPARE(firstMatch(seen, QJsonObject{{"fn", "f3"}}, "fn"), 3);
        // Given arguments must match as well: entry 0 has the name but [0], so the search goes on
        // to entry 11.
        QCOMPARE(firstMatch(seen, QJsonObject{{"fn", "f0"}, {"args", QJsonArray{11}}}, "fn"), 11);
        // Entry 3 has the name and entry 4 the arguments, but no entry has both.
        QCOMPARE(firstMatch(seen, QJsonObject{{"fn", "f3"}, {"args", QJsonArray{4}}}, "fn"), -1);
        // The last parameter is the key that holds the name; these entries have no "name", so
        // nothing matches.
        QCOMPARE(firstMatch(seen, QJsonObject{{"name", "f3"}}, "name"), -1);
        QCOMPARE(waitFound(seen, 2, "call"),
                 (QJsonObject{
                     {"ok", true}, {"call", seen.at(2)}, {"skipped", QJsonArray{seen.at(0), seen.at(1)}}}));
        // With a match at the very start "skipped" is still there, as an empty array.
        QCOMPARE(waitFound(seen, 0, "signal"),
                 (QJsonObject{{"ok", true}, {"signal", seen.at(0)}, {"skipped", QJsonArray{}}}));
        QCOMPARE(waitInstead(QJsonArray(), "fn", "calls", "no call came"), QString("no call came"));
        QCOMPARE(waitInstead(QJsonArray{seen.at(0), seen.at(1)}, "fn", "calls", "none"),
                 QString("calls instead: f0 [0], f1 [1]"));
        // Exactly ten entries are listed in full, without dots. With all twelve the list also ends
        // at f9, and ", ..." tells that more came.
        QJsonArray ten;
        for (int i = 0; i < 10; ++i)
            ten.append(seen.at(i));
        QVERIFY(waitInstead(ten, "fn", "signals", "none").endsWith(", f9 [9]"));
        QVERIFY(waitInstead(seen, "fn", "signals", "none").endsWith(", f9 [9], ..."));
    }

    void injectForms()
    {
        // Reused by all calls below, each of which is expected to fill it anew. injectArgs()
        // returns an error text, empty when the arguments were taken.
        QVariantList out;
        // Line test request: an id and a 32-byte record as hex.
        QCOMPARE(injectArgs(simsvc::Service::Common, QStringLiteral("6"), {3, QStringLiteral("0aff")}, &out),
                 QString());
        QCOMPARE(out.size(), 2);
        QCOMPARE(out.at(0).toInt(), 3);
        QCOMPARE(out.at(1).userType(), int(QMetaType::QByteArray));
        QCOMPARE(out.at(1).toByteArray(), QByteArray("\x0a\xff"));
        QVERIFY(!injectArgs(simsvc::Service::Common, QStringLiteral("6"), {3, QStringLiteral("zz")}, &out)
                     .isEmpty());
        // Hotspot list: records or null.
        QCOMPARE(injectArgs(simsvc::Service::Wifi, QStringLiteral("aplist"), {47, QJsonValue()}, &out),
                 QString());
        // Null is kept as a null pointer value, as in a journal, and does not become an invalid
        // QVariant.
        QVERIFY(out.at(1).userType() == QMetaType::Nullptr);
        QCOMPARE(injectArgs(simsvc::Service::Wifi, QStringLiteral("aplist"),
                            {47, QJsonArray{QStringLiteral("01")}}, &out),
                 QString());
        // Each hex text in the list becomes the bytes of one record.
        QCOMPARE(out.at(1).toList().value(0).toByteArray(), QByteArray("\x01"));
        // Telematics record: the text stays a text even when it looks like hex.
        QCOMPARE(injectArgs(simsvc::Service::Net, QStringLiteral("net"),
                            {1, 2, QJsonObject{{"text", QStringLiteral("cafe")}, {"data_len", 4}}}, &out),
                 QString());
        // "cafe" is valid hex, so this shows that the field decides the type and not the look of
        // the text.
        QCOMPARE(out.at(2).toMap().value("text").userType(), int(QMetaType::QString));
        QCOMPARE(out.at(2).toMap().value("data_len").toInt(), 4);
    }

    void answerForms()
    {
        QVariant out;
        // A text out: a hex-looking name stays text.
        QCOMPARE(answerValue(simsvc::Service::Wifi, QStringLiteral("zel_net_ap_get_ssid"),
                             QStringLiteral("cafe"), &out),
                 QString());
        // The form comes from what the function gives out: the same kind of text is a name here
        // and record bytes in the next case.
        QCOMPARE(out.userType(), int(QMetaType::QString));
        // A record out.
        QCOMPARE(answerValue(simsvc::Service::Common, QStringLiteral("app_common_get_lock_setting"),
                             QStringLiteral("0102"), &out),
                 QString());
        QCOMPARE(out.toByteArray(), QByteArray("\x01\x02"));
        // Several outs, one left untouched.
        QCOMPARE(answerValue(simsvc::Service::Common, QStringLiteral("app_common_get_seat_memory_status"),
                             QJsonArray{1, QJsonValue()}, &out),
                 QString());
        // Both outs keep their place in the list; the null pointer at the second place marks the
        // one to leave alone.
        QCOMPARE(out.toList().size(), 2);
        QVERIFY(out.toList().at(1).userType() == QMetaType::Nullptr);
        // The converted value is handed to the service as well, which must accept it: an empty
        // text means no error.
        QCOMPARE(simsvc::setAnswer(simsvc::Service::Common,
                                   QStringLiteral("app_common_get_seat_memory_status"), out),
                 QString());
        // A record array.
        QCOMPARE(answerValue(simsvc::Service::Wifi, QStringLiteral("zel_wpa_get_wifi_list"),
                             QJsonObject{{"count", 1}, {"records", QJsonArray{QStringLiteral("00ff")}}},
                             &out),
                 QString());
        // The length 2 is needed because the bytes start with a zero.
        QCOMPARE(out.toMap().value("records").toList().value(0).toByteArray(), QByteArray("\x00\xff", 2));
        QCOMPARE(simsvc::setAnswer(simsvc::Service::Wifi, QStringLiteral("zel_wpa_get_wifi_list"), out),
                 QString());
        // A record has to be hex text; a number in its place is answered with an error.
        QVERIFY(!answerValue(simsvc::Service::Wifi, QStringLiteral("zel_wpa_get_wifi_list"),
                             QJsonObject{{"records", QJsonArray{1}}}, &out)
                     .isEmpty());
        // A null handle for an attach.
        QCOMPARE(
            answerValue(simsvc::Service::Common, QStringLiteral("app_common_attach"), QJsonValue(), &out),
            QString());
        // A null answer must pass the service's own check too, not just the conversion.
        QCOMPARE(simsvc::setAnswer(simsvc::Service::Common, QStringLiteral("app_common_attach"), out),
                 QString());
    }

    // Every record argument and out-parameter the services know has its
    // field table, of the size the services convert, and every field lies
    // inside its record without overlapping the next one.
    void recordTablesMatchTheServices()
    {
        using namespace simsvc;
        const Service all[] = {Service::Sound, Service::Common, Service::Net, Service::Wifi,
                               Service::Process};
        // Counts the records compared, so that the loops cannot pass by finding nothing to do.
        int checked = 0;
        for (Service s : all) {
            for (const core::EventInfo& e : core::eventTable(s)) {
                for (int i = 0; i < int(e.types.size()); ++i) {
                    const core::ArgType& t = e.types[size_t(i)];
                    // These three kinds carry record bytes; the other arguments have no field
                    // table to look up.
                    if (t.kind != core::ArgKind::Record && t.kind != core::ArgKind::RecordPtr &&
                        t.kind != core::ArgKind::StationList)
                        continue;
                    const records::Record* r = records::eventArg(serviceName(s), e.name, i);
                    QVERIFY2(
                        r, qPrintable(
                               QStringLiteral("%1 event %2 argument %3").arg(serviceName(s), e.name).arg(i)));
                    // A different size would make the named form write too few or too many bytes
                    // for what the service converts.
                    QCOMPARE(r->size, t.size);
                    ++checked;
                }
            }
            for (const core::FnInfo& f : core::functionTable(s)) {
                for (int i = 0; i < int(f.outs.size()); ++i) {
                    const core::OutForm& o = f.outs[size_t(i)];
                    // As with the events, just the outs made of records have a field table.
                    if (o.kind != core::Out::Record && o.kind != core::Out::RecordArray)
                        continue;
                    const records::Record* r = records::answerOut(serviceName(s), f.name, i);
                    QVERIFY2(r, qPrintable(f.name));
                    QCOMPARE(r->size, o.size);
                    ++checked;
                }
            }
        }
        // A lower bound, not the exact count: new records may be added freely, but empty or unread
        // tables fail here.
        QVERIFY(checked >= 15);
        for (const records::Record& r : records::table()) {
            // Each group is one layout of the record's bytes. The variants of a record are
            // readings of the same bytes and may overlap each other, so each is checked by itself.
            std::vector<std::vector<records::Field>> groups;
            if (r.variants.empty())
                groups.push_back(r.fields);
            for (const records::Variant& v : r.variants)
                groups.push_back(v.fields);
            for (const auto& fields : groups) {
                // The end of the field before, starting at the beginning of the record. Fields
                // must therefore be listed in ascending offset; gaps between them are allowed.
                int end = 0;
                for (const records::Field& f : fields) {
                    QVERIFY2(f.offset >= end, f.name);
                    // An array field takes size times count bytes, and its last element has to lie
                    // inside the record too.
                    end = f.offset + f.size * f.count;
                    QVERIFY2(end <= r.size, f.name);
                }
            }
        }
    }

    void namedRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("named");
        QTest::addColumn<QString>("hex"); // the bytes, zero-padded to the record's size; empty: an error
        QTest::addColumn<QString>("error");
        // The year 2024 is 0x07e8, stored as e8 07; then one byte each for month 02, day 1d (29),
        // hour 0c (12), minute, second and form. The key "mounth" is spelled as in the field table
        // and has to stay so.
        QTest::newRow("navigation clock of the line test")
            << "app_comm_line_diag_t"
            << QJsonObject{{"can_time_info", QJsonObject{{"year", 2024},
                                                         {"mounth", 2},
                                                         {"day", 29},
                                                         {"hour", 12},
                                                         {"minute", 0},
                                                         {"second", 0},
                                                         {"form", 1}}}}
            << "e807021d0c000001" << QString();
        QTest::newRow("audio source of the line test")
            << "app_comm_line_diag_t" << QJsonObject{{"src_chg_rst", QJsonObject{{"source_id", 243}}}}
            << "f3000000" << QString();
        // The array stands directly under the name of the reading, without an inner object. Each
        // number takes four bytes, so -1 becomes ffffffff.
        QTest::newRow("one-field reading given as its value")
            << "app_comm_line_diag_t" << QJsonObject{{"words", QJsonArray{1, -1}}} << "01000000ffffffff"
            << QString();
        // Fields not named in the object stay zero, so a few names are enough to describe the
        // whole record.
        QTest::newRow("dimming levels and flags")
            << "app_comm_dimming_mhu_callback_t"
            << QJsonObject{{"dimming_vehicle_ipc_darkoff", 9},
                           {"stat_positionlight", 1},
                           {"dimmingVehicleDarkoffChange", 1},
                           {"dayNightStatusChange", 1}}
            << "0900000000000000000000000000000000000000000000000100000001000000000001" << QString();
        // Each text of six characters is followed by a zero byte, then the next begins:
        // 313230303030 is "120000", 00 ends it, 323930323234 is "290224".
        QTest::newRow("navigation time texts")
            << "app_comm_gps_date_time_t" << QJsonObject{{"time", "120000"}, {"date", "290224"}}
            << "313230303030003239303232340000" << QString();
        // "ab" is 6162; 22 zero bytes bring the position to 24. There -2 is stored as feffffff,
        // then 3 as 03000000, and at 32 follows the text "c" (63).
        QTest::newRow("scan entry") << "wpa_bss_info_t"
                                    << QJsonObject{{"bssid", "ab"},
                                                   {"signal_level", -2},
                                                   {"auth_type", 3},
                                                   {"ssid", "c"}}
                                    << "6162" + QString(44, '0') + "feffffff0300000063" << QString();
        // The error names the fields that exist, so a misspelt name can be corrected from the
        // message alone.
        QTest::newRow("unknown field")
            << "app_comm_lock_setting_t" << QJsonObject{{"speed", 1}} << ""
            << "value (app_comm_lock_setting_t): unknown field \"speed\" (its fields: "
               "lock_unlock_sts, lock_unlock_feedback_sts, auto_unlock_sts, "
               "auto_relock_sts, speed_lock_sts)";
        // 256 is the first value beyond one byte; cut to a byte it would silently clear the flag.
        QTest::newRow("flag out of range")
            << "app_comm_get_lock_info_t" << QJsonObject{{"lock_unlock_chg_flag", 256}} << ""
            << "lock_unlock_chg_flag: an integer 0..255 is expected";
        // 2^32 cut to 32 bits would be 0, so it has to be refused and not stored.
        QTest::newRow("int32 out of range")
            << "app_comm_lock_setting_t" << QJsonObject{{"lock_unlock_sts", 4294967296.0}} << ""
            << "an integer -2147483648..2147483647 is expected";
        QTest::newRow("text too long")
            << "app_comm_gps_date_time_t" << QJsonObject{{"time", "1200000"}} << ""
            << "value (app_comm_gps_date_time_t).time: the text has 7 UTF-8 bytes, more than its 6";
        QTest::newRow("text not a string") << "wpa_bss_info_t" << QJsonObject{{"ssid", 5}} << ""
                                           << "ssid: a string of at most 256 UTF-8 bytes is expected";
        // Fifteen numbers for fourteen places: the surplus is an error and is not dropped.
        QTest::newRow("array too long")
            << "app_comm_remote_setting_info_t"
            << QJsonObject{{"sts", QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}} << ""
            << "sts: an array of at most 14 integers is expected";
        // The readings share the same bytes, so two at once would overwrite each other; exactly
        // one is expected.
        QTest::newRow("two readings")
            << "app_comm_line_diag_t" << QJsonObject{{"words", QJsonArray{1}}, {"data", QJsonArray{1}}} << ""
            << "an object with one of data, words, can_time_info";
        QTest::newRow("unknown reading")
            << "app_comm_line_diag_t" << QJsonObject{{"time", QJsonObject{}}} << ""
            << "unknown reading \"time\"";
    }
    void namedRecords()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, named);
        QFETCH(QString, hex);
        QFETCH(QString, error);
        const simsvc::records::Record* r = simsvc::records::find(record);
        QVERIFY(r);
        QByteArray bytes;
        // The text "value" names the place of the record in error messages, as the error rows
        // show. The result is the error, empty on success.
        const QString e = simsvc::records::encode(*r, named, QStringLiteral("value"), &bytes);
        // An empty hex column marks an error row. Just a part of the message is compared, so the
        // text around it may change.
        if (hex.isEmpty()) {
            QVERIFY2(e.contains(error), qPrintable(e));
            return;
        }
        QCOMPARE(e, QString());
        QByteArray expected = QByteArray::fromHex(hex.toLatin1());
        // The rows spell out the leading bytes; the rest of the record must be zero.
        expected.append(QByteArray(r->size - expected.size(), '\0'));
        QCOMPARE(bytes.toHex(), expected.toHex());
        // Read back, the named form gives the same bytes again.
        const QJsonObject back = simsvc::records::decode(*r, bytes);
        QByteArray again;
        // decode() of a record with variants gives its readings side by side, while encode() takes
        // one. So the reading the row began with is picked out for the way back.
        const QJsonObject reading =
            r->variants.empty() ? back : QJsonObject{{named.begin().key(), back.value(named.begin().key())}};
        QCOMPARE(simsvc::records::encode(*r, reading, QStringLiteral("value"), &again), QString());
        QCOMPARE(again.toHex(), bytes.toHex());
        // For records without variants each given field must also come back with its value; fields
        // the row left out are not compared. For readings, the equal bytes above are the measure.
        for (auto it = named.begin(); it != named.end() && r->variants.empty(); ++it)
            QCOMPARE(back.value(it.key()), it.value());
    }

    void commonEventNames()
    {
        QCOMPARE(simsvc::records::commonEventId(QStringLiteral("APP_COMM_EVT_DIMMING")), 27);
        // The short name is the full one without its prefix and in lower case; both give the same
        // number.
        QCOMPARE(simsvc::records::commonEventId(QStringLiteral("dimming")), 27);
        QCOMPARE(simsvc::records::commonEventId(QStringLiteral("navi_time")), 57);
        // Names are matched by exact case, and a number written as text is not a name: both give
        // -1.
        QCOMPARE(simsvc::records::commonEventId(QStringLiteral("Dimming")), -1);
        QCOMPARE(simsvc::records::commonEventId(QStringLiteral("27")), -1);
        // Every event the common service takes has its name.
        QStringList ids;
        // Collected as texts because the event table of this service names its events by their
        // number.
        for (const QString& n : simsvc::records::commonEventNames())
            ids << QString::number(simsvc::records::commonEventId(n));
        for (const simsvc::core::EventInfo& e : simsvc::core::eventTable(simsvc::Service::Common))
            QVERIFY2(ids.contains(e.name), qPrintable(e.name));
    }

    void secrets_data()
    {
        QTest::addColumn<QByteArray>("signal");
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("parameter");
        QTest::addColumn<bool>("secret");
        QTest::newRow("hotspot password")
            << QByteArray("aPPasswordChanged") << 0 << QByteArray("sAPPasswd") << true;
        // This row and the next use the same signal: the position and name of the argument
        // separate the key from the network name.
        QTest::newRow("station key") << QByteArray("reqConnWifiSignal") << 2 << QByteArray("reqPasswd")
                                     << true;
        QTest::newRow("station ssid")
            << QByteArray("reqConnWifiSignal") << 0 << QByteArray("reqConnSSID") << false;
        QTest::newRow("hand set key")
            << QByteArray("requestHandSetSingal") << 1 << QByteArray("handSetPasswd") << true;
        // This row and the next have the same index and the same parameter name "info", so the
        // signal has to decide.
        QTest::newRow("line test key")
            << QByteArray("lineDiagPSWConectWifiInfo") << 1 << QByteArray("info") << true;
        QTest::newRow("line test other")
            << QByteArray("lineDiagReqMACInfo") << 1 << QByteArray("info") << false;
        // The signal is not a known one here; a parameter name that speaks of a password is
        // enough.
        QTest::newRow("named password") << QByteArray("anything") << 0 << QByteArray("newPassword") << true;
        QTest::newRow("switch") << QByteArray("setAPSwitch") << 0 << QByteArray("iAPSwitch") << false;
    }
    void secrets()
    {
        QFETCH(QByteArray, signal);
        QFETCH(int, index);
        QFETCH(QByteArray, parameter);
        QFETCH(bool, secret);
        QCOMPARE(isSecretSignalArg(signal, index, parameter), secret);
    }
};

// The guiless main starts a QCoreApplication, so the tests run without a display and still have
// the event handling QTRY_COMPARE relies on. The .moc include after it is needed because a class
// with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TestConsoleForms)
#include "tst_consoleforms.moc"
