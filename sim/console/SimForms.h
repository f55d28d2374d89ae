// JSON forms of the simulated services' values (see simsvc/SimControl.h),
// as the services' protocol converts them: injected callback arguments and
// answers are converted by what the service expects at each position, so a
// JSON string is a record (hex digits) where a record is expected and a
// text where a text is.
#pragma once

#include "simsvc/Protocol.h"

namespace console {

using simsvc::protocol::answerValue;
using simsvc::protocol::injectArgs;
inline QVariant plainSimValue(const QJsonValue& value)
{
    return simsvc::protocol::plainValue(value);
}

} // namespace console
