// The records of the service clients by their field names: one table per
// record (built from the C layouts themselves), the named JSON form of a
// record, and the common service's event ids by their names.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

namespace simsvc {
namespace records {

struct Field
{
    enum Kind
    {
        Int,       // signed integer of `size` bytes
        UInt,      // unsigned integer of `size` bytes
        Text,      // char[count]: UTF-8, zero-padded (a terminator only when it fits)
        IntArray,  // count signed integers of `size` bytes each
        UIntArray, // count unsigned integers of `size` bytes each
    };
    const char* name;
    int offset;
    Kind kind;
    int size;  // bytes of one element
    int count; // elements (1 for a plain integer)
};

// A reading of a union record (the line-test payload).
struct Variant
{
    const char* name;
    std::vector<Field> fields;
};

struct Record
{
    const char* name; // the C type name
    int size;
    std::vector<Field> fields;     // a struct
    std::vector<Variant> variants; // a union: the object names one of them
};

const std::vector<Record>& table();
const Record* find(const QString& name);

// The record's bytes from its named form: an object of its fields (those
// left out are 0), for a union an object naming one of its readings. Error
// text (naming `what`) when a field is unknown, of the wrong kind or out of
// range.
QString encode(const Record& record, const QJsonObject& object, const QString& what, QByteArray* out);
// The named form of the record's bytes (shorter input is zero-padded); a
// union shows every reading. Key texts (wifi_psw, wifi_pw) read "***".
QJsonObject decode(const Record& record, const QByteArray& bytes);
// The table as JSON: [{"name", "size", "fields":[{"name","offset","type"}...]
// or "variants":[{"name","fields"}]}...].
QJsonArray describe();

// The record type of a record argument of an event, of a function's
// out-parameter, or of a journaled call's argument; null when it has none.
const Record* eventArg(const QString& service, const QString& event, int index);
const Record* answerOut(const QString& service, const QString& fn, int index);
const Record* callArg(const QString& service, const QString& fn, int index);

// The common service's event ids by name: "APP_COMM_EVT_DIMMING" or
// "dimming" gives 27; -1 when unknown.
int commonEventId(const QString& name);
QStringList commonEventNames();

} // namespace records
} // namespace simsvc
