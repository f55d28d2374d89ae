// Random service payloads of the right form for every callback the plug-in
// registered, shared by the callback storm and the growth run.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <climits>
#include <cstddef>
#include <cstring>
#include <random>
#include <vector>

#include "services/app_common.h"
#include "services/zel_net.h"
#include "sim/Tables.h"
#include "simsvc/SimControl.h"

namespace storm {

using simsvc::Service;
using simsvc::core::ArgKind;
using simsvc::core::ArgType;

// Both the target list and the callers' draining of the journals go by this array: a service left
// out gets no events, and its journal is not emptied between rounds.
constexpr Service kServices[] = {Service::Sound, Service::Common, Service::Net, Service::Wifi,
                                 Service::Process};

struct Target
{
    Service service;
    QString event;
    std::vector<ArgType> types;
    bool burstable; // the receiver does not take the arguments over
};

// Each draw advances m_rng without a lock, so every thread needs an object of its own. The same
// seed gives the same payloads only while the order of the draws stays the same.
class Payloads
{
public:
    explicit Payloads(quint32 seed) : m_rng(seed) {}

    // n must be at least 1, since a remainder by 0 is undefined; the result runs from 0 to n - 1.
    int below(int n) { return int(m_rng() % quint32(n)); }

    // Small values mostly: the codes, states and indices the services send;
    // now and then anything, the ends of the range included.
    int smallInt()
    {
        switch (below(8)) {
        case 0:
            return anyInt();
        case 1:
            return -below(4);
        default:
            return below(64);
        }
    }

    // Any int: one in four at an end of the range or next to it.
    int anyInt()
    {
        static const int kEdges[] = {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1, -1, 0};
        if (below(4) == 0)
            return kEdges[below(int(sizeof kEdges / sizeof kEdges[0]))];
        // The other three in four: a quarter of them any 32 bits, a quarter 0 to -3, half 0 to 39.
        switch (below(4)) {
        case 0:
            return int(m_rng());
        case 1:
            return -below(4);
        default:
            return below(40);
        }
    }

    // About three bytes in four are 0 to 2, the rest anything, so a text field inside the record
    // may have no closing zero.
    QByteArray record(int size)
    {
        QByteArray r(size, '\0');
        for (int i = 0; i < size; ++i)
            r[i] = char(below(4) == 0 ? below(256) : below(3));
        return r;
    }

    QString text(int maxLen = 24)
    {
        static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789,. _-:";
        QString t;
        const int n = below(maxLen + 1);
        for (int i = 0; i < n; ++i)
            t += QLatin1Char(kChars[below(int(sizeof kChars) - 1)]);
        // Comes on top of maxLen: with 24, up to 26 characters, which are 29 bytes in UTF-8.
        if (below(8) == 0)
            t += QStringLiteral("\u00e9\u4e2d");
        return t;
    }

    QVariant argument(const ArgType& type)
    {
        // Stands for a null pointer, which the kinds that can be null get once in 16 draws.
        const QVariant null = QVariant::fromValue(nullptr);
        switch (type.kind) {
        case ArgKind::Int:
            return smallInt();
        case ArgKind::UInt8:
            return below(256);
        case ArgKind::Double:
            // 0 to 20000 becomes -1000.0 to 1000.0 in steps of 0.1.
            return double(below(20001) - 10000) / 10.0;
        case ArgKind::Record:
            return record(type.size);
        case ArgKind::RecordPtr:
            return below(16) == 0 ? null : QVariant(record(type.size));
        case ArgKind::Text:
            return below(16) == 0 ? null : QVariant(text());
        case ArgKind::NetRecord: {
            if (below(16) == 0)
                return null;
            QString t;
            switch (below(3)) {
            case 0:
                // The text may hold commas itself, so there can be more than three fields. It has
                // no percent sign, so the later arg() calls find only their own markers.
                t = QStringLiteral("%1,%2,%3").arg(text(6)).arg(below(1000)).arg(below(1000));
                break;
            case 1:
                t = below(2) ? QStringLiteral("success") : QStringLiteral("fail");
                break;
            default:
                t = text(64);
                break;
            }
            // The length is in UTF-8 bytes, not characters: the two characters text() may append
            // count as 5.
            return QVariantMap{{QStringLiteral("text"), t}, {QStringLiteral("data_len"), t.toUtf8().size()}};
        }
        case ArgKind::StationList: {
            if (below(16) == 0)
                return null;
            const int n = below(5);
            QVariantList records;
            for (int i = 0; i < n; ++i) {
                station_info_t s;
                std::memset(&s, 0, sizeof s);
                const QByteArray mac =
                    QStringLiteral("aa:bb:cc:dd:ee:%1").arg(below(100), 2, 10, QLatin1Char('0')).toLatin1();
                // Copies at most one byte less than the field, so a zero from the memset still
                // ends the string.
                std::memcpy(s.mac, mac.constData(), size_t(qMin(mac.size(), int(sizeof s.mac) - 1)));
                const QByteArray name = text(16).toUtf8();
                std::memcpy(s.device_name, name.constData(),
                            size_t(qMin(name.size(), int(sizeof s.device_name) - 1)));
                s.station_count = n;
                QByteArray r(reinterpret_cast<const char*>(&s), int(sizeof s));
                // Pads or cuts to the size in the event table, whatever the size of the struct.
                r = r.leftJustified(type.size, '\0').left(type.size);
                records << r;
            }
            return records;
        }
        }
        return QVariant();
    }

private:
    std::mt19937 m_rng;
};

// A snapshot: callbacks registered later are missing, so callers first wait for the Wi-Fi ones,
// which come from a thread of the plug-in.
inline std::vector<Target> registeredTargets()
{
    std::vector<Target> out;
    for (const Service service : kServices) {
        const QStringList registered = simsvc::registered(service);
        for (const simsvc::core::EventInfo& info : simsvc::core::eventTable(service)) {
            if (registered.contains(info.name)) {
                bool burstable = true;
                for (const ArgType& t : info.types)
                    burstable = burstable && t.kind != ArgKind::StationList;
                out.push_back({service, info.name, info.types, burstable});
            }
        }
    }
    return out;
}

} // namespace storm
