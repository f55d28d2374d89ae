// Display: brightness, dimming, backlight, head-up display and background.
//
// The vehicle dimming level follows the service: a user change is only sent,
// and the member and its key change when the service echoes it in a dimming
// notification. Cluster and head-up display offsets are stored at once.
// Day or night is asked from the service at every use.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

namespace {

// Pace and limit of the background check: setBackgroundForMirrorlink starts the timer with the
// interval, and getBackgroundSlot compares its count with the limit.
constexpr int kBackgroundIntervalMs = 200;
constexpr int kBackgroundMaxRetries = 5;

// Both ends are valid levels. The value 16, with which DisplayLib marks a vehicle level as
// unchanged, falls just outside and is therefore never stored as a level.
bool vehicleLevelInRange(int value)
{
    return value >= 0 && value <= 15;
}

// Range for cluster and head-up display offsets. It excludes 15, the mark DisplayLib uses for an
// unchanged offset.
bool offsetInRange(int value)
{
    return value >= 3 && value <= 11;
}

} // namespace

// ---- Properties ---------------------------------------------------------------

int CSettingCtrl::getBrightness()
{
    // Two levels are kept, one for lights on and one for lights off, and the status picks between
    // them. With darkon 4 and darkoff 7, a status of 1 gives 4 and a status of 0 gives 7.
    const int night = m_settingLib->getDayNightStatus();
    const int value = night == 1 ? m_dimmingVehicleDarkon : m_dimmingVehicleDarkoff;
    zel_debug_log(2002, 8, "%s, iBrightness = %d\n", "getBrightness()", value);
    return value;
}

void CSettingCtrl::setBrightness(int iBrightness)
{
    zel_debug_log(2002, 8, "%s, iBrightness = %d\n", "setBrightness()", iBrightness);
    // The status decides which of the two levels the bridge changes; the other one is sent as
    // unchanged. The getter keeps returning the old level until vehicleBrightnessState takes in
    // the echo.
    const int status = m_settingLib->getDayNightStatus();
    m_settingLib->setBrightness(iBrightness, status);
}

int CSettingCtrl::getMHUBrightness()
{
    // Returns the last known step without asking the service; getMHUBrightnessOnce is the call
    // that refreshes it.
    zel_debug_log(2002, 8, "%s, m_mhubrightness = %d\n", "getMHUBrightness()", m_mhubrightness);
    return m_mhubrightness;
}

int CSettingCtrl::getDayNightStatus()
{
    const int status = m_settingLib->getDayNightStatus();
    zel_debug_log(2002, 8, "%s, iDayNightStatus = %d\n", "getDayNightStatus()", status);
    return status;
}

int CSettingCtrl::getIPCBrightness()
{
    const int value = m_settingLib->getDayNightStatus() == 1 ? m_nightipcbrightness : m_dayipcbrightness;
    zel_debug_log(2002, 8, "%s, iIPCBrightness = %d\n", "getIPCBrightness()", value);
    return value;
}

void CSettingCtrl::setIPCBrightness(int iIPCBrightness)
{
    zel_debug_log(2002, 8, "%s, iIPCBrightness = %d\n", "setIPCBrightness()", iIPCBrightness);
    // The status is asked once and reused, so the key, the member and the request all concern the
    // same side even if day turns to night during the call.
    const int status = m_settingLib->getDayNightStatus();
    if (status == 1) {
        storeSetting("m_nightipcbrightness", iIPCBrightness);
        m_nightipcbrightness = iIPCBrightness;
    } else {
        storeSetting("m_dayipcbrightness", iIPCBrightness);
        m_dayipcbrightness = iIPCBrightness;
    }
    m_settingLib->setIPCBrightness(iIPCBrightness, status);
    // Emitted after the member is set, because a reader of the signal calls getIPCBrightness and
    // must find the new value there.
    emit iPCBrightnessChanged();
}

