// Sound: the controller side of the sound page. Every value lives in the
// sound service: getters ask it on each read, setters send and stay silent
// until the service confirms (slot_appsound_processResult).
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "SoundEvents.h"
#include "hmi/HmiLog.h"

namespace {

// Valid indices for setSpevol() and getSpevol() run from 0 to 28. m_speVol must hold at least this
// many entries, because both methods check an index against this count alone.
constexpr int kSpeVolCount = 29;

} // namespace

// ---- Tone -------------------------------------------------------------------

int CSettingCtrl::getBalance()
{
    zel_debug_log(2011, 8, "%s\n", "getBalance()");
    return m_settingLib->getBalance();
}

// No range check and no signal here: balanceChanged follows when event 0 arrives with result 0, or
// after a successful audio reset. Until then the page has no notice to re-read.
void CSettingCtrl::setBalance(int iBalance)
{
    zel_debug_log(2011, 8, "%s, iBalance = %d\n", "setBalance()", iBalance);
    m_settingLib->setBalance(iBalance);
}

int CSettingCtrl::getFader()
{
    zel_debug_log(2011, 8, "%s\n", "getFader()");
    return m_settingLib->getFader();
}

// Works like setBalance(); the confirming event for faderChanged is 1.
void CSettingCtrl::setFader(int iFader)
{
    zel_debug_log(2011, 8, "%s, iFader = %d\n", "setFader()", iFader);
    m_settingLib->setFader(iFader);
}

int CSettingCtrl::getTreble()
{
    zel_debug_log(2011, 8, "%s\n", "getTreble()");
    return m_settingLib->getTreble();
}

// trebleChanged comes with event 2, but also straight from setBand1() to setBand5(), so a slot on
// it must cope with a signal that no setTreble() call preceded.
void CSettingCtrl::setTreble(int iTre)
{
    zel_debug_log(2011, 8, "%s, iTre = %d\n", "setTreble()", iTre);
    m_settingLib->setTreble(iTre);
}

int CSettingCtrl::getMiddle()
{
    zel_debug_log(2011, 8, "%s\n", "getMiddle()");
    return m_settingLib->getMiddle();
}

// middleChanged comes with event 3 and, like the other two tone signals, from the band setters.
void CSettingCtrl::setMiddle(int iMiddle)
{
    zel_debug_log(2011, 8, "%s, iMiddle = %d\n", "setMiddle()", iMiddle);
    m_settingLib->setMiddle(iMiddle);
}

int CSettingCtrl::getBass()
{
    zel_debug_log(2011, 8, "%s\n", "getBass()");
    return m_settingLib->getBass();
}

// bassChanged comes with event 4 and from the band setters.
void CSettingCtrl::setBass(int iBass)
{
    zel_debug_log(2011, 8, "%s, iBass = %d\n", "setBass()", iBass);
    m_settingLib->setBass(iBass);
}

// ---- Equalizer ----------------------------------------------------------------

int CSettingCtrl::getEqualizer()
{
    zel_debug_log(2011, 8, "%s\n", "getEqualizer()");
    return m_settingLib->getEqualizer();
}

// The value is passed on unchecked; the bridge replaces anything outside 0..6, so -1 or 9 is sent
// as 6. equalizerChanged comes with event 6.
void CSettingCtrl::setEqualizer(int iEq)
{
    zel_debug_log(2011, 8, "%s, iEq = %d\n", "setEqualizer()", iEq);
    m_settingLib->setEqualizer(iEq);
}

// A band change moves the tone controls too: the page re-reads them at once.
int CSettingCtrl::getBand1()
{
    zel_debug_log(2011, 8, "%s\n", "getBand1()");
    return m_settingLib->getBand1();
}

// Only the tone signals are emitted here. band1Changed waits for event 16, so the band itself is
// re-read after the service confirms it.
void CSettingCtrl::setBand1(int iBand1)
{
    zel_debug_log(2011, 8, "%s, iBand1 = %d\n", "setBand1()", iBand1);
    m_settingLib->setBand1(iBand1);
    // The write has to come before these signals: a directly connected slot runs inside the emit
    // and calls the tone getters, which ask the service again.
    emit bassChanged();
    emit trebleChanged();
    emit middleChanged();
}

int CSettingCtrl::getBand2()
{
    zel_debug_log(2011, 8, "%s\n", "getBand2()");
    return m_settingLib->getBand2();
}

