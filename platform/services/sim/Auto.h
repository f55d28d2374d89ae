// Automatic behaviour of the simulated services: what a service does on its
// own, in automatic mode, after the plug-in called `fn` with `args` (journal
// value forms). Each service has one small function; extend the table of a
// service when a feature needs the service to react ("a set call changes what
// the matching getter answers and sends the confirmation or notification").
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include "simsvc/SimControl.h"

namespace simsvc {
namespace core {

void runAutomatic(Service service, const QString& fn, const QVariantList& args);
// What a getter answers in automatic mode while no answer is set for it: the
// simulated head unit's versions, product identifier and temperatures.
// Invalid for every other function (its out-parameters stay untouched).
QVariant automaticAnswer(Service service, const QString& fn);
// Back to the default settings of the automatic behaviour.
void resetAutomatic();

// The vehicle's position light (0 off = day, 1 on = night): see SimControl.h.
void switchPositionLight(int light);
// The vehicle's dimming levels (see SimControl.h): stores them and fills
// `report` with the dimming notification, the change flag set for each
// value that differs. Returns whether any did.
bool changeVehicleDimming(const int levels[6], QVariant* report);
// Remote-control permission `item` (0..13) becomes `value` in what the
// permission query answers; fills `report` with the notification (all 14
// positions). False when the item is out of range or the value was held.
bool changeRemotePermission(int item, int value, QVariant* report);
QList<int> vehicleDimmingLevels();
// The 14 permission states the permission query answers (0 without an answer).
QList<int> remotePermissionStates();

} // namespace core
} // namespace simsvc
