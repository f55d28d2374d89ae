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

// Makes the connections numbered first..last, in table order.
void connectRows(const Endpoints& ends, int first, int last);

// Rows that could not be connected so far (missing signal or slot).
int failedConnections();

} // namespace settingconnections