int CSettingCtrl::getHUDBrightness()
{
    const int value = m_settingLib->getDayNightStatus() == 1 ? m_nighthudbrightness : m_dayhudbrightness;
    zel_debug_log(2002, 8, "%s, iHUDBrightness = %d\n", "getHUDBrightness()", value);
    return value;
}

void CSettingCtrl::setHUDBrightness(int iHUDBrightness)
{
    zel_debug_log(2002, 8, "%s, iHUDBrightness = %d\n", "setHUDBrightness()", iHUDBrightness);
    // Works as setIPCBrightness does: one status for the key, the member and the request, and the
    // signal last.
    const int status = m_settingLib->getDayNightStatus();
    if (status == 1) {
        storeSetting("m_nighthudbrightness", iHUDBrightness);
        m_nighthudbrightness = iHUDBrightness;
    } else {
        storeSetting("m_dayhudbrightness", iHUDBrightness);
        m_dayhudbrightness = iHUDBrightness;
    }
    m_settingLib->setHUDBrightness(iHUDBrightness, status);
    emit hUDBrightnessChanged();
}

int CSettingCtrl::getHUDangle()
{
    // No member holds the angle; it is fetched from the service at each read, and the bridge
    // presets 10 for the case that no answer comes.
    const int angle = m_settingLib->getHUDangle();
    zel_debug_log(2002, 8, "%s, iHUDangle = %d\n", "getHUDangle()", angle);
    return angle;
}

int CSettingCtrl::getBackground()
{
    zel_debug_log(2005, 8, "%s, m_background = %d\n", "getBackground()", m_background);
    return m_background;
}

void CSettingCtrl::setBackground(int iBackground)
{
    zel_debug_log(2005, 8, "%s, iBackground = %d\n", "setBackground()", iBackground);
    // Key and member are written together. setBackgroundForMirrorlink later compares the two to
    // find out whether the key still holds the chosen background.
    storeSetting("m_background", iBackground);
    m_background = iBackground;
    emit backgroundChanged();
}

bool CSettingCtrl::getDisplayBack()
{
    zel_debug_log(2011, 8, "%s, m_displayBackVisible = %d\n", "getDisplayBack()", m_displayBackVisible);
    return m_displayBackVisible != 0;
}

void CSettingCtrl::setDisplayBack(bool bDisplayBackVisible)
{
    zel_debug_log(2011, 8, "%s, bDisplayBackVisible = %d\n", "setDisplayBack()", int(bDisplayBackVisible));
    // The member is an int used as a flag, so it is normalised to 0 or 1. It is not written to the
    // settings.
    m_displayBackVisible = bDisplayBackVisible ? 1 : 0;
    emit displayBackChanged();
}

int CSettingCtrl::getBriDefaultFlag()
{
    zel_debug_log(2002, 8, "%s, m_briDefaultFlag = %d\n", "getBriDefaultFlag()", m_briDefaultFlag);
    return m_briDefaultFlag;
}

void CSettingCtrl::setBriDefaultFlag(int iBriDefaultFlag)
{
    zel_debug_log(2002, 8, "%s, iBriDefaultFlag = %d\n", "setBriDefaultFlag()", iBriDefaultFlag);
    // A nonzero flag makes mhuSetBrightnessState drop the next backlight-set report.
    // vehicleBrightnessState raises the flag and mhuSetBrightnessState clears it directly, both
    // without this signal.
    m_briDefaultFlag = iBriDefaultFlag;
    emit briDefaultFlagChanged();
}

// ---- Invokables ---------------------------------------------------------------

void CSettingCtrl::getMHUBrightnessOnce()
{
    zel_debug_log(2002, 8, "%s\n", "getMHUBrightnessOnce()");
    // The step is only cached here; unlike setMHUBrightness, this neither writes the key nor sends
    // anything back.
    m_mhubrightness = m_settingLib->getMHUBrightness();
    emit mhuBrightnessChanged();
}

