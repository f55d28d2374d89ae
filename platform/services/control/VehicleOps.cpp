/*
 * Turns a named action with JSON arguments into a call on the simulated services. A single table
 * holds, per action, its name, argument kinds, help line and the function to call. run() looks the
 * name up, checks the argument count, converts the values one by one and only then calls the
 * function, so a call refused for its arguments changes nothing. Errors travel back as text, with
 * an empty string for success, and values read from the services go into the result object.
 * describe() reads the same table, so a new entry is runnable and listed in the help at once.
 */
#include "VehicleOps.h"

#include <QJsonArray>
#include <QJsonValue>
#include <cmath>
#include <functional>
#include <vector>

#include "simsvc/SimControl.h"

namespace vehicleops {

namespace {

enum class Arg
{
    Int,
    Number,
    Text,
};

// `args` gives both the exact number of arguments and the kind of each. The lambdas index their
// list without checks, so the highest a.at(n) in `run` must stay below the length of `args`.
struct Action
{
    const char* name;
    std::vector<Arg> args;
    const char* help;
    std::function<QString(const QVariantList&, QJsonObject*)> run; // error text, empty on success
};

const std::vector<Action>& actions()
{
    // Built on the first call and kept from then on, so the references handed out stay valid.
    // Names must be unique: run() stops at the first match and would never reach a second entry of
    // the same name.
    static const std::vector<Action> table = {
        {"positionLight",
         {Arg::Int},
         "positionLight(light): 0 off (day), 1 on (night); notifies when it changes",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setPositionLight(a.at(0).toInt());
             return QString();
         }},
        {"getPositionLight",
         {},
         "getPositionLight(): the position light",
         [](const QVariantList&, QJsonObject* r) {
             // Getters write through `r` unchecked, so a caller of run() has to pass a real object
             // for them.
             r->insert(QStringLiteral("value"), simsvc::positionLight());
             return QString();
         }},
        {"dimming",
         {Arg::Int, Arg::Int, Arg::Int, Arg::Int, Arg::Int, Arg::Int},
         "dimming(vehicleDay, vehicleNight, ipcDay, ipcNight, hudDay, hudNight): levels changed on the "
         "vehicle "
         "side; notifies event 27 with the flags of what changed",
         [](const QVariantList& a, QJsonObject*) {
             // The setter's own return value is passed on as the error text, unlike the entries
             // that return an empty QString because their setter's call yields nothing to report.
             return simsvc::setVehicleDimming(a.at(0).toInt(), a.at(1).toInt(), a.at(2).toInt(),
                                              a.at(3).toInt(), a.at(4).toInt(), a.at(5).toInt());
         }},
        {"getDimming",
         {},
         "getDimming(): the six levels in the same order",
         [](const QVariantList&, QJsonObject* r) {
             QJsonArray levels;
             for (int v : simsvc::vehicleDimming())
                 levels.append(v);
             r->insert(QStringLiteral("value"), levels);
             return QString();
         }},
        {"remotePermission",
         {Arg::Int, Arg::Int},
         "remotePermission(position, state): a remote-control permission changed on the vehicle side; "
         "notifies event 40 with all 14 positions when it differs",
         [](const QVariantList& a, QJsonObject*) {
             return simsvc::setRemotePermission(a.at(0).toInt(), a.at(1).toInt());
         }},
        {"netDataPlan",
         {Arg::Number, Arg::Number},
         "netDataPlan(usedMb, totalMb): what the usage query answers",
         [](const QVariantList& a, QJsonObject*) {
             // Declared as Number, not Int, so a fraction such as 512.5 gets through.
             simsvc::setNetDataPlan(a.at(0).toDouble(), a.at(1).toDouble());
             return QString();
         }},
        {"netAccountPassword",
         {Arg::Text},
         "netAccountPassword(text): the T-Box password the check compares with",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setNetAccountPassword(a.at(0).toString());
             return QString();
         }},
        {"netPasswordCheckCode",
         {Arg::Int},
         "netPasswordCheckCode(code): 2 compares, 1 network failure, other codes an unreachable server",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setNetPasswordCheckCode(a.at(0).toInt());
             return QString();
         }},
        {"netEmergencyContact",
         {Arg::Text},
         "netEmergencyContact(text): what the emergency contact query answers",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setNetEmergencyContact(a.at(0).toString());
             return QString();
         }},
        {"addNetwork",
         {Arg::Text, Arg::Text, Arg::Int, Arg::Int, Arg::Text},
         "addNetwork(ssid, bssid, authType, signalLevel, key): a network the scan reports (replaces one with "
         "the "
         "same BSSID); the key stays in the service",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::WifiNetwork n;
             n.ssid = a.at(0).toString();
             n.bssid = a.at(1).toString();
             n.authType = a.at(2).toInt();
             n.signalLevel = a.at(3).toInt();
             n.key = a.at(4).toString();
             return simsvc::addVisibleNetwork(n);
         }},
        {"removeNetwork",
         {Arg::Text},
         "removeNetwork(bssid): the network is gone (a station on it is disconnected)",
         [](const QVariantList& a, QJsonObject*) {
             return simsvc::removeVisibleNetwork(a.at(0).toString());
         }},
        {"clearNetworks",
         {},
         "clearNetworks(): no network visible",
         [](const QVariantList&, QJsonObject*) {
             simsvc::clearVisibleNetworks();
             return QString();
         }},
        {"scanDelay",
         {Arg::Int},
         "scanDelay(ms): how long a scan takes (200 ms by default)",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setWifiScanDelay(a.at(0).toInt());
             return QString();
         }},
        {"statusNameDelay",
         {Arg::Int},
         "statusNameDelay(queries): status reads after a connection that come without the network's name",
         [](const QVariantList& a, QJsonObject*) {
             simsvc::setWifiStatusNameDelay(a.at(0).toInt());
             return QString();
         }},
        {"addClient",
         {Arg::Text, Arg::Text},
         "addClient(mac, name): a device joins the hotspot",
         [](const QVariantList& a, QJsonObject*) {
             return simsvc::addHotspotClient(a.at(0).toString(), a.at(1).toString());
         }},
        {"removeClient",
         {Arg::Text},
         "removeClient(mac): a device leaves the hotspot",
         [](const QVariantList& a, QJsonObject*) { return simsvc::removeHotspotClient(a.at(0).toString()); }},
        {"wifiState",
         {},
         "wifiState(): the network manager's state (never a key or password)",
         [](const QVariantList&, QJsonObject* r) {
             // Answers under "state", where the other getters use "value".
             r->insert(QStringLiteral("state"), QJsonObject::fromVariantMap(simsvc::wifiState()));
             return QString();
         }},
    };
    return table;
}

