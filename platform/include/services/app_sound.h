// Client library of the sound service (libapp-sound.so.0).
//
// The sound service keeps tone, equalizer and volume settings. Getters fill
// their int out-parameter and leave it untouched when the service has nothing
// to say; the single setter app_sound_set_param_value() takes a parameter id
// and a value and is confirmed later through the callback with a response
// code and a result (0 = success). No handle: the client is process-wide.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef int snd_response_t;
typedef int snd_result_t;
typedef void (*app_sound_callback_t)(snd_response_t response, snd_result_t result);

int app_sound_attach(void);
int app_sound_register_callback(int client, app_sound_callback_t callback);

// Parameter ids of app_sound_set_param_value().
enum
{
    SND_PARAM_EQ = 0,
    SND_PARAM_BASS = 7,
    SND_PARAM_TREBLE = 8,
    SND_PARAM_BALANCE = 4,
    SND_PARAM_FADER = 5,
    SND_PARAM_NAVI_TTS_VOL = 9,
    SND_PARAM_HFT_TALK_VOL = 12,
    SND_PARAM_ENT_VOL = 13,
    SND_PARAM_AUTO_VOL = 15,
    SND_PARAM_MIDDLE = 17,
    SND_PARAM_ICALL_ECALL_VOL = 21,
    SND_PARAM_LIMIT_VOL = 22,
    SND_PARAM_SPEED_VOL = 24,
    SND_PARAM_BTA_VOL = 25,
    SND_PARAM_EQ_BAND_1 = 26,
    SND_PARAM_EQ_BAND_2 = 27,
    SND_PARAM_EQ_BAND_3 = 28,
    SND_PARAM_EQ_BAND_4 = 29,
    SND_PARAM_EQ_BAND_5 = 30,
    SND_PARAM_CARPLAY_VR_VOL = 31,
};

// Response codes of the confirmation callback.
enum
{
    SND_RESP_BALANCE = 5,
    SND_RESP_FADER = 6,
    SND_RESP_BASS = 7,
    SND_RESP_TREBLE = 8,
    SND_RESP_NAVI_TTS_VOL = 9,
    SND_RESP_10 = 10,
    SND_RESP_HFT_TALK_VOL = 12,
    SND_RESP_ENT_VOL = 13,
    SND_RESP_AUTO_VOL = 17,
    SND_RESP_EQ = 19,
    SND_RESP_MIDDLE = 22,
    SND_RESP_BEEP = 23,
    SND_RESP_ICALL_ECALL_VOL = 26,
    SND_RESP_LIMIT_VOL = 28,
    SND_RESP_BTA_VOL = 30,
    SND_RESP_EQ_BAND_1 = 31,
    SND_RESP_EQ_BAND_2 = 32,
    SND_RESP_EQ_BAND_3 = 33,
    SND_RESP_EQ_BAND_4 = 34,
    SND_RESP_EQ_BAND_5 = 35,
    SND_RESP_CARPLAY_VR_VOL = 36,
};

int app_sound_set_param_value(int param_id, int value);
// Touch tone; confirmed with SND_RESP_BEEP.
int app_sound_set_beep_setting(int value);

int app_sound_get_balance(int* value);
int app_sound_get_fader(int* value);
int app_sound_get_treble(int* value);
int app_sound_get_middle(int* value);
int app_sound_get_bass(int* value);
int app_sound_get_eq(int* value);
int app_sound_get_eq_band_1(int* value);
int app_sound_get_eq_band_2(int* value);
int app_sound_get_eq_band_3(int* value);
int app_sound_get_eq_band_4(int* value);
int app_sound_get_eq_band_5(int* value);
int app_sound_get_autovol(int* value);
int app_sound_get_limit_vol(int* value);
int app_sound_get_navitts_vol(int* value);
int app_sound_get_ent_vol(int* value);
int app_sound_get_hft_talk_vol(int* value);
int app_sound_get_carplay_vr_vol(int* value);
int app_sound_get_beep_setting(int* value);
int app_sound_get_bta_vol(int* value);
int app_sound_get_icallecall_vol(int* value);

#ifdef __cplusplus
}
#endif
