/*
 * Turns flags and counters that the controller and its bridge keep anyway into a list of maps that
 * describes what is still open. requests() rebuilds the list at each read: first the bridge's
 * requests, then the query for the network name, then the line check, so the order of the entries
 * is fixed. No result is stored and the property has no change signal, so a tool has to poll it.
 * nameTimer() gives timers the names that the "timer" entries can refer to.
 */
#include "SettingPending.h"

#include <QTimer>
#include <QVariantMap>

#include "SettingCtrl.h"
#include "SettingLib.h"

void nameTimer(QTimer* timer, const char* name, const char* purpose)
{
    timer->setObjectName(QLatin1String(name));
    timer->setProperty("purpose", QLatin1String(purpose));
}

// The controller serves as QObject parent, which ties this object's life to it, and as the pointer
// that requests() reads through. It must not be null.
CSettingPending::CSettingPending(CSettingCtrl* controller) : QObject(controller), m_controller(controller)
{
    setObjectName(QStringLiteral("settingCtrlPending"));
}

// GUI thread: the controller's members are read as they are; the bridge's
// flags that the services' threads write are atomics.
QVariantList CSettingPending::requests() const
{
    const CSettingCtrl& c = *m_controller;
    QVariantList out;
    // Without a bridge the four requests below are left out, while the two kept by the controller
    // itself can still be listed.
    if (const CSettingLib* lib = c.m_settingLib) {
        if (lib->brightnessPending() == 1) {
            out << QVariantMap{
                {QStringLiteral("request"), QStringLiteral("brightness")},
                {QStringLiteral("sent"), QStringLiteral("app_common_set_dimming_setting")},
                {QStringLiteral("value"), lib->brightnessSent()},
                {QStringLiteral("echoesDue"), lib->brightnessEchoesDue()},
                {QStringLiteral("awaiting"), QStringLiteral("the dimming notification (event 27)")},
                {QStringLiteral("timer"), QStringLiteral("brightnessTimer")}};
        }
        if (lib->gpsTimeFlag() == 1) {
            out << QVariantMap{
                {QStringLiteral("request"), QStringLiteral("navigationTime")},
                {QStringLiteral("awaiting"), QStringLiteral("a valid navigation time (event 57)")}};
        }
        if (lib->battOnRecoveryPending() == 1) {
            out << QVariantMap{{QStringLiteral("request"), QStringLiteral("wifiRecovery")},
                               {QStringLiteral("awaiting"),
                                QStringLiteral("the network manager's registration, which writes the saved "
                                               "switches back")}};
        }
        // A state with several values: anything but 0 counts as open, where the flags above have
        // to be exactly 1.
        if (lib->vehicleResetState() != 0) {
            out << QVariantMap{{QStringLiteral("request"), QStringLiteral("vehicleReset")},
                               {QStringLiteral("sent"), QStringLiteral("app_common_req_forbid_back_up")},
                               {QStringLiteral("awaiting"), QStringLiteral("the reset flag cleared")}};
        }
    }
    // The running timer marks the query as open; the retry count alone would not tell. A count of
    // 0 is shown as 1 query, 3 as 4, and from 6 on the figure stays at 7 even if the timer ticks
    // on.
    if (c.m_pConnSSIDTimer && c.m_pConnSSIDTimer->isActive()) {
        // One query at the start and one on each of the first six ticks.
        out << QVariantMap{{QStringLiteral("request"), QStringLiteral("connectedNetworkName")},
                           {QStringLiteral("sent"), QStringLiteral("zel_wpa_get_wifi_status")},
                           {QStringLiteral("queries"), qMin(c.m_connSSIDRetryCount + 1, 7)},
                           {QStringLiteral("awaiting"), QStringLiteral("the connected network's name")},
                           {QStringLiteral("timer"), QStringLiteral("connSSIDTimer")}};
    }
    if (c.m_lineDiagWifiState == 1) {
        out << QVariantMap{{QStringLiteral("request"), QStringLiteral("lineWifiCheck")},
                           {QStringLiteral("ssid"), c.m_lineConnSSID},
                           {QStringLiteral("awaiting"), QStringLiteral("a scan list holding the network")}};
    }
    return out;
}
