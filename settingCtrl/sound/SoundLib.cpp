// Sound: the bridge side of the sound service (tone, equalizer, volumes),
// its confirmations, and the audio and radio reset events of the common
// service.
#include <cstring>

#include "../CommonCall.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "SoundEvents.h"
#include "hmi/HmiLog.h"

namespace {

using SoundGetter = int (*)(int*);

// A getter: the out variable starts at the preset; whatever it holds after
// the call is the answer.
int soundGet(SoundGetter getter, int preset, const char* where, const char* format)
{
    // The getter's return code is ignored. If the service writes nothing, the caller receives the
    // preset and cannot tell it from a real reading.
    int value = preset;
    servicecall::traced(
        {2011, where, format}, [&] { getter(&value); }, value);
    return value;
}

// Sends one parameter to the service and returns nothing: the return value of the write is not
// looked at, and the outcome arrives later in notifyAppSoundCallBack().
void soundSet(int param, int value, const char* where, const char* format)
{
    servicecall::traced(
        {2011, where, format}, [&] { app_sound_set_param_value(param, value); }, value);
}

// Getters and setters that trace once: after the read, before the write.
int soundGetQuiet(SoundGetter getter, const char* where, const char* format)
{
    // There is no preset parameter here, so a getter that leaves the variable alone reads as 0.
    int value = 0;
    getter(&value);
    zel_debug_log(2011, 2, format, where, value);
    return value;
}

void soundSetQuiet(int param, int value, const char* where, const char* format)
{
    zel_debug_log(2011, 2, format, where, value);
    app_sound_set_param_value(param, value);
}

} // namespace

// ---- Tone -------------------------------------------------------------------

int CSettingLib::getBalance()
{
    // Balance, fader and the five bands fall back to 7, whereas treble, middle and bass fall back
    // to 14.
    return soundGet(app_sound_get_balance, 7, "getBalance()", "%s, iBalance = %d\n");
}

void CSettingLib::setBalance(int value)
{
    soundSet(SND_PARAM_BALANCE, value, "setBalance()", "%s, _bal = %d\n");
}

int CSettingLib::getFader()
{
    return soundGet(app_sound_get_fader, 7, "getFader()", "%s, iFader = %d\n");
}

void CSettingLib::setFader(int value)
{
    soundSet(SND_PARAM_FADER, value, "setFader()", "%s, _bal = %d\n");
}

int CSettingLib::getTreble()
{
    return soundGet(app_sound_get_treble, 14, "getTreble()", "%s, iTre = %d\n");
}

void CSettingLib::setTreble(int value)
{
    soundSet(SND_PARAM_TREBLE, value, "setTreble()", "%s, iTre = %d\n");
}

int CSettingLib::getMiddle()
{
    return soundGet(app_sound_get_middle, 14, "getMiddle()", "%s, iMiddle = %d\n");
}

void CSettingLib::setMiddle(int value)
{
    soundSet(SND_PARAM_MIDDLE, value, "setMiddle()", "%s, iMiddle = %d\n");
}

int CSettingLib::getBass()
{
    return soundGet(app_sound_get_bass, 14, "getBass()", "%s, iBass = %d\n");
}

void CSettingLib::setBass(int value)
{
    soundSet(SND_PARAM_BASS, value, "setBass()", "%s, iBass = %d\n");
}

// ---- Equalizer ----------------------------------------------------------------
// The service reports presets 4 and 5 in the opposite order from the one in
// which they are set; anything outside 0..6 becomes 6.

int CSettingLib::getEqualizer()
{
    // Indexed by the service's number, giving the page's number: 4 becomes 5, 5 becomes 4, and the
    // rest stay. The table has seven entries, so the range check below must come before the
    // lookup.
    static const int kFromService[] = {0, 1, 2, 3, 5, 4, 6};
    // The preset 0 maps to itself, so an unanswered read gives equalizer 0, not the 6 used for
    // out-of-range values.
    const int value = soundGet(app_sound_get_eq, 0, "getEqualizer()", "%s, iEq = %d\n");
    if (value < 0 || value > 6) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, iEq = %d\n", "getEqualizer()", value);
        return 6;
    }
    return kFromService[value];
}

void CSettingLib::setEqualizer(int value)
{
    // No swap on the way out: the swap in getEqualizer() alone makes up for the service's order.
    // Setting 4 sends 4, the service reports it as 5, and the getter turns that back into 4.
    // Swapping here as well would break the round trip.
    int sent = value;
    if (value < 0 || value > 6) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, iEq = %d\n", "setEqualizer()", value);
        sent = 6;
    }
    soundSet(SND_PARAM_EQ, sent, "setEqualizer()", "%s, iEq = %d\n");
}