// The article is part of the text because run() puts it straight after "must be".
QString kindName(Arg kind)
{
    switch (kind) {
    case Arg::Int:
        return QStringLiteral("an integer");
    case Arg::Number:
        return QStringLiteral("a number");
    case Arg::Text:
        return QStringLiteral("a string");
    }
    // Reached only by a value outside the enumerators. With no default label, compilers can warn
    // when a new kind is missing from the switch.
    return QString();
}

// Strict about JSON types: the string "1" is not taken as a number, nor 1 as a string. `*out` is
// written only on success.
bool convert(const QJsonValue& value, Arg kind, QVariant* out)
{
    switch (kind) {
    case Arg::Int: {
        if (!value.isDouble()) {
            return false;
        }
        const double d = value.toDouble();
        // Checked while still a double, because converting an out-of-range double to int is
        // undefined. 3.0 passes as 3; 2.5 and 2147483648 are refused.
        if (std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0) {
            return false;
        }
        *out = int(d);
        return true;
    }
    case Arg::Number:
        if (!value.isDouble()) {
            return false;
        }
        *out = value.toDouble();
        return true;
    case Arg::Text:
        if (!value.isString()) {
            return false;
        }
        *out = value.toString();
        return true;
    }
    return false;
}

} // namespace

QString run(const QString& action, const QJsonArray& args, QJsonObject* result)
{
    for (const Action& a : actions()) {
        if (action != QLatin1String(a.name)) {
            continue;
        }
        // There are no optional arguments: five values for "dimming" give "takes 6 argument(s),
        // got 5", followed by its help line. The check also keeps the a.args.at(i) below in range.
        if (args.size() != int(a.args.size())) {
            return QStringLiteral("vehicle action \"%1\" takes %2 argument(s), got %3: %4")
                .arg(action)
                .arg(a.args.size())
                .arg(args.size())
                .arg(QLatin1String(a.help));
        }
        QVariantList values;
        for (int i = 0; i < args.size(); ++i) {
            QVariant v;
            if (!convert(args.at(i), a.args.at(size_t(i)), &v)) {
                // Positions are counted from 1 for the reader: remotePermission with [3, "on"]
                // fails at i = 1 and reports "argument 2 must be an integer".
                return QStringLiteral("vehicle action \"%1\": argument %2 must be %3")
                    .arg(action)
                    .arg(i + 1)
                    .arg(kindName(a.args.at(size_t(i))));
            }
            values << v;
        }
        return a.run(values, result);
    }
    // No name matched; the comparison is exact, including case.
    QStringList names;
    for (const Action& a : actions()) {
        names << QLatin1String(a.name);
    }
    // The name comes from the caller, so it is cut to 64 characters. Passing both texts to one
    // arg() call matters: with chained calls, a "%2" inside the name would be replaced by the
    // list.
    return QStringLiteral("unknown vehicle action \"%1\" (known: %2)").arg(action.left(64), names.join(", "));
}

// Keeps the table's order, so related actions stay together in the help.
QStringList describe()
{
    QStringList out;
    for (const Action& a : actions()) {
        out << QLatin1String(a.help);
    }
    return out;
}

} // namespace vehicleops
