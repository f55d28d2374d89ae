// The simulated vehicle's and services' own state that scripts can change
// beyond answers and injections: position light, telematics data plan, ...
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace vehicleops {

// Runs `action` with `args`; returns an error text (empty on success) and may
// fill `result` with values to answer.
QString run(const QString& action, const QJsonArray& args, QJsonObject* result);

// "name(arguments): what it does", one line per action, for help and errors.
QStringList describe();

} // namespace vehicleops