int CSettingLib::getBand1()
{
    // The bands are read raw, without the range check or remapping that the equalizer preset gets.
    return soundGet(app_sound_get_eq_band_1, 7, "getBand1()", "%s, iBand1 = %d\n");
}

void CSettingLib::setBand1(int value)
{
    soundSet(SND_PARAM_EQ_BAND_1, value, "setBand1()", "%s, iBand1 = %d\n");
}

int CSettingLib::getBand2()
{
    return soundGet(app_sound_get_eq_band_2, 7, "getBand2()", "%s, iBand2 = %d\n");
}

void CSettingLib::setBand2(int value)
{
    soundSet(SND_PARAM_EQ_BAND_2, value, "setBand2()", "%s, iBand2 = %d\n");
}

int CSettingLib::getBand3()
{
    return soundGet(app_sound_get_eq_band_3, 7, "getBand3()", "%s, iBand3 = %d\n");
}

void CSettingLib::setBand3(int value)
{
    soundSet(SND_PARAM_EQ_BAND_3, value, "setBand3()", "%s, iBand3 = %d\n");
}

int CSettingLib::getBand4()
{
    return soundGet(app_sound_get_eq_band_4, 7, "getBand4()", "%s, iBand4 = %d\n");
}

void CSettingLib::setBand4(int value)
{
    soundSet(SND_PARAM_EQ_BAND_4, value, "setBand4()", "%s, iBand4 = %d\n");
}

int CSettingLib::getBand5()
{
    return soundGet(app_sound_get_eq_band_5, 7, "getBand5()", "%s, iBand5 = %d\n");
}

void CSettingLib::setBand5(int value)
{
    soundSet(SND_PARAM_EQ_BAND_5, value, "setBand5()", "%s, iBand5 = %d\n");
}

// ---- Volumes --------------------------------------------------------------------

int CSettingLib::getVolSpeedCompensation()
{
    // The volume getters from here on fall back to 0 when the service writes no value.
    return soundGet(app_sound_get_autovol, 0, "getVolSpeedCompensation()", "%s, iAutoVol = %d\n");
}

void CSettingLib::setVolSpeedCompensation(int value)
{
    soundSet(SND_PARAM_AUTO_VOL, value, "setVolSpeedCompensation()", "%s, iAutoVol = %d\n");
}

int CSettingLib::getSwtONLimit()
{
    return soundGet(app_sound_get_limit_vol, 0, "getSwtONLimit()", "%s, iSwtONLimit = %d\n");
}

void CSettingLib::setSwtONLimit(int value)
{
    soundSet(SND_PARAM_LIMIT_VOL, value, "setSwtONLimit()", "%s, iSwtONLimit = %d\n");
}

int CSettingLib::getNAVIVol()
{
    // getAudiottsVol() and getVRVol() read through this same service call, so the three getters
    // agree as long as the volume does not change between the reads.
    return soundGet(app_sound_get_navitts_vol, 0, "getNAVIVol()", "%s, iNAVIVol = %d\n");
}

void CSettingLib::setNAVIVol(int value)
{
    // Also the target of setAudiottsVol() and the first of the two writes in setVRVol().
    soundSet(SND_PARAM_NAVI_TTS_VOL, value, "setNAVIVol()", "%s, iNAVIVol = %d\n");
}

int CSettingLib::getMediaVol()
{
    return soundGet(app_sound_get_ent_vol, 0, "getMediaVol()", "%s, iMediaVol = %d\n");
}

void CSettingLib::setMediaVol(int value)
{
    soundSet(SND_PARAM_ENT_VOL, value, "setMediaVol()", "%s, iMediaVol = %d\n");
}

int CSettingLib::getPhoneVol()
{
    return soundGet(app_sound_get_hft_talk_vol, 0, "getPhoneVol()", "%s, iPhoneVol = %d\n");
}

void CSettingLib::setPhoneVol(int value)
{
    soundSet(SND_PARAM_HFT_TALK_VOL, value, "setPhoneVol()", "%s, iPhoneVol = %d\n");
}

// The abox volume has no service behind it.
int CSettingLib::getAboxVol()
{
    // A fixed 0, traced like a real reading so that the log still shows the call.
    const int value = 0;
    zel_debug_log(2011, 8, "%s, iAboxVol = %d\n", "getAboxVol()", value);
    return value;
}

void CSettingLib::setAboxVol(int value)
{
    zel_debug_log(2011, 8, "%s, iAboxVol = %d\n", "setAboxVol()", value);
}

int CSettingLib::getCarplayvrVol()
{
    return soundGet(app_sound_get_carplay_vr_vol, 0, "getCarplayvrVol()", "%s, iCarplayvrVol = %d\n");
}

void CSettingLib::setCarplayvrVol(int value)
{
    // Also the second write in setVRVol(), which overwrites whatever was set here.
    soundSet(SND_PARAM_CARPLAY_VR_VOL, value, "setCarplayvrVol()", "%s, iCarplayvrVol = %d\n");
}

