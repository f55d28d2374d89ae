/*
 * Converts between JSON and values known only by a meta-type number and an address. On the way
 * out, metaToJson() tries the listed types first, then QObject pointers, enumerations, other
 * pointers, the remaining Qt types and last the raw bytes of a record. On the way in, jsonToMeta()
 * checks the form and range and fills a MetaValue, whose data() gives the address of the converted
 * value. Records travel as memory images, so their hex depends on the layout the program was built
 * with.
 */
#include "console/Json.h"

#include <QJsonDocument>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <cmath>
#include <cstring>
#include <limits>

#include "hmi/ListModel.h"

namespace console {

namespace {

// JSON has no form for infinity or NaN, so both become null.
QJsonValue number(double d)
{
    return std::isfinite(d) ? QJsonValue(d) : QJsonValue(QJsonValue::Null);
}

// With `objects` false the pointer is compared with null and never followed, since the object may
// be in use on another thread. The list model test comes before the name, so a model always shows
// its row count; an object without a name gives null.
QJsonValue objectToJson(const QObject* object, bool objects)
{
    if (!object)
        return QJsonValue(QJsonValue::Null);
    if (!objects)
        return QJsonObject{{QStringLiteral("ptr"), true}};
    if (const auto* model = qobject_cast<const CListModel*>(object))
        return QJsonObject{{QStringLiteral("rows"), model->rowCount()}};
    const QString name = object->objectName();
    return name.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(name);
}

// Types registered at run time are numbered from QMetaType::User upwards; the smaller positive
// numbers are Qt's own.
bool isBuiltin(int type)
{
    return type > 0 && type < QMetaType::User;
}

// Strips one pointer level and a leading const: "const Foo*" becomes "const Foo" and then "Foo".
// An empty result means the type is not a pointer.
QByteArray pointeeName(const QByteArray& typeName)
{
    QByteArray name = typeName.trimmed();
    if (!name.endsWith('*'))
        return QByteArray();
    name.chop(1);
    name = name.trimmed();
    if (name.startsWith("const "))
        name = name.mid(6);
    return name;
}

// The lower bound is compared signed and the upper one unsigned, because the maximum of a 64-bit
// unsigned type does not fit a qint64. For uchar, -1 fails the first test and 300 the second (300
// > 255). `out` is written only on success.
template <class T> bool integerIn(const QJsonValue& v, T* out)
{
    qint64 i = 0;
    if (!jsonToInteger(v, &i))
        return false;
    if (i < qint64(std::numeric_limits<T>::min()))
        return false;
    if (i > 0 && quint64(i) > quint64(std::numeric_limits<T>::max()))
        return false;
    *out = T(i);
    return true;
}

} // namespace

QJsonValue variantToJson(const QVariant& value)
{
    return simsvc::protocol::valueToJson(
        value, [](const QVariant& v) { return metaToJson(v.userType(), v.constData()); });
}

// `data` is the address of the value, so for a pointer type it is the address of the pointer;
// hence the additional level in the casts below. A null `data` and a stored null pointer both give
// null.
QJsonValue metaToJson(int type, const void* data, bool objects)
{
    if (data == nullptr)
        return QJsonValue(QJsonValue::Null);
    switch (type) {
    case QMetaType::UnknownType:
    case QMetaType::Void:
    case QMetaType::Nullptr:
        return QJsonValue(QJsonValue::Null);
    case QMetaType::Bool:
        return *static_cast<const bool*>(data);
    case QMetaType::Int:
        return *static_cast<const int*>(data);
    case QMetaType::UInt:
        return double(*static_cast<const uint*>(data));
    case QMetaType::Long:
        return double(*static_cast<const long*>(data));
    case QMetaType::ULong:
        return double(*static_cast<const ulong*>(data));
    // JSON numbers are doubles here, exact for whole numbers up to 2^53; 9007199254740993 comes
    // out as 9007199254740992.
    case QMetaType::LongLong:
        return double(*static_cast<const qlonglong*>(data));
    case QMetaType::ULongLong:
        return double(*static_cast<const qulonglong*>(data));
    case QMetaType::Short:
        return *static_cast<const short*>(data);
    case QMetaType::UShort:
        return *static_cast<const ushort*>(data);
    // The three char types are shown as numbers, not as text: 'A' gives 65.
    case QMetaType::Char:
        return int(*static_cast<const char*>(data));
    case QMetaType::SChar:
        return int(*static_cast<const signed char*>(data));
    case QMetaType::UChar:
        return int(*static_cast<const uchar*>(data));
    case QMetaType::Double:
        return number(*static_cast<const double*>(data));
    case QMetaType::Float:
        return number(double(*static_cast<const float*>(data)));
    case QMetaType::QString:
        return *static_cast<const QString*>(data);
    case QMetaType::QByteArray:
        return toHex(*static_cast<const QByteArray*>(data));
    case QMetaType::QStringList:
        return QJsonArray::fromStringList(*static_cast<const QStringList*>(data));
    case QMetaType::QVariant:
        return variantToJson(*static_cast<const QVariant*>(data));
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        // The container is copied into a QVariant so that variantToJson() can treat it like any
        // other value.
        return variantToJson(QVariant(type, data));
    case QMetaType::QObjectStar:
        return objectToJson(*static_cast<QObject* const*>(data), objects);
    default:
        break;
    }
    const QMetaType::TypeFlags flags = QMetaType::typeFlags(type);
    // Reading any such pointer as QObject* relies on QObject being the first base of the class, as
    // moc requires.
    if (flags & QMetaType::PointerToQObject)
        return objectToJson(*static_cast<QObject* const*>(data), objects);
    if (flags & QMetaType::IsEnumeration) {
        // An enumeration is as wide as its underlying type; reading four bytes from a one-byte
        // value would run past it.
        switch (QMetaType::sizeOf(type)) {
        case 1:
            return int(*static_cast<const qint8*>(data));
        case 2:
            return int(*static_cast<const qint16*>(data));
        case 8:
            return double(*static_cast<const qint64*>(data));
        default:
            return *static_cast<const qint32*>(data);
        }
    }
    const QByteArray name = QMetaType::typeName(type);
    const QByteArray pointee = pointeeName(name);
    if (!pointee.isEmpty()) {
        const void* p = *static_cast<const void* const*>(data);
        if (p == nullptr)
            return QJsonValue(QJsonValue::Null);
        // Only the name tells what a plain pointer points to. A registered record has a known
        // size, so that many bytes are read at `p`, which must point to a live record. For a
        // built-in or unregistered pointee the extent is not known, and the answer only says that
        // there is a pointer.
        const int pointeeType = QMetaType::type(pointee.constData());
        const int size = pointeeType != QMetaType::UnknownType ? QMetaType::sizeOf(pointeeType) : 0;
        if (size > 0 && !isBuiltin(pointeeType))
            return toHex(QByteArray(static_cast<const char*>(p), size));
        return QJsonObject{{QStringLiteral("ptr"), true}};
    }
    if (isBuiltin(type)) {
        const QVariant v(type, data);
        // Qt types without a case above, such as QDate, show as text when QVariant can convert
        // them, otherwise by type name.
        if (v.canConvert<QString>())
            return v.toString();
        return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(name)}};
    }
    // What is left is a record held by value; its bytes are taken as they lie in memory, padding
    // included.
    const int size = QMetaType::sizeOf(type);
    if (size > 0)
        return toHex(QByteArray(static_cast<const char*>(data), size));
    return QJsonObject{{QStringLiteral("type"), QString::fromLatin1(name)}};
}

