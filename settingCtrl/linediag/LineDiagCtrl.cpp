// Factory line diagnosis, controller side: the result methods the test
// screens call, factory mode, the vehicle's clock format with its deferral
// after a pseudo-sleep exit, the MCU high-temperature check and the two
// phone-projection flags of the line test. GUI thread only.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "SettingCtrlPlugin.h"
#include "hmi/HmiLog.h"

using namespace settingstore;

namespace {

constexpr int kHighTempCheck = 34; // HMI_COMM_DIAG_HIGH_TEMP_CHK

} // namespace

// ---- Properties ---------------------------------------------------------------------

int CSettingCtrl::getLineFactstat()
{
    zel_debug_log(2011, 8, "%s, m_lineFactOp = %d\n", "getLineFactstat()", m_lineFactOp);
    return m_lineFactOp;
}

// Announces the value even if it is the same as before. lineDiagFactOpenEvent() and
// lineDiagFactCloseEvent() write the same member with 1 and 2.
void CSettingCtrl::setLineFactstat(int iLineFactstat)
{
    zel_debug_log(2011, 8, "%s, iLineFactstat = %d\n", "setLineFactstat()", iLineFactstat);
    m_lineFactOp = iLineFactstat;
    emit lineFactstatChanged();
}

// The screens always offer both projection tests, whatever the stored flags say.
bool CSettingCtrl::isLineDiagIphoneActive()
{
    // The log line carries the stored flag, which the return value does not reveal.
    zel_debug_log(2011, 8, "%s, m_lineDiagIphoneActive = %d\n", "isLineDiagIphoneActive()",
                  m_lineDiagIphoneActive);
    return true;
}

bool CSettingCtrl::isLineDiagAndroidAutoActive()
{
    zel_debug_log(2011, 8, "%s, m_lineDiagAndroidAutoActive = %d\n", "isLineDiagAndroidAutoActive()",
                  m_lineDiagAndroidAutoActive);
    return true;
}

// ---- Results ------------------------------------------------------------------------

void CSettingCtrl::setLineDiagResult(int id, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", "setLineDiagResult()", id, result);
    // The result methods in this section hand their arguments to the bridge unchanged. They keep
    // no copy and check no range, so ids and results must already be what the bridge expects.
    m_settingLib->setLineDiagResult(id, result);
}

void CSettingCtrl::setLineDiagResultInfo(int id, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", "setLineDiagResultInfo()", id, result);
    m_settingLib->setLineDiagResultInfo(id, result);
}

void CSettingCtrl::setLineDiagDisplayResultInfo(int id, int check, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, check = %d, result = %d\n", "setLineDiagDisplayResultInfo()", id,
                  check, result);
    m_settingLib->setLineDiagDisplayResultInfo(id, check, result);
}

void CSettingCtrl::setLineDiagFactoryResultInfo(int id, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", "setLineDiagFactoryResultInfo()", id, result);
    m_settingLib->setLineDiagFactoryResultInfo(id, result);
}

// Both coordinates pass through as whole numbers with no scaling here, so the caller has to supply
// them in the unit the bridge works with.
void CSettingCtrl::setLineDiagLongitudeANDLatitudeResultInfo(int id, int result, long Longitude,
                                                             long Latitude)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d, Longitude = %ld, Latitude = %ld\n",
                  "setLineDiagLongitudeANDLatitudeResultInfo()", id, result, Longitude, Latitude);
    m_settingLib->setLineDiagLongitudeANDLatitudeResultInfo(id, result, Longitude, Latitude);
}

void CSettingCtrl::setLineDiagLongitudeANDLatitudeResult(int id, int result)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", "setLineDiagLongitudeANDLatitudeResult()", id,
                  result);
    m_settingLib->setLineDiagLongitudeANDLatitudeResult(id, result);
}

