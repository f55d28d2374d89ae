// The controller's connection table (see SettingConnections.cpp).
#pragma once

#include <atomic>

class QObject;

namespace settingconnections {

constexpr int kConnectionCount = 114;

struct Endpoints
{
    QObject* controller;
    QObject* bridge;
    QObject* worker;
    QObject* sleepOutTimer;
    QObject* usmTimer;
    QObject* connSSIDTimer;
    QObject* backgroundTimer;
};

// The constructor's steps that make connections, in the order it takes them.
enum class Phase
{
    SleepOutTimer,     // once the sleep-out timer exists
    PlainBridgeEvents, // bridge signals with plain arguments
    RecordEvents,      // once the record types are registered
    LateBridgeEvents,  // after the quick-link positions are reset
    Worker,            // once the Wi-Fi worker runs, and the SSID row after it
};

// Makes the connections of one phase, in table order.
void connectPhase(const Endpoints& ends, Phase phase);

// Rows that could not be connected so far (missing signal or slot).
int failedConnections();

} // namespace settingconnections
