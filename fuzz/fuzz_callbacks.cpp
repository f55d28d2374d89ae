// libFuzzer target of the plug-in's service callbacks.
//
// The plug-in is loaded like the HMI host does (dlopen, CreateAppControl with
// a QML engine's root context) against the simulated services. Each input is
// a list of deliveries: a selector byte picks one of the callbacks registered
// at that moment (every service, every event), then the callback's arguments
// are taken from the input in the C signature the service declares: integers,
// bytes, doubles, records of their declared size, record pointers (or null),
// texts (any bytes, or null), telematics records (any text, any data_len, or
// null) and hotspot client lists (0..16 records, or null). Callbacks that a
// feature adds are covered as soon as the plug-in registers them.
//
// After the deliveries the GUI thread runs the queued slots and reads every
// property of the controller, as QML would. The controller lives once per
// process, so its state carries over from one input to the next: a finding
// that does not reproduce alone is replayed with the inputs before it
// (the fuzzer's corpus directory as the argument, in the logged order).
//
// Input per delivery: selector byte, then per argument:
//   int: one byte b (b < 0xF0: the value b - 8; else 4 bytes little endian);
//   uint8: one byte; double: one byte b (b < 0xF0: b - 8; else 8 raw bytes);
//   record: its size in bytes (fewer at the end of the input: zero-padded);
//   record pointer: a byte (0: null), then the record;
//   text: a length byte (0xFF: null; 0xFE: two more bytes of length), the bytes;
//   telematics record: a mode byte (0: null; bits 0-1 pick data_len: text
//     size, a byte up to the text size, a negative value), then the text;
//   client list: a count byte (0xFF: null, else modulo 17), the records; the
//     first record's station_count is brought into 0..count (negative ones
//     stay), as the service promises: the array holds that many elements.
#include <QByteArray>
#include <QCoreApplication>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "FuzzPlugin.h"
#include "sim/Tables.h"
#include "simsvc/SimControl.h"

namespace {

using simsvc::Service;

using fuzzplugin::kServices;
using fuzzplugin::settle;
constexpr int kMaxDeliveries = 64;

using fuzzinput::Reader;

struct Target
{
    Service service;
    QString event;
    std::vector<simsvc::core::ArgType> types;
};

QObject* g_controller = nullptr;

// The callbacks registered now, in service and event-table order.
std::vector<Target> registeredTargets()
{
    std::vector<Target> out;
    for (const Service service : kServices) {
        const QStringList registered = simsvc::registered(service);
        for (const simsvc::core::EventInfo& info : simsvc::core::eventTable(service)) {
            if (registered.contains(info.name)) {
                out.push_back({service, info.name, info.types});
            }
        }
    }
    return out;
}

QVariant intArg(Reader& in)
{
    const uint8_t b = in.byte();
    if (b < 0xF0) {
        return int(b) - 8;
    }
    return int(int32_t(in.u32()));
}

QByteArray textBytes(Reader& in, bool* isNull)
{
    const uint8_t b = in.byte();
    *isNull = b == 0xFF;
    if (*isNull) {
        return QByteArray();
    }
    size_t len = b;
    if (b == 0xFE) {
        len = size_t(in.byte()) | (size_t(in.byte()) << 8);
    }
    return in.bytes(len);
}

QVariant argument(Reader& in, const simsvc::core::ArgType& type)
{
    using simsvc::core::ArgKind;
    const QVariant null = QVariant::fromValue(nullptr);
    switch (type.kind) {
    case ArgKind::Int:
        return intArg(in);
    case ArgKind::UInt8:
        return int(in.byte());
    case ArgKind::Double:
        return in.smallOrRawDouble();
    case ArgKind::Record:
        return in.bytes(size_t(type.size));
    case ArgKind::RecordPtr:
        if (in.byte() == 0) {
            return null;
        }
        return in.bytes(size_t(type.size));
    case ArgKind::Text: {
        bool isNull = false;
        const QByteArray text = textBytes(in, &isNull);
        return isNull ? null : QVariant(text);
    }
    case ArgKind::NetRecord: {
        const uint8_t mode = in.byte();
        if (mode == 0) {
            return null;
        }
        bool isNull = false;
        const QByteArray text = textBytes(in, &isNull);
        int dataLen = text.size();
        switch (mode & 3) {
        case 1:
            dataLen = qMin(int(in.byte()), text.size());
            break;
        case 2:
            dataLen = -1 - int(in.byte());
            break;
        default:
            break;
        }
        QVariantMap map;
        map.insert(QStringLiteral("text"), text);
        map.insert(QStringLiteral("data_len"), dataLen);
        return map;
    }
    case ArgKind::StationList: {
        const uint8_t count = in.byte();
        if (count == 0xFF) {
            return null;
        }
        QVariantList records;
        const int n = count % 17;
        for (int i = 0; i < n; ++i) {
            QByteArray record = in.bytes(size_t(type.size)).leftJustified(type.size, '\0');
            if (i == 0) {
                // The one promise of the list: its first element's count of
                // elements is not more than the array holds.
                int32_t stations;
                std::memcpy(&stations, record.constData() + offsetof(station_info_t, station_count),
                            sizeof stations);
                if (stations > n) {
                    stations = int32_t(uint32_t(stations) % uint32_t(n + 1));
                }
                std::memcpy(record.data() + offsetof(station_info_t, station_count), &stations,
                            sizeof stations);
            }
            records << record;
        }
        return records;
    }
    }
    return QVariant();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_controller = fuzzplugin::start(argc, argv, "fuzz_callbacks");
    std::fprintf(stderr, "fuzz_callbacks: %d callbacks registered\n", int(registeredTargets().size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<Target> targets = registeredTargets();
    if (targets.empty()) {
        return 0;
    }
    Reader in(data, size);
    for (int n = 0; n < kMaxDeliveries && !in.atEnd(); ++n) {
        const Target& t = targets[in.byte() % targets.size()];
        QVariantList args;
        for (const simsvc::core::ArgType& type : t.types) {
            args << argument(in, type);
        }
        const QString error = simsvc::inject(t.service, t.event, args);
        if (!error.isEmpty() && !simsvc::registered(t.service).isEmpty() &&
            simsvc::registered(t.service).contains(t.event)) {
            std::fprintf(stderr, "fuzz_callbacks: inject %s/%s: %s\n",
                         qPrintable(simsvc::serviceName(t.service)), qPrintable(t.event), qPrintable(error));
            std::abort();
        }
        if (n % 8 == 7) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    }
    settle();
    fuzzplugin::readProperties(g_controller);
    fuzzplugin::dropJournals();
    return 0;
}
