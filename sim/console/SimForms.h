// JSON forms of the simulated services' values (see simsvc/SimControl.h):
// injected callback arguments and answers are converted by what the service
// expects at each position, so a JSON string is a record (hex digits) where
// a record is expected and a text where a text is.
#pragma once

#include <QJsonArray>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include "simsvc/SimControl.h"

namespace console {

// Arguments for simsvc::inject(service, event, ...). Error text (empty on success).
QString injectArgs(simsvc::Service service, const QString& event, const QJsonArray& args, QVariantList* out);
// Value for simsvc::setAnswer(service, fn, ...). Error text (empty on success).
QString answerValue(simsvc::Service service, const QString& fn, const QJsonValue& value, QVariant* out);

// A JSON value in the generic forms: integers as int/qlonglong, other
// numbers as double, null as a null QVariant, strings as QString.
QVariant plainSimValue(const QJsonValue& value);

} // namespace console
