// Driver assistance: the controller side. The page edits one function at a
// time (iAssistance: 0 EBA, 1 BSD, 2 FCW); a write to another one is dropped.
// The clamp status marks a request waiting for the vehicle's answer.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

namespace {

// These values are compared with m_assistance by the setters below. They are not the clamp
// entries: FCW is 2 here but uses clamp entry 1, and BSD has no clamp entry of its own, so the two
// numberings must not be mixed.
enum Assistance
{
    kAssistEba = 0,
    kAssistBsd = 1,
    kAssistFcw = 2,
};

} // namespace

// Asks the bridge on each call and does not copy the answer into m_currBsd, so this result and
// getcurrBsd() can differ.
int CSettingCtrl::getBsd()
{
    zel_debug_log(2011, 8, "%s\n", "getBsd()");
    return m_settingLib->getBsd();
}

// Takes effect while BSD is the function being edited. With m_assistance at 0 (EBA), setBsd(1)
// leaves m_currBsd alone, emits nothing and sends nothing.
void CSettingCtrl::setBsd(int iBsd)
{
    zel_debug_log(2011, 8, "%s, iBsd = %d\n", "setBsd()", iBsd);
    if (m_assistance != kAssistBsd) {
        return;
    }
    // An accepted write leaves this trace twice and a dropped one leaves it once, which is how the
    // log tells them apart.
    zel_debug_log(2011, 8, "%s, iBsd = %d\n", "setBsd()", iBsd);
    m_currBsd = iBsd;
    // The page hears of the choice before the request goes out, so m_currBsd holds what was asked
    // for, not what the vehicle confirmed.
    emit currBsdChanged();
    m_settingLib->setBsd(iBsd);
}

// The live state as the service gives it. Without a service handle the bridge answers with its
// preset, 0 for EBA but 1 for BSD.
int CSettingCtrl::getEba()
{
    zel_debug_log(2011, 8, "%s\n", "getEba()");
    return m_settingLib->getEba();
}

// Same steps as setBsd(), guarded by the EBA value: the member first, then the signal, then the
// request. The clamp entry is not touched here; setClampStatus() marks the request as pending.
void CSettingCtrl::setEba(int iEba)
{
    zel_debug_log(2011, 8, "%s, iEba = %d\n", "setEba()", iEba);
    if (m_assistance != kAssistEba) {
        return;
    }
    zel_debug_log(2011, 8, "%s, iEba = %d\n", "setEba()", iEba);
    m_currEba = iEba;
    emit currEbaChanged();
    m_settingLib->setEba(iEba);
}

// The choice last stored by setBsd(), returned without a query to the service.
int CSettingCtrl::getcurrBsd()
{
    zel_debug_log(2011, 8, "%s, m_currBsd = %d\n", "getcurrBsd()", m_currBsd);
    return m_currBsd;
}

int CSettingCtrl::getcurrEba()
{
    zel_debug_log(2011, 8, "%s, m_currEba = %d\n", "getcurrEba()", m_currEba);
    return m_currEba;
}

// The level kept for the page. It is separate from m_fcwlevel, the level the vehicle last
// reported.
int CSettingCtrl::getCurrFcwlevel()
{
    zel_debug_log(2011, 8, "%s, m_currFcwlevel = %d\n", "getCurrFcwlevel()", m_currFcwlevel);
    return m_currFcwlevel;
}

// Stores the value and nothing more: no check of m_assistance, no signal and no request. A level
// reaches the vehicle through setFcw().
void CSettingCtrl::setCurrFcwlevel(int iCurrFcwlevel)
{
    zel_debug_log(2011, 8, "%s, iCurrFcwlevel = %d\n", "setCurrFcwlevel()", iCurrFcwlevel);
    m_currFcwlevel = iCurrFcwlevel;
}

// The switch state from the last valid answer taken by fcwStatusEvent(). A request made through
// setFcw() does not change it until that answer comes.
int CSettingCtrl::getFCWSwitch()
{
    zel_debug_log(2011, 8, "%s, m_fcw = %d\n", "getFCWSwitch()", m_fcw);
    return m_fcw;
}

// The level from the last valid answer taken by fcwLevelEvent(). setFcw() also falls back on it
// when the switch is turned off.
int CSettingCtrl::getFCW()
{
    zel_debug_log(2011, 8, "%s, m_fcwlevel = %d\n", "getFCW()", m_fcwlevel);
    return m_fcwlevel;
}

int CSettingCtrl::getAssistance()
{
    zel_debug_log(2011, 8, "%s, m_assistance = %d\n", "getAssistance()", m_assistance);
    return m_assistance;
}

// Chooses which of setEba(), setBsd() and setFcw() may act, so it has to be called before them.
// The value is not range checked: with 3, for example, all three drop their writes.
void CSettingCtrl::setAssistance(int iAssistance)
{
    zel_debug_log(2011, 8, "%s, iAssistance = %d\n", "setAssistance()", iAssistance);
    storeSetting("m_assistance", iAssistance);
    m_assistance = iAssistance;
    // Emitted after the member is set, so a handler that calls getAssistance() reads the new
    // value.
    emit assistanceChanged();
}

int CSettingCtrl::getWarningYes()
{
    zel_debug_log(2011, 8, "%s, m_warningYes = %d\n", "getWarningYes()", m_warningYes);
    return m_warningYes;
}

// The signal goes out even when the value is the same as before, and the value is not written to
// the settings file.
void CSettingCtrl::setWarningYes(int iWarningYes)
{
    zel_debug_log(2011, 8, "%s, iWarningYes = %d\n", "setWarningYes()", iWarningYes);
    m_warningYes = iWarningYes;
    emit warningYesChanged();
}