void CSettingCtrl::setMHUBrightness(int iDayNight, int iBrightness, int iMHUBrightness)
{
    zel_debug_log(2002, 8, "%s, iDayNight = %d,iBrightness = %d,iMHUBrightness = %d\n", "setMHUBrightness()",
                  iDayNight, iBrightness, iMHUBrightness);
    // The step is taken over at once, before the service confirms it, so the display shows the
    // user's choice without waiting.
    storeSetting("m_mhubrightness", iMHUBrightness);
    m_mhubrightness = iMHUBrightness;
    emit mhuBrightnessChanged();
    // The current day/night status is sent, not the one QML passed.
    m_settingLib->setMHUBrightness(m_settingLib->getDayNightStatus(), iBrightness, iMHUBrightness);
}

void CSettingCtrl::setCarMHUBrightness()
{
    zel_debug_log(2002, 8, "%s\n", "setCarMHUBrightness()");
    m_settingLib->setCarMHUBrightness();
}

void CSettingCtrl::setVrMHUBrightness(int info)
{
    const int step = m_mhubrightness;
    int target;
    // A voice command moves the backlight by four steps within 0 to 8. Upwards, step 3 gives 7,
    // while 4 and 6 both give 8. Downwards, 5 gives 1, while 4 and 2 both give 0.
    if (info != 0) {
        target = step <= 3 ? step + 4 : 8;
    } else {
        target = step > 4 ? step - 4 : 0;
    }
    zel_debug_log(2002, 8, "%s, info = %d,m_mhubrightness = %d,target = %d\n", "setVrMHUBrightness()", info,
                  step, target);
    // The member follows the service's backlight-set report.
    m_settingLib->setMHUBrightness(m_settingLib->getDayNightStatus(), getBrightness(), target);
    emit mhuBrightnessChanged();
}

void CSettingCtrl::setHUDangle(int iHUDangle, int iDel, int iAdd)
{
    zel_debug_log(2002, 8, "%s, iHUDangle = %d,iDel = %d,iAdd = %d\n", "setHUDangle()", iHUDangle, iDel,
                  iAdd);
    // The angle is neither cached nor stored here; hudAngleState announces the change once the
    // service reports it.
    m_settingLib->setHUDangle(iHUDangle, iDel, iAdd);
}

void CSettingCtrl::setBackgroundForMirrorlink()
{
    // Checks that the stored background is the one in use. On a mismatch the key is written again
    // and the timer started, so that a later pass through getBackgroundSlot reads it back. A match
    // stops the timer and clears the count.
    const int stored = readSetting("m_background", 7);
    zel_debug_log(2005, 8, "%s, stored = %d,m_background = %d\n", "setBackgroundForMirrorlink()", stored,
                  m_background);
    if (stored == m_background) {
        m_pBackgroundTimer->stop();
        m_backgroundRetryCount = 0;
        return;
    }
    storeSetting("m_background", m_background);
    emit backgroundChanged();
    m_pBackgroundTimer->start(kBackgroundIntervalMs);
}

void CSettingCtrl::setDefaultBrightness(int iBrightnessValue, int iDarkStatues)
{
    zel_debug_log(2002, 8, "%s, iBrightnessValue = %d,iDarkStatues = %d\n", "setDefaultBrightness()",
                  iBrightnessValue, iDarkStatues);
    // The caller names the side to reset, so the service is not asked for day or night. The levels
    // are fixed at 4 for dark and 7 for light, the same as the bridge's presets; the value passed
    // in is only logged.
    if (iDarkStatues != 0) {
        m_settingLib->setBrightness(4, 1);
    } else {
        m_settingLib->setBrightness(7, 0);
    }
}

