// libapp-sound.so.0 on top of the simulated sound service.
#include "services/app_sound.h"

#include "simsvc/SimCore.h"

using simsvc::Service;
using simsvc::core::call;

// #name makes the function's own name the key given to call(), so it has to match the name
// soundAutomatic() stores under. SIM_SOUND_GETTER(app_sound_get_bass), for instance, asks for
// "app_sound_get_bass", which a set of SND_PARAM_BASS updates.
#define SIM_SOUND_GETTER(name)                                                                               \
    int name(int* value)                                                                                     \
    {                                                                                                        \
        return call(Service::Sound, #name, {}, {value});                                                     \
    }

extern "C" {

int app_sound_attach(void)
{
    return call(Service::Sound, "app_sound_attach", {});
}

int app_sound_register_callback(int client, app_sound_callback_t callback)
{
    // Both posts in soundAutomatic() go to the "sound" channel, so renaming it here alone would
    // cut off the confirmations.
    simsvc::core::registerCallback(Service::Sound, QStringLiteral("sound"),
                                   reinterpret_cast<simsvc::core::RawCallback>(callback), nullptr);
    return call(Service::Sound, "app_sound_register_callback", {client});
}

int app_sound_set_param_value(int param_id, int value)
{
    // Order and count matter: soundAutomatic() takes the first argument as the parameter id and
    // the second as the value, and ignores the call unless there are exactly two.
    return call(Service::Sound, "app_sound_set_param_value", {param_id, value});
}

int app_sound_set_beep_setting(int value)
{
    return call(Service::Sound, "app_sound_set_beep_setting", {value});
}

// The macros expand inside extern "C", which gives the getters C linkage. A new getter also needs
// a row in soundParams(), or a set call will not change what it reports.
SIM_SOUND_GETTER(app_sound_get_balance)
SIM_SOUND_GETTER(app_sound_get_fader)
SIM_SOUND_GETTER(app_sound_get_treble)
SIM_SOUND_GETTER(app_sound_get_middle)
SIM_SOUND_GETTER(app_sound_get_bass)
SIM_SOUND_GETTER(app_sound_get_eq)
SIM_SOUND_GETTER(app_sound_get_eq_band_1)
SIM_SOUND_GETTER(app_sound_get_eq_band_2)
SIM_SOUND_GETTER(app_sound_get_eq_band_3)
SIM_SOUND_GETTER(app_sound_get_eq_band_4)
SIM_SOUND_GETTER(app_sound_get_eq_band_5)
SIM_SOUND_GETTER(app_sound_get_autovol)
SIM_SOUND_GETTER(app_sound_get_limit_vol)
SIM_SOUND_GETTER(app_sound_get_navitts_vol)
SIM_SOUND_GETTER(app_sound_get_ent_vol)
SIM_SOUND_GETTER(app_sound_get_hft_talk_vol)
SIM_SOUND_GETTER(app_sound_get_carplay_vr_vol)
SIM_SOUND_GETTER(app_sound_get_beep_setting)
SIM_SOUND_GETTER(app_sound_get_bta_vol)
SIM_SOUND_GETTER(app_sound_get_icallecall_vol)

} // extern "C"