// Same order as setBand1(): write first, then the tone signals. band2Changed comes with event 17.
void CSettingCtrl::setBand2(int iBand2)
{
    zel_debug_log(2011, 8, "%s, iBand2 = %d\n", "setBand2()", iBand2);
    m_settingLib->setBand2(iBand2);
    emit bassChanged();
    emit trebleChanged();
    emit middleChanged();
}

int CSettingCtrl::getBand3()
{
    zel_debug_log(2011, 8, "%s\n", "getBand3()");
    return m_settingLib->getBand3();
}

// band3Changed comes with event 18, separately from the tone signals below.
void CSettingCtrl::setBand3(int iBand3)
{
    zel_debug_log(2011, 8, "%s, iBand3 = %d\n", "setBand3()", iBand3);
    m_settingLib->setBand3(iBand3);
    emit bassChanged();
    emit trebleChanged();
    emit middleChanged();
}

int CSettingCtrl::getBand4()
{
    zel_debug_log(2011, 8, "%s\n", "getBand4()");
    return m_settingLib->getBand4();
}

// band4Changed comes with event 19, separately from the tone signals below.
void CSettingCtrl::setBand4(int iBand4)
{
    zel_debug_log(2011, 8, "%s, iBand4 = %d\n", "setBand4()", iBand4);
    m_settingLib->setBand4(iBand4);
    emit bassChanged();
    emit trebleChanged();
    emit middleChanged();
}

int CSettingCtrl::getBand5()
{
    zel_debug_log(2011, 8, "%s\n", "getBand5()");
    return m_settingLib->getBand5();
}

// band5Changed comes with event 20, the last of the five consecutive band events.
void CSettingCtrl::setBand5(int iBand5)
{
    zel_debug_log(2011, 8, "%s, iBand5 = %d\n", "setBand5()", iBand5);
    m_settingLib->setBand5(iBand5);
    emit bassChanged();
    emit trebleChanged();
    emit middleChanged();
}

// ---- Page state -------------------------------------------------------------------

bool CSettingCtrl::getSoundBack()
{
    zel_debug_log(2011, 8, "%s\n", "getSoundBack()");
    return m_soundBackVisible;
}

void CSettingCtrl::setSoundBack(bool bSoundBackVisible)
{
    zel_debug_log(2011, 8, "%s, bSoundBackVisible = %d\n", "setSoundBack()", int(bSoundBackVisible));
    // The field is stored before the signal so that a slot calling getSoundBack() sees the new
    // value. There is no comparison with the old one: setting the same value again still emits.
    m_soundBackVisible = bSoundBackVisible;
    emit soundBackChanged();
}

// ---- Volumes --------------------------------------------------------------------

int CSettingCtrl::getVolSpeedCompensation()
{
    zel_debug_log(2011, 8, "%s\n", "getVolSpeedCompensation()");
    return m_settingLib->getVolSpeedCompensation();
}

// volSpeedCompensationChanged comes with event 7. This setting is separate from setSpeedvol() and
// from the table behind setSpevol(), which each take their own path.
void CSettingCtrl::setVolSpeedCompensation(int iAutoVol)
{
    zel_debug_log(2011, 8, "%s, iAutoVol = %d\n", "setVolSpeedCompensation()", iAutoVol);
    m_settingLib->setVolSpeedCompensation(iAutoVol);
}

int CSettingCtrl::getSwtONLimit()
{
    zel_debug_log(2011, 8, "%s\n", "getSwtONLimit()");
    return m_settingLib->getSwtONLimit();
}

// swtONLimitChanged comes with event 9.
void CSettingCtrl::setSwtONLimit(int iSwtONLimit)
{
    zel_debug_log(2011, 8, "%s, iSwtONLimit = %d\n", "setSwtONLimit()", iSwtONLimit);
    m_settingLib->setSwtONLimit(iSwtONLimit);
}

int CSettingCtrl::getNAVIVol()
{
    zel_debug_log(2011, 8, "%s\n", "getNAVIVol()");
    return m_settingLib->getNAVIVol();
}

// The bridge writes the same service parameter for this volume and for setAudiottsVol(), so a
// change here also changes what getAudiottsVol() and getVRVol() read. Event 10 therefore signals
// all three.
void CSettingCtrl::setNAVIVol(int iNAVIVol)
{
    zel_debug_log(2011, 8, "%s, iNAVIVol = %d\n", "setNAVIVol()", iNAVIVol);
    m_settingLib->setNAVIVol(iNAVIVol);
}

int CSettingCtrl::getMediaVol()
{
    zel_debug_log(2011, 8, "%s\n", "getMediaVol()");
    return m_settingLib->getMediaVol();
}

