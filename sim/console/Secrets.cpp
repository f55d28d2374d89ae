#include "console/Secrets.h"

namespace console {

namespace {

struct SecretArg
{
    const char* signal;
    int index;
};

// Controller signals that carry a password or key, and the argument that does.
const SecretArg kSecretArgs[] = {
    {"aPPasswordChanged", 0},         // the hotspot password read from the network manager
    {"setWifiAPPasswdSingal", 0},     // the new hotspot password, to the Wi-Fi worker
    {"reqConnWifiSignal", 2},         // the station key, to the Wi-Fi worker
    {"requestHandSetSingal", 1},      // the key of a network added by hand
    {"lineDiagPSWConectWifiInfo", 1}, // the line test's record with the Wi-Fi key in it
    {"aboxNameOrPwChanged", 1},       // the common service's Wi-Fi password
};

const char* const kSecretProperties[] = {
    "handSetPasswd",  // the key of a network added by hand
    "sWifiAPPasswd",  // the hotspot password
    "sTboxSMSPasswd", // the T-Box security password (write-only)
};

} // namespace

bool isSecretSignalArg(const QByteArray& signal, int index, const QByteArray& parameterName)
{
    for (const SecretArg& s : kSecretArgs) {
        if (signal == s.signal && index == s.index)
            return true;
    }
    // Any other parameter named like a password.
    const QByteArray lower = parameterName.toLower();
    return lower.contains("passw");
}

bool isSecretProperty(const QString& name)
{
    for (const char* p : kSecretProperties) {
        if (name == QLatin1String(p))
            return true;
    }
    return name.contains(QLatin1String("passw"), Qt::CaseInsensitive);
}

} // namespace console