void CSettingCtrl::setLineDiagACCELERATIONResultInfo(int id, int result, int acceleration_x,
                                                     int acceleration_y, int acceleration_z)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d, x = %d, y = %d, z = %d\n",
                  "setLineDiagACCELERATIONResultInfo()", id, result, acceleration_x, acceleration_y,
                  acceleration_z);
    m_settingLib->setLineDiagACCELERATIONResultInfo(id, result, acceleration_x, acceleration_y,
                                                    acceleration_z);
}

void CSettingCtrl::setLineDiagCARMACAddressInfo(int id, int result, uint8* address)
{
    zel_debug_log(2011, 8, "%s, id = %d, result = %d\n", "setLineDiagCARMACAddressInfo()", id, result);
    // The pointer is passed on as it is, without a length, a null check or a copy at this level.
    // The buffer stays the caller's concern.
    m_settingLib->setLineDiagCARMACAddressInfo(id, result, address);
}

void CSettingCtrl::setNaviSatellite(int result, int count)
{
    zel_debug_log(2011, 8, "%s, result = %d, count = %d\n", "setNaviSatellite()", result, count);
    m_settingLib->setNaviSatellite(result, count);
}

int CSettingCtrl::getMcuHighTmpStatus()
{
    zel_debug_log(2011, 8, "%s, m_mcuHighTmpStatus = %d\n", "getMcuHighTmpStatus()", m_mcuHighTmpStatus);
    return m_mcuHighTmpStatus;
}

// ---- Intake events ----------------------------------------------------------------------

void CSettingCtrl::lineDiagVent(int eventID, int iInfo)
{
    static const char* const where = "lineDiagVent()";
    zel_debug_log(2003, 8, "%s, eventID = %d\n", where, eventID);
    // Only event 0 carries a clock format; anything else is logged as an error and changes
    // nothing.
    if (eventID != 0) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, eventID = %d\n", where, eventID);
        return;
    }
    // A repeated format ends here, so formchanged() is not sent twice for the same value from this
    // method.
    if (iInfo == m_form) {
        return;
    }
    // Stored before the timer is looked at, because the deferred announcement reads m_form. If
    // format 2 arrives while the timer runs, nothing is emitted now and slot_pSleepOutComp() sends
    // 2 later; if 1 follows before the end, only 1 is sent.
    m_form = iInfo;
    zel_debug_log(2003, 8, "lineDiagVent m_form = %d\n", m_form);
    zel_debug_log(2003, 8, "lineDiagVent m_pSleepOutTimer->isActive() = %d\n", m_pSleepOutTimer->isActive());
    // Right after a pseudo-sleep exit the screens are not ready yet: the
    // timer's end announces the format stored last.
    if (!m_pSleepOutTimer->isActive()) {
        emit formchanged(iInfo);
    }
}

// Emits the current format whether or not it changed during the wait, so listeners may receive a
// value they already have.
void CSettingCtrl::slot_pSleepOutComp()
{
    zel_debug_log(2003, 8, "%s, m_form = %d\n", "slot_pSleepOutComp()", m_form);
    emit formchanged(m_form);
}

void CSettingCtrl::ign_pSleepOut()
{
    zel_debug_log(2011, 8, "ign_pSleepOut ign_pSleepOut m_pSleepOutTimer->start()\n");
    // Starts the period in which lineDiagVent() holds back formchanged(). The call passes no time,
    // so the timer's configured interval applies, and calling again while it runs begins the wait
    // anew.
    m_pSleepOutTimer->start();
}

void CSettingCtrl::lineDiagFactOpenEvent()
{
    zel_debug_log(2011, 8, "%s, m_lineFactOp = %d\n", "lineDiagFactOpenEvent()", m_lineFactOp);
    // Set before both signals, so a slot that runs directly from either one reads 1 from
    // getLineFactstat(). The log line above shows the value from before the change.
    m_lineFactOp = 1;
    emit lineDiagFactOpen();
    emit lineFactstatChanged();
}

