// What the simulated services know about their client functions (the form of
// each out-parameter) and about their callbacks (the C signature of each
// event), and the conversions between those and the QVariant value forms.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "services/app_net.h"
#include "services/zel_net.h"
#include "simsvc/SimControl.h"
#include "simsvc/SimCore.h"

namespace simsvc {
namespace core {

// ---- Out-parameters ----------------------------------------------------------
enum class Out
{
    Int,         // int*
    UInt8,       // uint8_t*
    UInt16,      // uint16_t*
    Double,      // double*
    Text,        // char[size], zero-terminated UTF-8
    Bytes,       // char[size], raw bytes
    Record,      // record of `size` bytes
    RecordArray, // T** block + int* count, records of `size` bytes
    Handle,      // handle*; only a null handle can be answered
};

struct OutForm
{
    Out kind;
    int size;
};

struct FnInfo
{
    QString name;
    std::vector<OutForm> outs; // empty: the answer is the result
    bool answerable = true;    // false: no answer can be set (registration)
};

const std::vector<FnInfo>& functionTable(Service service);
const FnInfo* findFunction(Service service, const QString& fn);

// Error text (empty when `value` is an acceptable answer for `info`).
QString checkAnswer(const FnInfo& info, const QVariant& value);
// Writes a checked answer; returns the function's result.
int applyAnswer(const FnInfo& info, const QVariant& value, const std::vector<void*>& outs);

// ---- Callback arguments --------------------------------------------------------
enum class ArgKind
{
    Int,
    UInt8,
    Double,
    Record,      // by value, `size` bytes
    RecordPtr,   // pointer to a copy
    Text,        // const char*
    NetRecord,   // app_net_response_data*
    StationList, // station_info_t* heap array
};

struct ArgType
{
    ArgKind kind;
    int size;
};

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

// One converted callback argument; keeps the storage pointers refer to.
struct Arg
{
    qint64 i = 0;
    double d = 0.0;
    std::shared_ptr<QByteArray> bytes;
    std::unique_ptr<app_net_response_data> net;
    std::unique_ptr<station_info_t, FreeDeleter> list;
    bool null = false;
};

using Args = std::vector<Arg>;

struct EventInfo
{
    QString name;
    std::vector<ArgType> types;
    std::function<void(RawCallback, void*, Args&)> invoke;
    // Runs after the callback returned, on the service thread.
    std::function<void(Args&)> after;
};

const std::vector<EventInfo>& eventTable(Service service);
const EventInfo* findEvent(Service service, const QString& event);

// Converts `values` to the event's arguments; error text on a wrong count or form.
QString convertArgs(const EventInfo& info, const QVariantList& values, Args* out);

// ---- Value form helpers ------------------------------------------------------
bool isNullValue(const QVariant& v);
bool toInteger(const QVariant& v, qint64* out);
bool toReal(const QVariant& v, double* out);

} // namespace core
} // namespace simsvc