// mediaVolChanged comes with event 12. The value goes out as given; the two-step offset exists
// only in setVRCtrlVol().
void CSettingCtrl::setMediaVol(int iMediaVol)
{
    zel_debug_log(2011, 8, "%s, iMediaVol = %d\n", "setMediaVol()", iMediaVol);
    m_settingLib->setMediaVol(iMediaVol);
}

int CSettingCtrl::getPhoneVol()
{
    zel_debug_log(2011, 8, "%s\n", "getPhoneVol()");
    return m_settingLib->getPhoneVol();
}

// phoneVolChanged comes with event 11.
void CSettingCtrl::setPhoneVol(int iPhoneVol)
{
    zel_debug_log(2011, 8, "%s, iPhoneVol = %d\n", "setPhoneVol()", iPhoneVol);
    m_settingLib->setPhoneVol(iPhoneVol);
}

int CSettingCtrl::getAboxVol()
{
    zel_debug_log(2011, 8, "%s\n", "getAboxVol()");
    return m_settingLib->getAboxVol();
}

// The bridge only logs this value, so getAboxVol() keeps returning 0 whatever is set here, and no
// event in the table emits aboxVolChanged.
void CSettingCtrl::setAboxVol(int iAboxVol)
{
    zel_debug_log(2011, 8, "%s, iAboxVol = %d\n", "setAboxVol()", iAboxVol);
    m_settingLib->setAboxVol(iAboxVol);
}

int CSettingCtrl::getCarplayvrVol()
{
    zel_debug_log(2011, 8, "%s\n", "getCarplayvrVol()");
    return m_settingLib->getCarplayvrVol();
}

// carplayvrVolChanged comes with event 22. setVRVol() writes the same service parameter, so the
// later of the two calls wins.
void CSettingCtrl::setCarplayvrVol(int iCarplayvrVol)
{
    zel_debug_log(2011, 8, "%s, iCarplayvrVol = %d\n", "setCarplayvrVol()", iCarplayvrVol);
    m_settingLib->setCarplayvrVol(iCarplayvrVol);
}

int CSettingCtrl::getScrTouchVol()
{
    zel_debug_log(2011, 8, "%s\n", "getScrTouchVol()");
    return m_settingLib->getScrTouchVol();
}

// scrTouchVolChanged comes with event 8. The bridge informs two services, and the abox record it
// sends carries the inverse of 0 and 1.
void CSettingCtrl::setScrTouchVol(int iScrTouchVol)
{
    zel_debug_log(2011, 8, "%s, iScrTouchVol = %d\n", "setScrTouchVol()", iScrTouchVol);
    m_settingLib->setScrTouchVol(iScrTouchVol);
}

// The Bluetooth audio, audio-TTS, e-call and voice volumes trace in the bridge only.
int CSettingCtrl::getBTAVol()
{
    return m_settingLib->getBTAVol();
}

void CSettingCtrl::setBTAVol(int iBTAVol)
{
    m_settingLib->setBTAVol(iBTAVol);
}

int CSettingCtrl::getAudiottsVol()
{
    return m_settingLib->getAudiottsVol();
}

// This shares its service parameter with setNAVIVol(): the two are one volume under two names, and
// the last write holds for both.
void CSettingCtrl::setAudiottsVol(int iAudiottsVol)
{
    m_settingLib->setAudiottsVol(iAudiottsVol);
}

int CSettingCtrl::getEcallVol()
{
    return m_settingLib->getEcallVol();
}

void CSettingCtrl::setEcallVol(int iEcallVol)
{
    m_settingLib->setEcallVol(iEcallVol);
}

int CSettingCtrl::getVRVol()
{
    return m_settingLib->getVRVol();
}

// One call makes two service writes, the navigation/TTS volume and the CarPlay voice volume, so it
// overrides earlier values of setNAVIVol(), setAudiottsVol() and setCarplayvrVol(). getVRVol()
// reads back the first of the two.
void CSettingCtrl::setVRVol(int iVRVol)
{
    m_settingLib->setVRVol(iVRVol);
}