int CSettingLib::getScrTouchVol()
{
    // The touch tone has its own pair of service calls instead of an SND_PARAM id, so it does not
    // go through soundSet().
    return soundGet(app_sound_get_beep_setting, 0, "getScrTouchVol()", "%s, iScrTouchVol = %d\n");
}

// The touch tone goes to the sound service and, as the abox status record, to
// the common service.
void CSettingLib::setScrTouchVol(int value)
{
    app_comm_abox_setting_status_t record;
    // Clear first, then let the init function fill in its values; the other way round, the memset
    // would wipe them.
    std::memset(&record, 0, sizeof(record));
    app_common_init_set_abox_status_struct(&record);

    zel_debug_log(2011, 2, "%s, iScrTouchVol = %d\n", "setScrTouchVol()", value);
    app_sound_set_beep_setting(value);
    // The abox item is the inverse of the sound setting: 0 is stored as 1, and 1 as 0. For any
    // other value the item keeps what the init function left there, though the sound service has
    // already received the value as given.
    if (value == 0) {
        record.item[APP_COMM_ABOX_ITEM_BEEP] = 1;
    } else if (value == 1) {
        record.item[APP_COMM_ABOX_ITEM_BEEP] = 0;
    }
    // The handle is loaded once into a local so that the check and the call below use the same
    // one, even if the member changes in between.
    app_common_handle_t handle = m_AppCommon.load();
    // Without an attached common service only the abox record is skipped; the sound service was
    // already told above.
    if (servicecall::attached(handle, "setScrTouchVol()")) {
        app_common_set_abox_setting_status(handle, record);
    }
    zel_debug_log(2011, 4, "%s, iScrTouchVol = %d\n", "setScrTouchVol()", value);
}

int CSettingLib::getBTAVol()
{
    // The quiet getters trace after the read, because the logged value exists only then.
    return soundGetQuiet(app_sound_get_bta_vol, "getBTAVol()", "%s, iBTAVol = %d\n");
}

void CSettingLib::setBTAVol(int value)
{
    soundSetQuiet(SND_PARAM_BTA_VOL, value, "setBTAVol()", "%s, iBTAVol = %d\n");
}

int CSettingLib::getAudiottsVol()
{
    return soundGetQuiet(app_sound_get_navitts_vol, "getAudiottsVol()", "%s, iAudiottsVol = %d\n");
}

void CSettingLib::setAudiottsVol(int value)
{
    // Same parameter as setNAVIVol(); only the trace differs.
    soundSetQuiet(SND_PARAM_NAVI_TTS_VOL, value, "setAudiottsVol()", "%s, iAudiottsVol = %d\n");
}

int CSettingLib::getEcallVol()
{
    // The e-call volume shares no parameter with the other volumes here, so its confirmation,
    // event 21, has a single signal.
    return soundGetQuiet(app_sound_get_icallecall_vol, "getEcallVol()", "%s, iEcallVol = %d\n");
}

void CSettingLib::setEcallVol(int value)
{
    soundSetQuiet(SND_PARAM_ICALL_ECALL_VOL, value, "setEcallVol()", "%s, iEcallVol = %d\n");
}

int CSettingLib::getVRVol()
{
    // Reads only the navigation/TTS half of what setVRVol() writes. If setCarplayvrVol() changes
    // the other half later, this getter does not show it.
    return soundGetQuiet(app_sound_get_navitts_vol, "getVRVol()", "%s, iVRVol = %d\n");
}

// The voice volume is both the navigation/TTS volume and the CarPlay voice volume.
void CSettingLib::setVRVol(int value)
{
    zel_debug_log(2011, 2, "%s, iVRVol = %d\n", "setVRVol()", value);
    // Two separate writes, with neither result checked, so one can take effect without the other.
    // Both must stay: getVRVol() reads the first and getCarplayvrVol() the second.
    app_sound_set_param_value(SND_PARAM_NAVI_TTS_VOL, value);
    app_sound_set_param_value(SND_PARAM_CARPLAY_VR_VOL, value);
}

void CSettingLib::setSpeedvol(int value)
{
    soundSet(SND_PARAM_SPEED_VOL, value, "setSpeedvol()", "%s, iSpeedvol = %d\n");
}

// ---- Audio reset ----------------------------------------------------------------

void CSettingLib::requestMediaRecovery()
{
    zel_debug_log(2011, 2, "%s\n", "requestMediaRecovery()");
    // One load for both check and use, as in setScrTouchVol().
    app_common_handle_t handle = m_AppCommon.load();
    // Without an attached common service no request is made, and the caller is not told: the
    // method returns nothing and emits nothing.
    if (servicecall::attached(handle, "requestMediaRecovery()")) {
        app_common_req_common_reset(handle);
    }
    zel_debug_log(2011, 4, "%s\n", "requestMediaRecovery()");
}

