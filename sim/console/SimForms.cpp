/*
 * Converts JSON into the QVariant forms that the simulated services take. injectArgs() looks up
 * the argument types of an event and answerValue() the outputs of a function; each position then
 * goes through convertArg() or convertOut(), which choose the form by the declared kind. Where
 * nothing is declared, plainSimValue() goes by the JSON type alone. Errors travel as text: an
 * empty string means success, anything else is a message that begins with the path of the wrong
 * value, such as args[1]. Number ranges and argument counts are left to the service.
 */
#include "console/SimForms.h"

#include <QJsonObject>
#include <limits>

#include "Tables.h"
#include "console/Json.h"

namespace console {

namespace core = simsvc::core;

namespace {

// A QVariant that holds nullptr is still valid, so an explicit null stays distinct from an unset
// QVariant().
QVariant nullValue()
{
    return QVariant::fromValue(nullptr);
}

// A record leaves here as a QByteArray while a text is stored as a QString, so the two remain
// distinguishable although both are JSON strings. `*out` is left alone on an error.
QString hexRecord(const QJsonValue& v, const QString& what, QVariant* out)
{
    QByteArray bytes;
    if (!v.isString() || !fromHex(v.toString(), &bytes))
        return QStringLiteral("%1: a record as a string of hex digits is expected, got %2")
            .arg(what, jsonKind(v));
    *out = bytes;
    return QString();
}

// All or nothing: the first bad element ends the conversion and `*out` is not written. The index
// is added to the path, so a bad second element of value.records is reported as value.records[1].
// An empty array gives an empty list.
QString recordList(const QJsonValue& v, const QString& what, QVariant* out)
{
    if (!v.isArray())
        return QStringLiteral("%1: an array of hex records is expected, got %2").arg(what, jsonKind(v));
    QVariantList list;
    const QJsonArray array = v.toArray();
    for (int i = 0; i < array.size(); ++i) {
        QVariant r;
        const QString e = hexRecord(array.at(i), QStringLiteral("%1[%2]").arg(what).arg(i), &r);
        if (!e.isEmpty())
            return e;
        list.append(r);
    }
    *out = list;
    return QString();
}

// Null is accepted for RecordPtr, Text, NetRecord and StationList. A plain Record has no null
// form: hexRecord() refuses it because it is not a string.
QString convertArg(const core::ArgType& type, const QJsonValue& v, const QString& what, QVariant* out)
{
    switch (type.kind) {
    case core::ArgKind::Int:
    case core::ArgKind::UInt8:
    case core::ArgKind::Double:
        *out = plainSimValue(v); // the service checks form and range
        return QString();
    case core::ArgKind::Record:
        return hexRecord(v, what, out);
    case core::ArgKind::RecordPtr:
        if (v.isNull()) {
            *out = nullValue();
            return QString();
        }
        return hexRecord(v, what, out);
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
            if (it.key() == QLatin1String("text")) {
                if (!it.value().isString())
                    return QStringLiteral("%1.text: a string is expected, got %2")
                        .arg(what, jsonKind(it.value()));
                map.insert(it.key(), it.value().toString());
            } else {
                // Only the form of "text" is checked; other keys, known or not, are passed on by
                // their JSON type.
                map.insert(it.key(), plainSimValue(it.value()));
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
        return recordList(v, what, out);
    }
    *out = plainSimValue(v);
    return QString();
}

// Text, bytes and records refuse null here, unlike several kinds in convertArg(). In a list of
// outputs, answerValue() deals with null before calling this.
QString convertOut(const core::OutForm& form, const QJsonValue& v, const QString& what, QVariant* out)
{
    switch (form.kind) {
    case core::Out::Int:
    case core::Out::UInt8:
    case core::Out::UInt16:
    case core::Out::Double:
    case core::Out::Handle:
        *out = plainSimValue(v);
        return QString();
    case core::Out::Text:
    // Bytes are passed on as the text they were written in; no hex decoding takes place, unlike
    // for Record.
    case core::Out::Bytes:
        if (!v.isString())
            return QStringLiteral("%1: a string is expected, got %2").arg(what, jsonKind(v));
        *out = v.toString();
        return QString();
    case core::Out::Record:
        return hexRecord(v, what, out);
    case core::Out::RecordArray: {
        if (!v.isObject())
            return QStringLiteral("%1: {\"count\":N, \"records\":[hex,...]} is expected, got %2")
                .arg(what, jsonKind(v));
        // The count is not compared with the records: {"count":3} without any records passes as a
        // map with that one key.
        const QJsonObject o = v.toObject();
        QVariantMap map;
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == QLatin1String("records")) {
                QVariant list;
                const QString e = recordList(it.value(), what + QStringLiteral(".records"), &list);
                if (!e.isEmpty())
                    return e;
                map.insert(it.key(), list);
            } else {
                map.insert(it.key(), plainSimValue(it.value()));
            }
        }
        *out = map;
        return QString();
    }
    }
    *out = plainSimValue(v);
    return QString();
}

} // namespace

