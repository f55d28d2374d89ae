// One row per sound confirmation: the service's response code, the sound event
// id the bridge hands to the controller, and the property signals it emits.
#include "SoundEvents.h"

#include "../SettingCtrl.h"

namespace soundevents {

namespace {

using Changed = void (CSettingCtrl::*)();

struct SoundEvent
{
    // Response codes and event ids are separate number ranges: response 23 is the touch tone and
    // maps to event 8, while event id 23 is kUnknown.
    int response;
    // Keep 23 out of this column, or unknown responses would start to emit that row's signals.
    int eventId;
    // Slots a row leaves out are null member pointers.
    Changed changed[3];
};

// clang-format off
constexpr SoundEvent kSoundEvents[] = {
    {5,  0,  {&CSettingCtrl::balanceChanged}},
    {6,  1,  {&CSettingCtrl::faderChanged}},
    {8,  2,  {&CSettingCtrl::trebleChanged}},
    {22, 3,  {&CSettingCtrl::middleChanged}},
    {7,  4,  {&CSettingCtrl::bassChanged}},
    {19, 6,  {&CSettingCtrl::equalizerChanged}},
    {17, 7,  {&CSettingCtrl::volSpeedCompensationChanged}},
    {23, 8,  {&CSettingCtrl::scrTouchVolChanged}},
    {28, 9,  {&CSettingCtrl::swtONLimitChanged}},
    {9,  10, {&CSettingCtrl::nAVIVolChanged, &CSettingCtrl::audiottsVolChanged, &CSettingCtrl::vrVolChanged}},
    {12, 11, {&CSettingCtrl::phoneVolChanged}},
    {13, 12, {&CSettingCtrl::mediaVolChanged}},
    {30, 13, {&CSettingCtrl::btaVolChanged}},
    {10, 14, {}},
    {31, 16, {&CSettingCtrl::band1Changed}},
    {32, 17, {&CSettingCtrl::band2Changed}},
    {33, 18, {&CSettingCtrl::band3Changed}},
    {34, 19, {&CSettingCtrl::band4Changed}},
    {35, 20, {&CSettingCtrl::band5Changed}},
    {26, 21, {&CSettingCtrl::ecallVolChanged}},
    {36, 22, {&CSettingCtrl::vrVolChanged, &CSettingCtrl::carplayvrVolChanged, &CSettingCtrl::audiottsVolChanged}},
};
// clang-format on

} // namespace

// Scans the rows in order, so the first match wins. eventId is written on both paths: 22 gives 3
// and true, 99 gives kUnknown and false.
bool eventOf(int response, int& eventId)
{
    for (const SoundEvent& e : kSoundEvents) {
        if (e.response == response) {
            eventId = e.eventId;
            return true;
        }
    }
    eventId = kUnknown;
    return false;
}

// Emits in row order; event 10 gives the navigation, audio-TTS and voice signals. Ids must stay
// unique, since the search stops at the first match.
void emitChanged(CSettingCtrl& ctrl, int eventId)
{
    for (const SoundEvent& e : kSoundEvents) {
        if (e.eventId == eventId) {
            for (Changed changed : e.changed) {
                // Calling a null member pointer is undefined, so empty slots are skipped.
                if (changed) {
                    (ctrl.*changed)();
                }
            }
            return;
        }
    }
}

} // namespace soundevents