void CSettingCtrl::setDefaultIPCBrightness(int iIPCBrightnessValue, int iDarkStatues)
{
    zel_debug_log(2002, 8, "%s, iIPCBrightnessValue = %d,iDarkStatues = %d\n", "setDefaultIPCBrightness()",
                  iIPCBrightnessValue, iDarkStatues);
    // Only the request goes out. In contrast to setIPCBrightness, the key and the member are left
    // to ipcBrightnessState, whose range check lets 7 through.
    m_settingLib->setIPCBrightness(7, iDarkStatues != 0 ? 1 : 0);
}

void CSettingCtrl::setDefaultHUDBrightness(int iHUDBrightnessValue, int iDarkStatues)
{
    zel_debug_log(2002, 8, "%s, iHUDBrightnessValue = %d,iDarkStatues = %d\n", "setDefaultHUDBrightness()",
                  iHUDBrightnessValue, iDarkStatues);
    // As for the cluster default: 7 is sent for the chosen side, and hudBrightnessState takes care
    // of the key and the member.
    m_settingLib->setHUDBrightness(7, iDarkStatues != 0 ? 1 : 0);
}

// ---- Bridge events (GUI thread) -----------------------------------------------

void CSettingCtrl::vehicleBrightnessState(int vehicleBrightnessValue, int vehicleBrightnessChangeFlag)
{
    zel_debug_log(2002, 8, "%s, vehicleBrightnessValue = %d,vehicleBrightnessChangeFlag = %d\n",
                  "vehicleBrightnessState()", vehicleBrightnessValue, vehicleBrightnessChangeFlag);
    // A level out of range leaves the key, the member and the signal alone, but the backlight push
    // below is still considered.
    if (vehicleLevelInRange(vehicleBrightnessValue)) {
        if (vehicleBrightnessChangeFlag != 0) {
            storeSetting("m_dimmingVehicleDarkon", vehicleBrightnessValue);
            m_dimmingVehicleDarkon = vehicleBrightnessValue;
        } else {
            storeSetting("m_dimmingVehicleDarkoff", vehicleBrightnessValue);
            m_dimmingVehicleDarkoff = vehicleBrightnessValue;
        }
        emit brightnessChanged();
    }
    // The head-unit backlight follows the vehicle level, whatever it is; the
    // backlight-set report this provokes is swallowed once.
    if (m_vehicleResetFlag == 0) {
        // Raised before the request goes out, so that the report it brings finds the flag set.
        // Otherwise mhuSetBrightnessState would take that report for a new backlight step. While
        // m_vehicleResetFlag is set, neither the flag nor the request is touched.
        m_briDefaultFlag = 1;
        m_settingLib->setMHUBrightness(vehicleBrightnessChangeFlag, vehicleBrightnessValue, m_mhubrightness);
    }
}

void CSettingCtrl::ipcBrightnessState(int ipcBrightnessValue, int ipcBrightnessChangeFlag)
{
    zel_debug_log(2002, 8, "%s, ipcBrightnessValue = %d,ipcBrightnessChangeFlag = %d\n",
                  "ipcBrightnessState()", ipcBrightnessValue, ipcBrightnessChangeFlag);
    // An offset outside 3 to 11 is ignored entirely, without a signal. An accepted one is stored
    // but not sent back, so a notification cannot set off a new request from here.
    if (!offsetInRange(ipcBrightnessValue)) {
        return;
    }
    if (ipcBrightnessChangeFlag != 0) {
        storeSetting("m_nightipcbrightness", ipcBrightnessValue);
        m_nightipcbrightness = ipcBrightnessValue;
    } else {
        storeSetting("m_dayipcbrightness", ipcBrightnessValue);
        m_dayipcbrightness = ipcBrightnessValue;
    }
    emit iPCBrightnessChanged();
}

