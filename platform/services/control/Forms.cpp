// Value forms of the console protocol: JSON to and from the values of
// SimControl.h, converted by what the service expects at each position.
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

#include "Records.h"
#include "Tables.h"
#include "simsvc/Protocol.h"

namespace simsvc {
namespace protocol {

namespace {

// Beyond this magnitude a double can no longer hold each whole number, so jsonToInteger takes
// nothing larger, in either sign.
constexpr double kMaxExact = 9007199254740992.0; // 2^53

// Gives 0 to 15, or -1 for a character that is no hex digit, which fromHex tests with d < 0.
// Comparing the code unit with the ASCII ranges keeps out the digits of other scripts.
int hexDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// JSON has no infinity and no NaN, so such a value goes out as null.
QJsonValue number(double d)
{
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
}

} // namespace

QString toHex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// Spaces are skipped wherever they stand, even between the two digits of a byte, so "0a 1b" and "0
// a1b" both give the bytes 10 and 27. Empty text gives an empty array and true. On failure *out
// stays as it was.
bool fromHex(const QString& text, QByteArray* out)
{
    QByteArray bytes;
    bytes.reserve(text.size() / 2);
    // Holds the first digit of a byte until its second one comes, or -1 between bytes: for "4f" it
    // is 4, then (4 << 4) | 15 gives 79.
    int high = -1;
    for (QChar c : text) {
        if (c == QLatin1Char(' '))
            continue;
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        if (high < 0) {
            high = d;
        } else {
            bytes.append(char((high << 4) | d));
            high = -1;
        }
    }
    if (high >= 0)
        return false;
    *out = bytes;
    return true;
}

bool jsonToInteger(const QJsonValue& value, qint64* out)
{
    if (!value.isDouble())
        return false;
    const double d = value.toDouble();
    // The range check has to come before the cast, since converting a double that qint64 cannot
    // hold is undefined in C++. 4.0 passes as 4, while 4.5 fails on floor().
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) > kMaxExact)
        return false;
    *out = qint64(d);
    return true;
}

// The words carry their article because callers put them right behind "got" in their messages.
// Undefined, which is what QJsonObject::value() gives for an absent key, reads as "nothing".
QString jsonKind(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

namespace {

// A value that is no list or map in the forms of SimControl.h.
QJsonValue plainToJson(const QVariant& value)
{
    switch (value.userType()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return value.toInt();
    // These may not fit an int: a UInt of 4294967295 is too large for toInt(), but a double holds
    // it exactly. A float or double that is not finite becomes null in number().
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return number(value.toDouble());
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return toHex(value.toByteArray());
    default:
        break;
    }
    return value.canConvert<QString>() ? QJsonValue(value.toString()) : QJsonValue(QJsonValue::Null);
}

} // namespace

QJsonValue valueToJson(const QVariant& value)
{
    return valueToJson(value, plainToJson);
}

QJsonValue valueToJson(const QVariant& value, QJsonValue (*leaf)(const QVariant& value))
{
    // A null QString is what a null C text pointer journals as.
    if (!value.isValid() || value.userType() == QMetaType::Nullptr ||
        (value.userType() == QMetaType::QString && value.toString().isNull()))
        return QJsonValue(QJsonValue::Null);
    // Lists and maps are walked here and call back into this function for their elements with the
    // same leaf, so leaf gets neither these containers nor null values, however deep they lie. A
    // QStringList takes the list path, since toList() turns it into variants.
    switch (value.userType()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QJsonArray array;
        for (const QVariant& v : value.toList())
            array.append(valueToJson(v, leaf));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), valueToJson(it.value(), leaf));
        return object;
    }
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantHash map = value.toHash();
        for (auto it = map.begin(); it != map.end(); ++it)
            object.insert(it.key(), valueToJson(it.value(), leaf));
        return object;
    }
    default:
        return leaf(value);
    }
}

namespace core = simsvc::core;

