// Conversions between the console's JSON and Qt values: meta-type values
// (properties, method arguments and results, signal arguments) and plain
// QVariants (journals).
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include "simsvc/Protocol.h"

namespace console {

// Hex records, whole numbers and kinds as the services' protocol has them.
using simsvc::protocol::fromHex;
using simsvc::protocol::jsonKind;
using simsvc::protocol::jsonToInteger;
using simsvc::protocol::toHex;

// A QVariant in any of the value forms (journal entries, property values):
// QByteArray as hex, lists and maps as arrays and objects.
QJsonValue variantToJson(const QVariant& value);

// A value of meta-type `type` stored at `data`. Records (registered value
// types without a conversion) become the hex of their bytes; a pointer to
// a registered record type the hex of the record, other pointers
// {"ptr":true}; a null pointer null. `objects` tells how QObject pointers
// show: true: list models as {"rows":N}, other objects by their name; false
// (foreign threads): {"ptr":true}.
QJsonValue metaToJson(int type, const void* data, bool objects = true);

// Storage for one converted method argument or property value.
class MetaValue
{
public:
    MetaValue() = default;
    int type() const { return m_type; }
    void* data();
    QVariant variant() const; // the value as a QVariant of its type

private:
    friend bool jsonToMeta(const QJsonValue&, int, MetaValue*, QString*);
    int m_type = 0;
    QVariant m_value;
};

// Converts `value` to meta-type `type`; error text (no value echoed) on a
// wrong form or an unsupported type.
bool jsonToMeta(const QJsonValue& value, int type, MetaValue* out, QString* error);

} // namespace console