void CSettingCtrl::hudBrightnessState(int hudBrightnessValue, int hudBrightnessChangeFlag)
{
    zel_debug_log(2002, 8, "%s, hudBrightnessValue = %d,hudBrightnessChangeFlag = %d\n",
                  "hudBrightnessState()", hudBrightnessValue, hudBrightnessChangeFlag);
    // Same rule as for the cluster: 3 and 11 are still accepted, 2 and 12 change nothing.
    if (!offsetInRange(hudBrightnessValue)) {
        return;
    }
    if (hudBrightnessChangeFlag != 0) {
        storeSetting("m_nighthudbrightness", hudBrightnessValue);
        m_nighthudbrightness = hudBrightnessValue;
    } else {
        storeSetting("m_dayhudbrightness", hudBrightnessValue);
        m_dayhudbrightness = hudBrightnessValue;
    }
    emit hUDBrightnessChanged();
}

void CSettingCtrl::dayNightState(int iDayNightStatus)
{
    zel_debug_log(2002, 8, "%s, iDayNightStatus = %d\n", "dayNightState()", iDayNightStatus);
    // The bridge emits the position light value unfiltered, and it also provides for a value of 3.
    // Just 0 and 1 count as day or night here.
    if (iDayNightStatus != 0 && iDayNightStatus != 1) {
        return;
    }
    m_settingLib->setMHUBrightness(m_settingLib->getDayNightStatus(), m_dimmingVehicleDarkon,
                                   m_mhubrightness);
    // Every day/night-dependent property is read again.
    emit brightnessChanged();
    emit iPCBrightnessChanged();
    emit hUDBrightnessChanged();
    emit dayNightStatusChanged();
}

void CSettingCtrl::mhuSetBrightnessState(int step_offset)
{
    zel_debug_log(2002, 8, "%s, step_offset = %d,m_briDefaultFlag = %d\n", "mhuSetBrightnessState()",
                  step_offset, m_briDefaultFlag);
    // One raised flag swallows one report. With the flag at 1, a report of step 6 leaves the
    // member as it is and clears the flag; the next report of step 6 is taken over.
    if (m_briDefaultFlag != 0) {
        // The report answers the backlight push of a vehicle-level echo.
        m_briDefaultFlag = 0;
        return;
    }
    m_mhubrightness = step_offset;
    emit mhuBrightnessChanged();
    m_briDefaultFlag = 0;
}

void CSettingCtrl::mhuGetBrightnessState(int step_offset)
{
    zel_debug_log(2002, 8, "%s, step_offset = %d\n", "mhuGetBrightnessState()", step_offset);
    // The member is set first, then the step goes back to the service together with the current
    // vehicle level. This handler answers with a request, so backlight-set reports must not be
    // routed here.
    m_mhubrightness = step_offset;
    m_settingLib->setMHUBrightness(m_settingLib->getDayNightStatus(), getBrightness(), step_offset);
    emit mhuBrightnessChanged();
}

void CSettingCtrl::hudAngleState(int hudAngle)
{
    zel_debug_log(2002, 8, "%s, hudAngle = %d\n", "hudAngleState()", hudAngle);
    // Just announces the change; the angle is not kept, since getHUDangle asks the service for it.
    // Angles outside 0 to 20 are not announced.
    if (hudAngle >= 0 && hudAngle <= 20) {
        emit hUDangleChanged();
    }
}

void CSettingCtrl::getBackgroundSlot()
{
    zel_debug_log(2005, 8, "%s, getBackgroundTimes = %d \n", "getBackgroundSlot()", m_backgroundRetryCount);
    // The test comes before the increment, so counts 0 to 5 each run a check and a count of 6
    // stops the timer. That makes six passes from a count of 0 if the key never matches.
    if (m_backgroundRetryCount > kBackgroundMaxRetries) {
        m_pBackgroundTimer->stop();
        return;
    }
    setBackgroundForMirrorlink();
    ++m_backgroundRetryCount;
}

void CSettingCtrl::slot_stopbrightnesstimerchanged()
{
    zel_debug_log(2002, 8, "%s\n", "slot_stopbrightnesstimerchanged()");
    // The echo is handled on the service thread, which must not touch the timer. It emits a signal
    // instead, and this slot does the stopping on the GUI thread.
    m_settingLib->stop_brightnesstimer();
}