namespace {

// A valid variant that holds nullptr, unlike QVariant(), which is invalid. The difference counts:
// servicesState() skips an invalid answer, while one that holds nullptr is written as null.
QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

// A record in hex or, when its type is known, as an object of its fields.
QString hexRecord(const QJsonValue& v, const QString& what, QVariant* out,
                  const records::Record* rec = nullptr)
{
    // This converter and the three after it return an empty string on success, with *out set.
    // Otherwise the returned text is the error and *out is left alone.
    QByteArray bytes;
    if (v.isObject() && rec) {
        const QString e = records::encode(*rec, v.toObject(), what, &bytes);
        if (!e.isEmpty())
            return e;
        *out = bytes;
        return QString();
    }
    if (v.isObject())
        return QStringLiteral("%1: a record as a string of hex digits is expected, got an object (this "
                              "record has no field table)")
            .arg(what);
    if (!v.isString() || !fromHex(v.toString(), &bytes))
        return QStringLiteral("%1: a record as a string of hex digits is expected, got %2")
            .arg(what, jsonKind(v));
    *out = bytes;
    return QString();
}

// Each element goes through hexRecord with the same rec and its own path, so a wrong third entry
// in the second argument is reported under "args[1][2]". The first error ends the conversion.
QString recordList(const QJsonValue& v, const QString& what, QVariant* out,
                   const records::Record* rec = nullptr)
{
    if (!v.isArray())
        return QStringLiteral("%1: an array of hex records is expected, got %2").arg(what, jsonKind(v));
    QVariantList list;
    const QJsonArray array = v.toArray();
    for (int i = 0; i < array.size(); ++i) {
        QVariant r;
        const QString e = hexRecord(array.at(i), QStringLiteral("%1[%2]").arg(what).arg(i), &r, rec);
        if (!e.isEmpty())
            return e;
        list.append(r);
    }
    *out = list;
    return QString();
}

// Null is let through as a nullptr variant for RecordPtr, Text, NetRecord and StationList. A plain
// Record has no such case, so null there ends in hexRecord's error.
QString convertArg(const core::ArgType& type, const QJsonValue& v, const QString& what, QVariant* out,
                   const records::Record* rec)
{
    switch (type.kind) {
    case core::ArgKind::Int:
    case core::ArgKind::UInt8:
    case core::ArgKind::Double:
        *out = plainValue(v); // the service checks form and range
        return QString();
    case core::ArgKind::Record:
        return hexRecord(v, what, out, rec);
    case core::ArgKind::RecordPtr:
        if (v.isNull()) {
            *out = nullValue();
            return QString();
        }
        return hexRecord(v, what, out, rec);
    case core::ArgKind::Text:
        if (v.isNull()) {
            *out = nullValue();
            return QString();
        }
        if (!v.isString())
            return QStringLiteral("%1: a string is expected, got %2").arg(what, jsonKind(v));
        *out = v.toString();
        return QString();
    case core::ArgKind::NetRecord: {
        if (v.isNull()) {
            *out = nullValue();
            return QString();
        }
        if (!v.isObject())
            return QStringLiteral("%1: {\"text\":..., \"data_len\":N} or null is expected, got %2")
                .arg(what, jsonKind(v));
        const QJsonObject o = v.toObject();
        QVariantMap map;
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Either key may be left out here, but one outside the two is refused, so a misspelt
            // name is reported instead of being dropped. The form of data_len is not checked at
            // this point.
            if (it.key() != QLatin1String("text") && it.key() != QLatin1String("data_len"))
                return QStringLiteral("%1: unknown key \"%2\" (its fields: text, data_len)")
                    .arg(what, clip(it.key()));
            if (it.key() == QLatin1String("text")) {
                if (!it.value().isString())
                    return QStringLiteral("%1.text: a string is expected, got %2")
                        .arg(what, jsonKind(it.value()));
                map.insert(it.key(), it.value().toString());
            } else {
                map.insert(it.key(), plainValue(it.value()));
            }
        }
        *out = map;
        return QString();
    }
    case core::ArgKind::StationList:
        if (v.isNull()) {
            *out = nullValue();
            return QString();
        }
        return recordList(v, what, out, rec);
    }
    *out = plainValue(v);
    return QString();
}