bool CSettingCtrl::getDriverBack()
{
    zel_debug_log(2011, 8, "%s, m_driverBackVisible = %d\n", "getDriverBack()", int(m_driverBackVisible));
    return m_driverBackVisible;
}

// Visibility state for the page, held in memory; neither the service nor the settings file is
// involved.
void CSettingCtrl::setDriverBack(bool bDriverBackVisible)
{
    zel_debug_log(2011, 8, "%s, bDriverBackVisible = %d\n", "setDriverBack()", int(bDriverBackVisible));
    m_driverBackVisible = bDriverBackVisible;
    emit driverBackChanged();
}

// The switch and level are stored as requested; with the switch off the
// vehicle keeps the level it last reported. m_fcw and m_fcwlevel follow the
// vehicle's answer only.
void CSettingCtrl::setFcw(int iFCWStatus, int iFCWLevel, int iCurrFCWStatus)
{
    zel_debug_log(2011, 8, "%s, iFCWStatus = %d,iFCWLevel = %d\n", "setFcw()", iFCWStatus, iFCWLevel);
    if (m_assistance != kAssistFcw) {
        return;
    }
    zel_debug_log(2011, 8, "%s, iFCWStatus = %d,iFCWLevel = %d,m_assistance = %d\n", "setFcw()", iFCWStatus,
                  iFCWLevel, m_assistance);
    // The three values go to the file in one write, before the request is sent. m_fcw and
    // m_fcwlevel stay as they are, so the file may hold a request that the vehicle has not
    // confirmed.
    settingstore::write(m_confInst, settingstore::kSettingFile,
                        {{settingstore::kSetup, "m_fcw", iFCWStatus},
                         {settingstore::kSetup, "m_fcwlevel", iFCWLevel},
                         {settingstore::kSetup, "iCurrFCWStatus", iCurrFCWStatus}});
    // With m_fcwlevel at 1, setFcw(0, 2, ...) stores level 2 in the file but sends (0, 1), while
    // setFcw(1, 2, ...) sends (1, 2).
    const int level = iFCWStatus == 0 ? m_fcwlevel : iFCWLevel;
    m_settingLib->setFcw(iFCWStatus, level);
}

// Entry 0 EBA, entry 1 FCW, entry 2 (and any other setting) wireless charging.
int CSettingCtrl::getClampStatus(int setting)
{
    // Folds the argument into 0..2, so the index stays inside the three entries: 0 gives 0, 1
    // gives 1, and 2, 7 or -1 give 2.
    const int entry = setting == 0 ? 0 : setting == 1 ? 1 : 2;
    zel_debug_log(2011, 8, "%s, setting = %d\n", "getClampStatus()", setting);
    return m_clampStatus[entry];
}

void CSettingCtrl::setClampStatus(int setting, int iClampStatus)
{
    // This must stay the same mapping as in getClampStatus(), or a status written for one setting
    // would be read back from another entry. No signal is emitted, so the page has to ask for the
    // value.
    const int entry = setting == 0 ? 0 : setting == 1 ? 1 : 2;
    zel_debug_log(2011, 8, "%s, setting = %d\n", "setClampStatus()", setting);
    zel_debug_log(2011, 8, "%s, iClampStatus = %d\n", "setClampStatus()", iClampStatus);
    m_clampStatus[entry] = iClampStatus;
}

// ---- The vehicle's answers -----------------------------------------------------------

// Every answer is told first; an answer of 0 or 1 then ends the pending
// request, so a handler of ebaChanged still sees it pending.
void CSettingCtrl::ebaStatusEvent(int eba)
{
    zel_debug_log(2011, 8, "%s, eba = %d\n", "ebaStatusEvent()", eba);
    emit ebaChanged();
    // Another answer leaves clamp entry 0 as it was, so the request still counts as pending.
    if (eba == 0 || eba == 1) {
        m_clampStatus[0] = 0;
    }
}

void CSettingCtrl::fcwStatusEvent(int iFcw)
{
    zel_debug_log(2011, 8, "%s, iFcw = %d\n", "fcwStatusEvent()", iFcw);
    // Unlike in ebaStatusEvent(), the pending mark and m_fcw are updated before the signal, so a
    // handler sees the finished state.
    if (iFcw == 0 || iFcw == 1) {
        m_clampStatus[1] = 0;
        m_fcw = iFcw;
        emit fcwStatusChanged();
    } else if (iFcw == APP_COMM_STS_NO_ANSWER) {
        // No answer came: m_fcw and clamp entry 1 keep their values and the page is told through a
        // separate signal. A value that fits neither branch is only traced.
        emit fcwStatusTimeout();
    }
}

void CSettingCtrl::fcwLevelEvent(int iFcwlevel)
{
    zel_debug_log(2011, 8, "%s, iFcwlevel = %d\n", "fcwLevelEvent()", iFcwlevel);
    // Levels run from 0 to 2. The level shares clamp entry 1 with the switch, so whichever of the
    // two valid answers arrives first ends the pending request.
    if (iFcwlevel >= 0 && iFcwlevel <= 2) {
        m_clampStatus[1] = 0;
        m_fcwlevel = iFcwlevel;
        emit fcwInfoChanged();
    } else if (iFcwlevel == APP_COMM_STS_NO_ANSWER) {
        // As with the switch, a timeout keeps the last reported level, and clamp entry 1 is not
        // cleared here.
        emit fcwInfoTimeout();
    }
}