// For a QVariant parameter the address of the holder itself is needed; for other types it is the
// address of the value inside. The pointer is good only while this object lives and is not given a
// new value.
void* MetaValue::data()
{
    if (m_type == QMetaType::QVariant)
        return &m_value;
    return m_value.data();
}

QVariant MetaValue::variant() const
{
    return m_value;
}

namespace {

// Null as an invalid QVariant, not the journal's null pointer.
QVariant plainVariant(const QJsonValue& value)
{
    return simsvc::protocol::plainValue(value, QVariant());
}

} // namespace

// `out` may be used only after a true result: its type is set before the value is checked, so a
// failure leaves a type without a matching value.
bool jsonToMeta(const QJsonValue& value, int type, MetaValue* out, QString* error)
{
    // Errors speak of JSON kinds; a record is named by its C type, Qt's own
    // types are not named at all.
    const QString typeName = QString::fromLatin1(QMetaType::typeName(type));
    const bool qtType = isBuiltin(type) || typeName.startsWith(QLatin1Char('Q'));
    auto fail = [&](const QString& expected) {
        *error =
            qtType ? QStringLiteral("%1 is expected, got %2").arg(expected, jsonKind(value))
                   : QStringLiteral("%1 is expected for %2, got %3").arg(expected, typeName, jsonKind(value));
        return false;
    };
    // An integer the C type holds, or the error naming its range.
    auto integer = [&](auto zero, const QString& expected) {
        // `zero` serves to carry the C type into the lambda: int(0) makes this integerIn<int>,
        // which refuses 3000000000 as above 2147483647.
        decltype(zero) v = zero;
        if (!integerIn(value, &v))
            return fail(expected);
        // fromValue() keeps exactly that C type, so data() later points at storage of the right
        // width.
        out->m_value = QVariant::fromValue(v);
        return true;
    };
    out->m_type = type;
    switch (type) {
    case QMetaType::Bool:
        if (!value.isBool())
            return fail(QStringLiteral("a boolean"));
        out->m_value = value.toBool();
        return true;
    case QMetaType::Int:
        return integer(int(0), QStringLiteral("an integer in the range of int"));
    case QMetaType::UInt:
        return integer(uint(0), QStringLiteral("an integer in the range of uint"));
    case QMetaType::Short:
        return integer(short(0), QStringLiteral("an integer in the range of short"));
    case QMetaType::UShort:
        return integer(ushort(0), QStringLiteral("an integer in the range of ushort"));
    case QMetaType::UChar:
        return integer(uchar(0), QStringLiteral("an integer 0..255"));
    case QMetaType::Long: // 32 bits on a 32-bit target
        return integer(long(0), QStringLiteral("an integer in the range of long"));
    case QMetaType::LongLong: {
        qint64 v = 0;
        // A qint64 is the whole range of this type, so no further bound is tested.
        if (!jsonToInteger(value, &v))
            return fail(QStringLiteral("an integer"));
        out->m_value = QVariant(qlonglong(v));
        return true;
    }
    case QMetaType::ULong:
        return integer(ulong(0), QStringLiteral("a non-negative integer in the range of ulong"));
    case QMetaType::ULongLong: {
        qint64 v = 0;
        // The number passes through a qint64, so the largest value accepted is 2^63 - 1, half the
        // range of the type.
        if (!jsonToInteger(value, &v) || v < 0)
            return fail(QStringLiteral("a non-negative integer"));
        out->m_value = QVariant(qulonglong(v));
        return true;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        if (!value.isDouble() || !std::isfinite(value.toDouble()))
            return fail(QStringLiteral("a number"));
        if (type == QMetaType::Float) {
            const double d = value.toDouble();
            // 1e39 is refused, being above the float maximum of about 3.4e38; converting it would
            // not give a finite number. Smaller numbers are rounded to float.
            if (std::fabs(d) > double(std::numeric_limits<float>::max()))
                return fail(QStringLiteral("a number in the range of float"));
            out->m_value = QVariant::fromValue(float(d));
        } else {
            out->m_value = value.toDouble();
        }
        return true;
    case QMetaType::QString:
        if (!value.isString())
            return fail(QStringLiteral("a string"));
        out->m_value = value.toString();
        return true;
    case QMetaType::QByteArray: {
        QByteArray bytes;
        if (!value.isString() || !fromHex(value.toString(), &bytes))
            return fail(QStringLiteral("a string of hex digits"));
        out->m_value = bytes;
        return true;
    }
    case QMetaType::QStringList: {
        if (!value.isArray())
            return fail(QStringLiteral("an array of strings"));
        QStringList list;
        // One element that is no string refuses the whole list; an empty array gives an empty
        // list.
        for (const QJsonValue& v : value.toArray()) {
            if (!v.isString())
                return fail(QStringLiteral("an array of strings"));
            list.append(v.toString());
        }
        out->m_value = list;
        return true;
    }
    case QMetaType::QVariant:
        // Every JSON kind is accepted here, and null becomes an invalid QVariant.
        out->m_value = plainVariant(value);
        return true;
    case QMetaType::QVariantList:
        if (!value.isArray())
            return fail(QStringLiteral("an array"));
        out->m_value = plainVariant(value);
        return true;
    case QMetaType::QVariantMap:
        if (!value.isObject())
            return fail(QStringLiteral("an object"));
        out->m_value = plainVariant(value);
        return true;
    default:
        break;
    }
    if (type == QMetaType::UnknownType) {
        *error = QStringLiteral("the parameter type is not registered with the meta-type system");
        return false;
    }
    const QMetaType::TypeFlags flags = QMetaType::typeFlags(type);
    if (flags & QMetaType::IsEnumeration) {
        int v = 0;
        if (!integerIn(value, &v))
            return fail(QStringLiteral("an integer"));
        // A null copy pointer makes the QVariant hold a default value of `type`, which gives
        // storage of the right type and size to write into.
        QVariant holder(type, nullptr);
        // The copy ends at the smaller of the two sizes, so a one-byte enumeration receives a
        // single byte of `v`, the low one on a little-endian machine.
        std::memcpy(holder.data(), &v, size_t(qMin(QMetaType::sizeOf(type), int(sizeof v))));
        out->m_value = holder;
        return true;
    }
    const QByteArray name = QMetaType::typeName(type);
    // Pointers are kept out: bytes from JSON must not become an address.
    if (!(flags & QMetaType::PointerToQObject) && !name.endsWith('*') && !isBuiltin(type)) {
        const int size = QMetaType::sizeOf(type);
        QByteArray bytes;
        if (size <= 0)
            return fail(QStringLiteral("a supported type"));
        if (!value.isString() || !fromHex(value.toString(), &bytes))
            return fail(QStringLiteral("a string of hex digits (the record's bytes)"));
        if (bytes.size() > size) {
            *error = QStringLiteral("the record has %1 bytes, more than the %2 bytes of %3")
                         .arg(bytes.size())
                         .arg(size)
                         .arg(typeName);
            return false;
        }
        // A short record is filled up with zeros: 5 bytes given for a type of 8 get 3 more.
        // Trailing fields may thus be left out of the input.
        bytes.append(QByteArray(size - bytes.size(), '\0'));
        QVariant holder(type, nullptr);
        // Overwrites a constructed value byte by byte, which suits only types that own nothing and
        // can be copied as plain memory.
        std::memcpy(holder.data(), bytes.constData(), size_t(size));
        out->m_value = holder;
        return true;
    }
    *error = qtType ? QStringLiteral("this parameter cannot be given from JSON")
                    : QStringLiteral("parameter type %1 cannot be given from JSON").arg(typeName);
    // Pointers end here, and so do Qt types that have no case above, such as QVariantHash.
    return false;
}

} // namespace console
