// The sound service's confirmations: response code -> sound event id -> the
// controller's property signals to re-read (SoundEvents.cpp).
#pragma once

class CSettingCtrl;

namespace soundevents {

// The event id of a response code that no row names.
constexpr int kUnknown = 23;

// The sound event id of a confirmation's response code; false (and kUnknown)
// for a code without one.
bool eventOf(int response, int& eventId);

// Emits the property signals of a confirmed sound event; an event without a
// row (14, 23) emits nothing.
void emitChanged(CSettingCtrl& ctrl, int eventId);

} // namespace soundevents