// Unlike convertArg, it gives null no case of its own: for Text, Bytes, Record and RecordArray
// null is an error, and for the number kinds and Handle plainValue makes it a nullptr variant.
// answerValue deals with a null in a list of outs before it comes here.
QString convertOut(const core::OutForm& form, const QJsonValue& v, const QString& what, QVariant* out,
                   const records::Record* rec)
{
    switch (form.kind) {
    case core::Out::Int:
    case core::Out::UInt8:
    case core::Out::UInt16:
    case core::Out::Double:
    case core::Out::Handle:
        *out = plainValue(v);
        return QString();
    case core::Out::Text:
    case core::Out::Bytes:
        if (!v.isString())
            return QStringLiteral("%1: a string is expected, got %2").arg(what, jsonKind(v));
        *out = v.toString();
        return QString();
    case core::Out::Record:
        return hexRecord(v, what, out, rec);
    case core::Out::RecordArray: {
        if (!v.isObject())
            return QStringLiteral("%1: {\"count\":N, \"records\":[hex,...]} is expected, got %2")
                .arg(what, jsonKind(v));
        const QJsonObject o = v.toObject();
        QVariantMap map;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() != QLatin1String("count") && it.key() != QLatin1String("records"))
                return QStringLiteral("%1: unknown key \"%2\" (its fields: count, records)")
                    .arg(what, clip(it.key()));
            if (it.key() == QLatin1String("records")) {
                QVariant list;
                const QString e = recordList(it.value(), what + QStringLiteral(".records"), &list, rec);
                if (!e.isEmpty())
                    return e;
                map.insert(it.key(), list);
            } else {
                map.insert(it.key(), plainValue(it.value()));
            }
        }
        *out = map;
        return QString();
    }
    }
    *out = plainValue(v);
    return QString();
}

} // namespace

QVariant plainValue(const QJsonValue& value)
{
    return plainValue(value, nullValue());
}

// The second parameter stands in for JSON null at each depth, so a caller can choose what it gets
// there; the one-argument form picks the nullptr variant.
QVariant plainValue(const QJsonValue& value, const QVariant& null)
{
    qint64 i = 0;
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return null;
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // A whole number takes int if it fits and qlonglong if not: 5 gives an int, 3000000000 a
        // qlonglong, and 2.5 stays a double.
        if (jsonToInteger(value, &i)) {
            if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                return int(i);
            return qlonglong(i);
        }
        return value.toDouble();
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& v : value.toArray())
            list.append(plainValue(v, null));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(it.key(), plainValue(it.value(), null));
        return map;
    }
    }
    return QVariant();
}

QString injectArgs(simsvc::Service service, const QString& event, const QJsonArray& args, QVariantList* out)
{
    out->clear();
    const core::EventInfo* info = core::findEvent(service, event);
    for (int i = 0; i < args.size(); ++i) {
        const QString what = QStringLiteral("args[%1]").arg(i);
        QVariant v;
        // An unknown event has no info, and a surplus argument has no type in the table. Both are
        // converted by their JSON type alone and go on to the service.
        if (info && size_t(i) < info->types.size()) {
            const QString e = convertArg(info->types[size_t(i)], args.at(i), what, &v,
                                         records::eventArg(serviceName(service), event, i));
            if (!e.isEmpty())
                return e;
        } else {
            v = plainValue(args.at(i)); // the service reports the wrong count
        }
        out->append(v);
    }
    return QString();
}

// The expected shape depends on the number of outs: with none the value is taken as it is, with
// one it is converted by that out's kind, and several take an array with one entry per out.
QString answerValue(simsvc::Service service, const QString& fn, const QJsonValue& value, QVariant* out)
{
    const core::FnInfo* info = core::findFunction(service, fn);
    if (!info || info->outs.empty()) {
        *out = plainValue(value);
        return QString();
    }
    // A single out is not wrapped: for one Text out the request gives "abc", not ["abc"], and
    // errors call it "value" without an index.
    if (info->outs.size() == 1)
        return convertOut(info->outs.front(), value, QStringLiteral("value"), out,
                          records::answerOut(serviceName(service), fn, 0));
    if (!value.isArray()) {
        *out = plainValue(value); // the service names the expected list
        return QString();
    }
    const QJsonArray array = value.toArray();
    QVariantList list;
    for (int i = 0; i < array.size(); ++i) {
        QVariant v;
        // Null is taken before convertOut, because that would refuse it for a text or a record.
        if (array.at(i).isNull()) {
            v = nullValue();
        } else if (size_t(i) < info->outs.size()) {
            const QString e =
                convertOut(info->outs[size_t(i)], array.at(i), QStringLiteral("value[%1]").arg(i), &v,
                           records::answerOut(serviceName(service), fn, i));
            if (!e.isEmpty())
                return e;
        } else {
            v = plainValue(array.at(i));
        }
        list.append(v);
    }
    *out = list;
    return QString();
}

} // namespace protocol
} // namespace simsvc
