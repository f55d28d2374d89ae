// libFuzzer target of the services' answers: what the plug-in gets back from
// every call it makes, in out-parameters and returned records.
//
// The plug-in is loaded like the HMI host does (dlopen, CreateAppControl with
// a QML engine's root context) against the simulated services, all in manual
// mode, so every out-parameter holds what the input put there. Each input is
// a list of steps; a step's first byte picks its kind:
//
//   answer: one function of one service's client library (any of them, as
//     the services list them), then its answer in the form of its
//     out-parameters, written unchecked, the way a broken service would:
//     ints over the whole range, doubles from raw bytes (NaN and infinities
//     included), texts of any bytes that may fill their buffer without a
//     terminator, records of any bytes, record arrays of 0..8 records with
//     any count (also one above the records, or negative), results of any
//     value. Handles are left alone: a null one only matters at attach time;
//   trigger: what makes the plug-in ask: a Wi-Fi state code that leads to a
//     query (scan results, client joined or left, connected, DNS set), or an
//     invokable of the controller with arguments of its types (small ints,
//     any texts);
//   read: every property of the controller, as QML reads them (the
//     pass-through getters ask the services).
//
// The answers are cleared at the start of each input; the controller lives
// once per process, so its own state carries over (a finding that does not
// reproduce alone is replayed with the inputs before it).
#include <QByteArray>
#include <QMetaMethod>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "FuzzInput.h"
#include "FuzzPlugin.h"
#include "MetaCall.h"
#include "sim/Tables.h"
#include "simsvc/SimControl.h"