// ---- Service events (service threads) ---------------------------------------------

void CSettingLib::notifyAppSoundCallBack(snd_response_t response, snd_result_t result)
{
    zel_debug_log(2011, 2, "%s, response = %d, result = %d \n", "notifyAppSoundCallBack", response, result);
    // Failed results are traced and go no further, so settinglib_processFinish is emitted from
    // here only with result 0.
    if (result == 0) {
        int eventId = soundevents::kUnknown;
        // An unlisted response is logged as an error, yet the event is still emitted with
        // kUnknown. emitChanged() finds no row for it, so no property signal results. Response 5,
        // for comparison, gives event 0 and then balanceChanged.
        if (!soundevents::eventOf(response, eventId)) {
            app_errorlog_output("HMI", "LOG_ERR", "%s, response = %d\n", "notifyAppSoundCallBack", response);
        }
        emit settinglib_processFinish(eventId, 0);
        zel_debug_log(2011, 8, "%s, eventID = %d, iResult = %d \n", "notifyAppSoundCallBack", eventId, 0);
    }
    zel_debug_log(2011, 4, "%s, response = %d, result = %d \n", "notifyAppSoundCallBack", response, result);
}

// The abox asks for one volume step up (0) or down (1).
void CSettingLib::notifyAppCommonAboxSoundCallBack(app_com_abox_sound_sts_t sound_sts, void*)
{
    static const char* const where = "CSettingLib::notifyAppCommonAboxSoundCallBack()";
    zel_debug_log(2011, 8, "%s, notifyAppCommonAboxSoundCallBack sound_sts === %d\n", where, sound_sts);
    const int volume = getAboxVol();
    if (sound_sts == 0) {
        setAboxVol(volume + 2 > 29 ? 32 : volume + 4);
    } else if (sound_sts == 1) {
        setAboxVol(volume <= 1 ? 2 : volume);
    } else {
        // Any other status is logged and leaves the abox volume alone.
        app_errorlog_output("HMI", "LOG_ERR", "%s, sound_sts = %d\n", where, sound_sts);
    }
}

void CSettingLib::notifyAppCommonAudioResetCallBack(app_com_audio_reset_t audio_reset_value, void*)
{
    zel_debug_log(2011, 8, "%s,audio_reset_value = %d\n", "notifyAppCommonAudioResetCallBack()",
                  audio_reset_value);
    // Only the two codes that audioResetEvent() acts on pass, 0 for success and 1 for failure.
    // Other values end here with just the trace.
    if (audio_reset_value == 0 || audio_reset_value == 1) {
        emit audioResetChanged(audio_reset_value);
    }
}

void CSettingLib::notifyAppCommonRadioResetCallBack(app_com_radio_reset_t radio_reset_value, void*)
{
    zel_debug_log(2011, 8, "%s,radio_reset_value = %d\n", "notifyAppCommonRadioResetCallBack()",
                  radio_reset_value);
    // The same filter as for the audio reset, with a signal of its own so that the two outcomes
    // stay apart.
    if (radio_reset_value == 0 || radio_reset_value == 1) {
        emit radioResetChanged(radio_reset_value);
    }
}

// ---- C callbacks of the common service ----------------------------------------------

void setting_commom_abox_sound_callback(app_com_abox_sound_sts_t sound_sts, void* user_data)
{
    zel_debug_log(2011, 8, "%s,sound_sts = %d\n", "setting_commom_abox_sound_callback()", sound_sts);
    // A plain C function has no object to work on, so deliver() supplies the bridge. The lambda
    // captures by reference, so it must run before this callback returns; queueing it for later
    // would leave dangling references to the parameters.
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonAboxSoundCallBack(sound_sts, user_data); });
}

void setting_commom_audioreset_callback(app_com_audio_reset_t audio_reset_value, void* user_data)
{
    zel_debug_log(2011, 2, "%s, audio_reset_value = %d\n", "setting_commom_audioreset_callback()",
                  audio_reset_value);
    // The captured parameters live only as long as this call, as in the abox callback above.
    CSettingLib::deliver([&](CSettingLib* bridge) {
        bridge->notifyAppCommonAudioResetCallBack(audio_reset_value, user_data);
    });
}

void setting_commom_radioreset_callback(app_com_radio_reset_t radio_reset_value, void* user_data)
{
    zel_debug_log(2011, 2, "%s, radio_reset_value = %d\n", "setting_commom_radioreset_callback()",
                  radio_reset_value);
    // user_data is handed through, but the bridge method leaves it unnamed and unused.
    CSettingLib::deliver([&](CSettingLib* bridge) {
        bridge->notifyAppCommonRadioResetCallBack(radio_reset_value, user_data);
    });
}
