// Which values the console never shows: passwords and keys the controller
// carries in its signals and properties. One table, by name.
#pragma once

#include <QByteArray>
#include <QString>

namespace console {

// True when argument `index` of the controller signal `signal` (whose
// parameter is called `parameterName`) holds a password or key.
bool isSecretSignalArg(const QByteArray& signal, int index, const QByteArray& parameterName);
// True when the controller property `name` holds a password or key.
bool isSecretProperty(const QString& name);

} // namespace console