namespace {

using fuzzinput::Reader;
using simsvc::Service;
using simsvc::core::FnInfo;
using simsvc::core::Out;
using simsvc::core::OutForm;

using fuzzplugin::kServices;
using fuzzplugin::settle;
constexpr int kMaxSteps = 48;
constexpr int kMaxRecords = 8;

// Invokables the host calls for its start-up only.
const char* const kNotCalled[] = {"startSettingApp", "registerWifiCallBack"};

// Wi-Fi state codes after which the plug-in queries the network manager.
const int kWifiTriggers[] = {49, 45, 46, 7, 2, 13, 3};

struct Function
{
    Service service;
    const FnInfo* info;
};

QObject* g_controller = nullptr;
std::vector<Function> g_functions;
std::vector<QMetaMethod> g_invokables;

int32_t anyInt(Reader& in)
{
    const uint8_t b = in.byte();
    if (b < 0xF0) {
        return int32_t(b) - 8;
    }
    switch (b) {
    case 0xF0:
        return INT32_MIN;
    case 0xF1:
        return INT32_MAX;
    default:
        return int32_t(in.u32());
    }
}

// Up to `size` bytes (a length byte; 0xFF: the whole buffer, with no room
// for a terminator).
QByteArray anyBytes(Reader& in, int size)
{
    const uint8_t b = in.byte();
    const int len = b == 0xFF ? size : int(b) % (size + 1);
    return in.bytes(size_t(len)).leftJustified(len, 'x');
}

QVariant outValue(Reader& in, const OutForm& out)
{
    switch (out.kind) {
    case Out::Int:
        return int(anyInt(in));
    case Out::UInt8:
        return int(in.byte());
    case Out::UInt16:
        return int(in.byte()) | (int(in.byte()) << 8);
    case Out::Double:
        return in.smallOrRawDouble();
    case Out::Text:
    case Out::Bytes:
        return anyBytes(in, out.size);
    case Out::Record:
        return in.bytes(size_t(out.size));
    case Out::RecordArray: {
        const int n = in.byte() % (kMaxRecords + 1);
        QVariantList records;
        for (int i = 0; i < n; ++i) {
            records << in.bytes(size_t(out.size));
        }
        int count = n;
        switch (in.byte() % 4) {
        case 0:
            break;
        case 1:
            count = n + 1; // one more than came
            break;
        default:
            count = anyInt(in);
            break;
        }
        return QVariantMap{{QStringLiteral("count"), count}, {QStringLiteral("records"), records}};
    }
    case Out::Handle:
        break;
    }
    return QVariant();
}

void setAnswer(Reader& in)
{
    const Function& f = g_functions[in.u32() % g_functions.size()];
    QVariant value;
    if (f.info->outs.empty()) {
        value = int(anyInt(in));
    } else if (f.info->outs.size() == 1) {
        value = outValue(in, f.info->outs.front());
    } else {
        QVariantList values;
        for (const OutForm& out : f.info->outs) {
            values << outValue(in, out);
        }
        value = values;
    }
    simsvc::core::storeAnswer(f.service, f.info->name, value);
}

// A value for a parameter of the invoked method; false for the types the
// target does not call with.
bool makeArg(pluginharness::MetaArg& arg, int type, Reader& in)
{
    QVariant v;
    switch (type) {
    case QMetaType::Int:
        // The calls only make the plug-in ask; the values QML passes are
        // the storm's business.
        v = int(in.byte()) - 8;
        break;
    case QMetaType::Bool:
        v = (in.byte() & 1) != 0;
        break;
    case QMetaType::Double:
        v = double(int(in.byte()) - 8);
        break;
    case QMetaType::QString:
        v = QString::fromUtf8(anyBytes(in, 64));
        break;
    default:
        return false;
    }
    return arg.set(type, v);
}

void invoke(Reader& in)
{
    if (g_invokables.empty()) {
        return;
    }
    const QMetaMethod& m = g_invokables[in.u32() % g_invokables.size()];
    pluginharness::MetaArg args[pluginharness::kMaxMetaArgs];
    for (int i = 0; i < m.parameterCount() && i < pluginharness::kMaxMetaArgs; ++i) {
        if (!makeArg(args[i], m.parameterType(i), in)) {
            return;
        }
    }
    (void)pluginharness::invoke(g_controller, m, args);
}

bool onlyIntArguments(const QMetaMethod& m)
{
    for (int i = 0; i < m.parameterCount(); ++i) {
        const int t = m.parameterType(i);
        if (t != QMetaType::Int && t != QMetaType::Bool && t != QMetaType::Double &&
            t != QMetaType::QString) {
            return false;
        }
    }
    return m.parameterCount() <= 10;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    g_controller = fuzzplugin::start(argc, argv, "fuzz_answers");

    for (const Service service : kServices) {
        for (const FnInfo& info : simsvc::core::functionTable(service)) {
            bool handle = false;
            for (const OutForm& out : info.outs) {
                handle = handle || out.kind == Out::Handle;
            }
            if (info.answerable && !handle) {
                g_functions.push_back({service, &info});
            }
        }
    }
    const QMetaObject* meta = g_controller->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        bool skip = m.methodType() != QMetaMethod::Method || m.access() != QMetaMethod::Public ||
                    !onlyIntArguments(m);
        for (const char* name : kNotCalled) {
            skip = skip || m.name() == name;
        }
        if (!skip) {
            g_invokables.push_back(m);
        }
    }
    std::fprintf(stderr, "fuzz_answers: %d functions, %d invokables\n", int(g_functions.size()),
                 int(g_invokables.size()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (const Service service : kServices) {
        for (const QString& fn : simsvc::functions(service)) {
            simsvc::clearAnswer(service, fn);
        }
    }
    Reader in(data, size);
    for (int n = 0; n < kMaxSteps && !in.atEnd(); ++n) {
        const uint8_t kind = in.byte();
        if (kind < 0x80) {
            setAnswer(in);
        } else if (kind < 0xB0) {
            const int code = kWifiTriggers[in.byte() % (sizeof kWifiTriggers / sizeof kWifiTriggers[0])];
            simsvc::inject(Service::Wifi, QStringLiteral("state"), {code});
        } else if (kind < 0xF0) {
            invoke(in);
        } else {
            settle();
            fuzzplugin::readProperties(g_controller);
        }
    }
    settle();
    fuzzplugin::readProperties(g_controller);
    settle();
    fuzzplugin::dropJournals();
    return 0;
}