// Voice control changes one source volume; the flag names the source. Every
// source but navigation takes the value two steps up.
void CSettingCtrl::setVRCtrlVol(int iVolValue, int flag)
{
    zel_debug_log(2011, 8, "%s, iVolValue = %d\n", "setVRCtrlVol()", iVolValue);
    zel_debug_log(2011, 8, "%s, volTyep = %d\n", "setVRCtrlVol()", flag);
    // The range applies to the value before the offset: with flag 1, 0 is sent as 2 and 30 as 32,
    // while -1 and 31 are dropped with no error log. With flag 0, 30 stays 30.
    if (iVolValue < 0 || iVolValue > 30) {
        return;
    }
    switch (flag) {
    case 0:
        m_settingLib->setNAVIVol(iVolValue);
        break;
    case 1:
        m_settingLib->setMediaVol(iVolValue + 2);
        break;
    case 2:
        m_settingLib->setBTAVol(iVolValue + 2);
        break;
    case 3:
        m_settingLib->setPhoneVol(iVolValue + 2);
        break;
    case 4:
        m_settingLib->setCarplayvrVol(iVolValue + 2);
        break;
    // An unknown flag changes nothing; its number appears only in the trace above.
    default:
        break;
    }
}

// This goes to the service as one parameter and does not touch the m_speVol table, despite the
// similar name of setSpevol().
void CSettingCtrl::setSpeedvol(int iSpeedvol)
{
    zel_debug_log(2011, 8, "%s, iSpeedvol = %d\n", "setSpeedvol()", iSpeedvol);
    m_settingLib->setSpeedvol(iSpeedvol);
}

// The speed volume table has 29 entries; an index outside it is refused.
void CSettingCtrl::setSpevol(int index, int iSpevol)
{
    zel_debug_log(2011, 8, "%s, index = %d, iSpevol = %d\n", "setSpevol()", index, iSpevol);
    if (index < 0 || index >= kSpeVolCount) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, index = %d\n", "setSpevol()", index);
        return;
    }
    // The entry stays in the controller: nothing is sent to the service and no signal is emitted,
    // so a reader must call getSpevol() to see the change.
    m_speVol[index] = iSpevol;
}

int CSettingCtrl::getSpevol(int index)
{
    zel_debug_log(2011, 8, "%s, index = %d\n", "getSpevol()", index);
    if (index < 0 || index >= kSpeVolCount) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, index = %d\n", "getSpevol()", index);
        // A refused index, such as 29, reads as 0, which a caller cannot tell from a stored 0
        // except by the error log.
        return 0;
    }
    return m_speVol[index];
}

// ---- Confirmations ------------------------------------------------------------------

void CSettingCtrl::slot_appsound_processResult(int eventid, int result)
{
    zel_debug_log(2011, 8, "%s, eventid = %d, result = %d \n", "processEvent()", eventid, result);
    // A failed change emits no property signal, so nothing prompts the page to re-read.
    if (result != 0) {
        return;
    }
    // The event table picks the signals; for example, event 3 emits middleChanged and event 23
    // emits nothing.
    soundevents::emitChanged(*this, eventid);
}

// ---- Audio and radio reset ------------------------------------------------------------

void CSettingCtrl::requestMediaRecovery()
{
    zel_debug_log(2011, 8, "%s\n", "requestMediaRecovery()");
    // The page hears of the request before the bridge makes it. The signal therefore says that a
    // reset was asked for, not that the service took it.
    emit mediaresetReq();
    m_settingLib->requestMediaRecovery();
}

// After a successful reset every sound value is re-read.
void CSettingCtrl::audioResetEvent(int audio_reset_value)
{
    zel_debug_log(2011, 8, "%s, audio_reset_value = %d\n", "CSettingCtrl::audioResetEvent()",
                  audio_reset_value);
    // 0 means success and 1 failure; any other value is only traced. The success signal goes out
    // first, and the property signals then make their readers call the getters again.
    if (audio_reset_value == 0) {
        emit audioresetSucess();
        emit volSpeedCompensationChanged();
        emit swtONLimitChanged();
        emit nAVIVolChanged();
        emit mediaVolChanged();
        emit phoneVolChanged();
        emit aboxVolChanged();
        emit carplayvrVolChanged();
        emit scrTouchVolChanged();
        emit balanceChanged();
        emit faderChanged();
        emit trebleChanged();
        emit middleChanged();
        emit bassChanged();
        emit equalizerChanged();
        emit btaVolChanged();
        emit band1Changed();
        emit band2Changed();
        emit band3Changed();
        emit band4Changed();
        emit band5Changed();
    } else if (audio_reset_value == 1) {
        emit audioresetFailed();
    }
}

// Uses the same 0 and 1 codes as audioResetEvent(), but reports the outcome only and emits no
// property signals.
void CSettingCtrl::radioResetEvent(int radio_reset_value)
{
    zel_debug_log(2011, 8, "%s, radio_reset_value = %d\n", "CSettingCtrl::radioResetEvent()",
                  radio_reset_value);
    if (radio_reset_value == 0) {
        emit radioresetSucess();
    } else if (radio_reset_value == 1) {
        emit radioresetFailed();
    }
}