// Recurses through arrays and objects, so a null at any depth becomes the nullptr variant too.
QVariant plainSimValue(const QJsonValue& value)
{
    qint64 i = 0;
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return nullValue();
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        // JSON has a single number type, so the value decides the QVariant type: 5 becomes an int,
        // 3000000000 exceeds the int range and becomes a qlonglong, and 1.5 stays a double.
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
            list.append(plainSimValue(v));
        return list;
    }
    case QJsonValue::Object: {
        QVariantMap map;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            map.insert(it.key(), plainSimValue(it.value()));
        return map;
    }
    }
    return QVariant();
}

// Use `*out` only when the returned text is empty: after an error it holds the arguments converted
// before the bad one.
QString injectArgs(simsvc::Service service, const QString& event, const QJsonArray& args, QVariantList* out)
{
    out->clear();
    const core::EventInfo* info = core::findEvent(service, event);
    for (int i = 0; i < args.size(); ++i) {
        const QString what = QStringLiteral("args[%1]").arg(i);
        QVariant v;
        // An unknown event, or a position past the declared types, falls back to the plain form.
        // With two declared types and three arguments, the third is still appended, so the list
        // keeps its real length.
        if (info && size_t(i) < info->types.size()) {
            const QString e = convertArg(info->types[size_t(i)], args.at(i), what, &v);
            if (!e.isEmpty())
                return e;
        } else {
            v = plainSimValue(args.at(i)); // the service reports the wrong count
        }
        out->append(v);
    }
    return QString();
}

QString answerValue(simsvc::Service service, const QString& fn, const QJsonValue& value, QVariant* out)
{
    const core::FnInfo* info = core::findFunction(service, fn);
    // Without a declared output there is no form to check against, so whatever was given is passed
    // on by its JSON type.
    if (!info || info->outs.empty()) {
        *out = plainSimValue(value);
        return QString();
    }
    // A single output is given bare, not in an array: for a Text output "abc" is right, while
    // ["abc"] fails with an error that begins with "value:".
    if (info->outs.size() == 1)
        return convertOut(info->outs.front(), value, QStringLiteral("value"), out);
    if (!value.isArray()) {
        *out = plainSimValue(value); // the service names the expected list
        return QString();
    }
    const QJsonArray array = value.toArray();
    QVariantList list;
    for (int i = 0; i < array.size(); ++i) {
        QVariant v;
        // Tested ahead of convertOut(), which would refuse null for a text or a record; in a list,
        // null may stand at any position, whatever its kind.
        if (array.at(i).isNull()) {
            v = nullValue();
        } else if (size_t(i) < info->outs.size()) {
            // The index goes into the path, so an error in the second output begins with value[1].
            const QString e =
                convertOut(info->outs[size_t(i)], array.at(i), QStringLiteral("value[%1]").arg(i), &v);
            if (!e.isEmpty())
                return e;
        } else {
            v = plainSimValue(array.at(i));
        }
        list.append(v);
    }
    *out = list;
    return QString();
}

} // namespace console