void CSettingCtrl::lineDiagFactCloseEvent()
{
    zel_debug_log(2011, 8, "%s, m_lineFactOp = %d\n", "lineDiagFactCloseEvent()", m_lineFactOp);
    // Closed is 2, not 0, so code that tests the state for non-zero would take a closed factory
    // mode for an open one.
    m_lineFactOp = 2;
    emit lineDiagFactClose();
    emit lineFactstatChanged();
}

// Turns the check result into a status of 0 or 1, kept for getMcuHighTmpStatus(), and announces it
// twice: mcuHighTmpChange() carries the value, iMcuHighTmpStatusChanged() tells property readers
// to fetch it.
void CSettingCtrl::lineMcuTempCheck(int eventid, app_comm_line_diag_t mcuHighTmp)
{
    static const char* const where = "lineMcuTempCheck()";
    const int sts = mcuHighTmp.high_temp_rst.sts;
    zel_debug_log(2005, 8, "%s, eventid = %d\n", where, eventid);
    zel_debug_log(2005, 8, "%s, mcuHighTmp.high_temp_rst.sts = %d\n", where, sts);
    // The structure is read for the log before this test, but only the high-temperature event may
    // change the status.
    if (eventid != kHighTempCheck) {
        return;
    }
    // Every non-zero result counts as 1, so an sts of 3 is kept and announced as 1.
    if (sts != 0) {
        m_mcuHighTmpStatus = 1;
        emit mcuHighTmpChange(1);
    } else {
        m_mcuHighTmpStatus = 0;
        emit mcuHighTmpChange(0);
        // On a zero result the time text and the status are written in one call, which hands the
        // pair to the store together.
        const QString when = highTimeChange();
        settingstore::write(
            m_confInst, kSettingFile,
            {{kSetup, "m_mcuHighTime", when}, {kSetup, "m_mcuHighTmpStatus", m_mcuHighTmpStatus}});
    }
    emit iMcuHighTmpStatusChanged();
}

// ---- Phone projection flags (host process) -------------------------------------------------

void CSettingCtrl::setLineDiagIphoneActive(bool active)
{
    zel_debug_log(2011, 8, "%s, active = %d\n", "setLineDiagIphoneActive()", active);
    m_lineDiagIphoneActive = active;
    // The key says PhoneLink where the member says Iphone, so a search for the member's name does
    // not find the stored setting. The flag is saved as 1 or 0.
    storeSetting("m_LineDiagPhoneLinkActive", active ? 1 : 0);
    emit lineDiagIphoneActiveChanged();
}

void CSettingCtrl::setLineDiagAndroidAutoActive(bool active)
{
    zel_debug_log(2011, 8, "%s, active = %d\n", "setLineDiagAndroidAutoActive()", active);
    m_lineDiagAndroidAutoActive = active;
    storeSetting("m_LineDiagAndroidAutoActive", active ? 1 : 0);
    // Property readers that fetch the value after this signal still get true from
    // isLineDiagAndroidAutoActive(); the change shows in the member, the setting and the log.
    emit lineDiagAndroidAutoActiveChanged();
}

// For hosts that cannot see the class: looked up by name with dlsym. Called on
// the host's GUI thread, like every other entry into the controller.
extern "C" {

// C linkage keeps the exported name unmangled so that dlsym can find it. Renaming one of these
// functions would not fail at build time, only when a host looks it up.
void settingCtrl_host_ign_pSleepOut()
{
    CMultileton<CSettingCtrl>::instance()->ign_pSleepOut();
}

// The flag crosses the C interface as an int, and any non-zero value means active: both 1 and -1
// arrive as true.
void settingCtrl_host_setLineDiagIphoneActive(int active)
{
    CMultileton<CSettingCtrl>::instance()->setLineDiagIphoneActive(active != 0);
}

void settingCtrl_host_setLineDiagAndroidAutoActive(int active)
{
    CMultileton<CSettingCtrl>::instance()->setLineDiagAndroidAutoActive(active != 0);
}
}
