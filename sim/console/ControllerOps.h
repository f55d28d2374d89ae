// The console's "get", "set" and "call" on a controller object, for every
// place that acts on the controller the way a script does (the console, the
// window's screens while a session is recorded): one conversion of values.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <functional>

namespace console {

// A property's value as "get" answers it (a secret property reads "***").
QJsonValue propertyValue(QObject* object, const QMetaProperty& property);

// {"name", "value"}: writes the property; the console's answer.
QJsonObject setProperty(QObject* object, const QJsonObject& request);

// Public methods QML cannot see: sets `handled` when `name` is one of them.
using HostCall = std::function<QJsonObject(const QString& name, const QJsonArray& args, bool* handled)>;

// {"name", "args"}: calls the public method of that name whose parameters
// take the arguments; the console's answer ("value": the result).
QJsonObject callMethod(QObject* object, const QJsonObject& request, const HostCall& hostCall = {});

} // namespace console
