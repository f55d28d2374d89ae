// Home screen state shared by QML components that do not see each other (the
// quick link panel, the blank-screen overlay, the user-manual hint), and the
// six navigation favourites with their names. GUI thread only.
#include <QByteArray>

#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

using namespace settingstore;

namespace {

// Slots are numbered from 0 to 5 here, while the members and setting keys they map to count from 1
// to 6. The two key tables, the member tables built in the methods below and isNaviSlot() all
// depend on this size. Raising it without adding entries would leave null pointers at the end of
// each table.
const int kNaviSlots = 6;
// The loader reads a name into a 200-byte buffer: 199 bytes of UTF-8 at most.
const int kNaviPOIMaxBytes = 199;

// The position is the slot number, so slot 0 is stored under "m_naviSelect1" and slot 5 under
// "m_naviSelect6". The order must match the member table in setNaviSelectNumber().
const char* const kNaviSelectKeys[kNaviSlots] = {"m_naviSelect1", "m_naviSelect2", "m_naviSelect3",
                                                 "m_naviSelect4", "m_naviSelect5", "m_naviSelect6"};
// Same order as the member table in naviPOISlot(), since setNaviPOI() uses one index for both.
const char* const kNaviPOIKeys[kNaviSlots] = {"m_naviPOI1", "m_naviPOI2", "m_naviPOI3",
                                              "m_naviPOI4", "m_naviPOI5", "m_naviPOI6"};

// Guards every indexed access to the favourites: 0 and 5 pass, -1 and 6 do not. The caller decides
// what a refused number yields.
bool isNaviSlot(int iNumber)
{
    return iNumber >= 0 && iNumber < kNaviSlots;
}

} // namespace

// ---- Quick link panel ------------------------------------------------------------

bool CSettingCtrl::getQuickLinkFlick()
{
    zel_debug_log(2011, 8, "%s, quickLinkFlick = %d\n", "getQuickLinkFlick()", m_quickLinkFlick);
    return m_quickLinkFlick;
}

// Like the other property setters here, this stores first and emits second, so a directly
// connected slot that calls the getter sees the new value. The signal goes out even when the value
// is unchanged, so a change handler must not set the property again without a condition.
void CSettingCtrl::setQuickLinkFlick(bool quickLinkFlick)
{
    zel_debug_log(2011, 8, "%s, quickLinkFlick = %d\n", "setQuickLinkFlick()", quickLinkFlick);
    m_quickLinkFlick = quickLinkFlick;
    emit quickLinkFlickChanged();
}

bool CSettingCtrl::getQuickLinkMoving()
{
    zel_debug_log(2011, 8, "%s, quickLinkMoving = %d\n", "getQuickLinkMoving()", m_quickLinkMoving);
    return m_quickLinkMoving;
}

void CSettingCtrl::setQuickLinkMoving(bool quickLinkMoving)
{
    zel_debug_log(2011, 8, "%s, quickLinkMoving = %d\n", "setQuickLinkMoving()", quickLinkMoving);
    m_quickLinkMoving = quickLinkMoving;
    emit quickLinkMovingChanged();
}

bool CSettingCtrl::getQuickLinkDrag()
{
    zel_debug_log(2011, 8, "%s, quickLinkDrag = %d\n", "getQuickLinkDrag()", m_quickLinkDrag);
    return m_quickLinkDrag;
}

void CSettingCtrl::setQuickLinkDrag(bool quickLinkDrag)
{
    zel_debug_log(2011, 8, "%s, quickLinkDrag = %d\n", "setQuickLinkDrag()", quickLinkDrag);
    m_quickLinkDrag = quickLinkDrag;
    emit quickLinkDragChanged();
}

int CSettingCtrl::getFavouritePop()
{
    zel_debug_log(2011, 8, "%s, iFavouritePop = %d\n", "getFavouritePop()", m_favouritePop);
    return m_favouritePop;
}

void CSettingCtrl::setFavouritePop(int iFavouritePop)
{
    zel_debug_log(2011, 8, "%s, iFavouritePop = %d\n", "setFavouritePop()", iFavouritePop);
    m_favouritePop = iFavouritePop;
    emit favouritePopChanged();
}

int CSettingCtrl::getconnectedDevicesFrom()
{
    zel_debug_log(2011, 8, "%s, iconnectedDevicesFrom = %d\n", "getconnectedDevicesFrom()",
                  m_connectedDevicesFrom);
    return m_connectedDevicesFrom;
}

void CSettingCtrl::setconnectedDevicesFrom(int iconnectedDevicesFrom)
{
    zel_debug_log(2011, 8, "%s, iconnectedDevicesFrom = %d\n", "setconnectedDevicesFrom()",
                  iconnectedDevicesFrom);
    m_connectedDevicesFrom = iconnectedDevicesFrom;
    emit connectedDevicesFromChanged();
}

double CSettingCtrl::getQuickLinkY(int number)
{
    zel_debug_log(2011, 8, "%s, number = %d\n", "getQuickLinkY()", number);
    zel_debug_log(2011, 8, "%s,m_quickLinkY[0]=%f\n", "getQuickLinkY()", m_quickLinkY[0]);
    zel_debug_log(2011, 8, "%s,m_quickLinkY[1]=%f\n", "getQuickLinkY()", m_quickLinkY[1]);
    zel_debug_log(2011, 8, "%s,m_quickLinkY[2]=%f\n", "getQuickLinkY()", m_quickLinkY[2]);
    // Only 0 selects the newest position; any other number returns the one set just before it. The
    // third entry appears in the log only.
    return number == 0 ? m_quickLinkY[0] : m_quickLinkY[1];
}

// Keeps the last three positions, newest at index 0. No signal is emitted, so a component that
// needs the position has to call getQuickLinkY().
void CSettingCtrl::setQuickLinkY(double dQuickLinkY)
{
    // The shift runs from the oldest entry to the newest, because the reverse order would copy the
    // new value into all three. With {30, 20, 10} held, setting 40 gives {40, 30, 20} and drops
    // 10.
    m_quickLinkY[2] = m_quickLinkY[1];
    m_quickLinkY[1] = m_quickLinkY[0];
    m_quickLinkY[0] = dQuickLinkY;
    zel_debug_log(2011, 8, "%s,m_quickLinkY[0]=%f\n", "setQuickLinkY()", m_quickLinkY[0]);
    zel_debug_log(2011, 8, "%s,m_quickLinkY[1]=%f\n", "setQuickLinkY()", m_quickLinkY[1]);
    zel_debug_log(2011, 8, "%s,m_quickLinkY[2]=%f\n", "setQuickLinkY()", m_quickLinkY[2]);
}

// Passes the number on to listeners only. m_quickLinkDrag, the boolean behind getQuickLinkDrag(),
// is not touched.
void CSettingCtrl::reqQuickLinkDragChange(int quickLinkDrag)
{
    zel_debug_log(2011, 8, "%s, quickLinkDrag = %d\n", "reqQuickLinkDragChange()", quickLinkDrag);
    emit quickLinkDragDirChanged(quickLinkDrag);
}

// Only a request: the signal asks for the panel to be hidden, and m_quickLinkShowState keeps its
// value. tellShowQuickLink() is the method that records a state.
void CSettingCtrl::reqHideQuickLink()
{
    zel_debug_log(2011, 8, "%s,m_quickLinkShowState = %d\n", "reqHideQuickLink()", m_quickLinkShowState);
    emit hideQuickLink();
}

void CSettingCtrl::reqShowQuickLink()
{
    zel_debug_log(2011, 8, "%s\n", "reqShowQuickLink()");
    emit showQuickLink();
}

// Records the panel's state and then announces it. Any non-zero argument is stored as 1 and
// announced with tellQuickLinkHide(), so 5 reads back as 1; 0 is stored as 0 and announced with
// tellQuickLinkShow().
void CSettingCtrl::tellShowQuickLink(int quickLinkState)
{
    zel_debug_log(2011, 8, "%s, quickLinkState = %d\n", "tellShowQuickLink()", quickLinkState);
    if (quickLinkState != 0) {
        m_quickLinkShowState = 1;
        emit tellQuickLinkHide();
    } else {
        m_quickLinkShowState = 0;
        emit tellQuickLinkShow();
    }
}

int CSettingCtrl::getQuickLinkShowState()
{
    zel_debug_log(2011, 8, "%s,m_quickLinkShowState = %d\n", "getQuickLinkShowState()", m_quickLinkShowState);
    return m_quickLinkShowState;
}

// Uses the same sense as tellShowQuickLink(), non-zero for hide and 0 for show, but emits a
// different pair of signals and leaves m_quickLinkShowState as it was.
void CSettingCtrl::setQuickLinkState(int iQuickLinkState)
{
    zel_debug_log(2011, 8, "%s, iQuickLinkState = %d\n", "setQuickLinkState()", iQuickLinkState);
    if (iQuickLinkState != 0) {
        emit quickLinkHide();
    } else {
        emit quickLinkShow();
    }
}

// ---- Blank screen and user-manual hint ---------------------------------------------

void CSettingCtrl::setBlankScreen(int iBlankState)
{
    zel_debug_log(2011, 8, "%s, iBlankState = %d\n", "setBlankScreen()", iBlankState);
    // The overlay is told first; the member follows.
    if (iBlankState == 0) {
        // The sense is easy to misread: 0 shows the blank screen and 1 hides it.
        emit showBlankScreen();
    } else if (iBlankState == 1) {
        emit hideBlankScreen();
    }
    // Every value is kept, also one other than 0 or 1, for which no signal was sent. A slot that
    // runs directly from the signals above still gets the previous value from getBlankScreen().
    m_blankScreen = iBlankState;
}

int CSettingCtrl::getBlankScreen()
{
    zel_debug_log(2011, 8, "%s, black_screen_status = %d\n", "getBlankScreen()", m_blankScreen);
    return m_blankScreen;
}

void CSettingCtrl::userManualTimerstart()
{
    zel_debug_log(2011, 8, "%s\n", "userManualTimerstart()");
    // The time is in milliseconds, so the hint gets 4 seconds. Starting a running QTimer restarts
    // it, so repeated calls count from the last one.
    m_pUsmTimer->start(4000);
}

void CSettingCtrl::userManualTimerstop()
{
    zel_debug_log(2011, 8, "%s\n", "userManualTimerstop()");
    // Cancels the countdown without emitting hideusm(), so the hint is not told to go away by this
    // call.
    m_pUsmTimer->stop();
}

void CSettingCtrl::usmTimer()
{
    zel_debug_log(2011, 8, "%s\n", "usmTimer()");
    // A QTimer repeats unless it is single-shot; stopping it here keeps hideusm() from being sent
    // again every 4 seconds.
    m_pUsmTimer->stop();
    emit hideusm();
}

// ---- Navigation favourites -----------------------------------------------------------

int CSettingCtrl::getNAVISelect()
{
    zel_debug_log(2011, 8, "%s, iNAVISelect = %d\n", "getNAVISelect()", m_nAVISelect);
    return m_nAVISelect;
}

// Held in memory and announced, but not written to the settings file from here, unlike the count
// in setNaviPOICount().
void CSettingCtrl::setNAVISelect(int iNAVISelect)
{
    zel_debug_log(2011, 8, "%s, iNAVISelect = %d\n", "setNAVISelect()", iNAVISelect);
    m_nAVISelect = iNAVISelect;
    emit nAVISelectChanged();
}

int CSettingCtrl::getNaviPOICount()
{
    zel_debug_log(2011, 8, "%s, iNaviPOICount = %d\n", "getNaviPOICount()", m_naviPOICount);
    return m_naviPOICount;
}

void CSettingCtrl::setNaviPOICount(int iNaviPOICount)
{
    zel_debug_log(2011, 8, "%s, iNaviPOICount = %d\n", "setNaviPOICount()", iNaviPOICount);
    // The count is handed to the store before the signal goes out, so listeners react to a value
    // that is already on its way to the settings.
    storeSetting("m_naviPOICount", iNaviPOICount);
    m_naviPOICount = iNaviPOICount;
    emit naviPOICountChanged();
}

int CSettingCtrl::getMarkDelFlag()
{
    zel_debug_log(2011, 8, "%s, iMarkDelFlag = %d\n", "getMarkDelFlag()", m_markDelFlag);
    return m_markDelFlag;
}

void CSettingCtrl::setMarkDelFlag(int iMarkDelFlag)
{
    zel_debug_log(2011, 8, "%s, iMarkDelFlag = %d\n", "setMarkDelFlag()", iMarkDelFlag);
    m_markDelFlag = iMarkDelFlag;
    emit markDelFlagChanged();
}

int CSettingCtrl::getSendtoCarFlag()
{
    zel_debug_log(2011, 8, "%s, iSendtoCarFlag = %d\n", "getSendtoCarFlag()", m_sendtoCarFlag);
    return m_sendtoCarFlag;
}

void CSettingCtrl::setSendtoCarFlag(int iSendtoCarFlag)
{
    zel_debug_log(2011, 8, "%s, iSendtoCarFlag = %d\n", "setSendtoCarFlag()", iSendtoCarFlag);
    m_sendtoCarFlag = iSendtoCarFlag;
    emit sendtoCarFlagChanged();
}

// Gives QML a null QString, which it sees as an empty string.
QString CSettingCtrl::getNaviEmptyStr()
{
    return QString();
}

int CSettingCtrl::getNaviSelectNumber(int iNumber)
{
    zel_debug_log(2011, 8, "%s, number = %d\n", "getNaviSelectNumber()", iNumber);
    if (!isNaviSlot(iNumber)) {
        // No such slot: an empty favourite rather than a read past the table.
        app_errorlog_output("HMI", "LOG_ERR", "%s, number = %d\n", "getNaviSelectNumber()", iNumber);
        return 0;
    }
    // Reads the array, not the m_naviSelect members; setNaviSelectNumber() keeps the two in step.
    return m_naviFavourite[iNumber];
}

void CSettingCtrl::setNaviSelectNumber(int iNumber, int favoriteNumber)
{
    zel_debug_log(2011, 8, "%s, number = %d\n", "setNaviSelectNumber()", iNumber);
    zel_debug_log(2011, 8, "%s, favoriteNumber = %d\n", "setNaviSelectNumber()", favoriteNumber);
    // Maps the slot number to the member that is saved for it. The order must match
    // kNaviSelectKeys, or a favourite would be saved from one member under the key of another.
    int* const stored[kNaviSlots] = {&m_naviSelect1, &m_naviSelect2, &m_naviSelect3,
                                     &m_naviSelect4, &m_naviSelect5, &m_naviSelect6};
    if (isNaviSlot(iNumber)) {
        // Both copies have to change together: getNaviSelectNumber() reads the array, while the
        // write below takes its values from the members. Updating just the array would show the
        // new favourite now and save the old one.
        m_naviFavourite[iNumber] = favoriteNumber;
        *stored[iNumber] = m_naviFavourite[iNumber];
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, number = %d\n", "setNaviSelectNumber()", iNumber);
    }
    // All six values go out in one call, whichever slot changed. A refused slot number also gets
    // here and writes the values as they stand.
    write(m_confInst, kSettingFile,
          {Value(kSetup, kNaviSelectKeys[0], m_naviSelect1), Value(kSetup, kNaviSelectKeys[1], m_naviSelect2),
           Value(kSetup, kNaviSelectKeys[2], m_naviSelect3), Value(kSetup, kNaviSelectKeys[3], m_naviSelect4),
           Value(kSetup, kNaviSelectKeys[4], m_naviSelect5),
           Value(kSetup, kNaviSelectKeys[5], m_naviSelect6)});
}

// Returns a pointer to the controller's own string, so the caller must not delete it and can write
// the name through it. The result is null outside 0 to 5, and callers test that before using it.
QString* CSettingCtrl::naviPOISlot(int iNumber)
{
    QString* const names[kNaviSlots] = {&m_naviPOI1, &m_naviPOI2, &m_naviPOI3,
                                        &m_naviPOI4, &m_naviPOI5, &m_naviPOI6};
    return isNaviSlot(iNumber) ? names[iNumber] : nullptr;
}

void CSettingCtrl::setNaviPOI(int iNumber, QString sNaviPOI)
{
    zel_debug_log(2011, 8, "%s, iNumber = %d\n", "setNaviPOI()", iNumber);
    // A name longer than the start-up loader reads back is cut here, at a
    // character boundary, so that the name shown now is the one shown after
    // a restart.
    const QByteArray utf8 = cutUtf8(sNaviPOI.toUtf8(), kNaviPOIMaxBytes);
    zel_debug_log(2008, 8, "%s, sNaviPOI = %s\n", "setNaviPOI()", utf8.constData());
    QString* name = naviPOISlot(iNumber);
    // This test also protects the key lookup below, which uses iNumber as an index without a check
    // of its own.
    if (!name) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, iNumber = %d\n", "setNaviPOI()", iNumber);
        return;
    }
    *name = QString::fromUtf8(utf8);
    // The name is saved from the member, which was decoded from the cut bytes, so memory and file
    // hold the same text.
    writeText(m_confInst, kSettingFile, kSetup, kNaviPOIKeys[iNumber], *name);
}

QString CSettingCtrl::getNaviPOI(int iNumber)
{
    zel_debug_log(2011, 8, "%s, iNumber = %d\n", "getNaviPOI()", iNumber);
    const QString* name = naviPOISlot(iNumber);
    // A refused slot returns a null string, which a caller cannot tell from an empty name except
    // through the error log.
    if (!name) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, number = %d\n", "getNaviPOI()", iNumber);
        return QString();
    }
    return *name;
}

void CSettingCtrl::setNaviPOINameChangeOK()
{
    zel_debug_log(2011, 8, "%s\n", "setNaviPOINameChangeOK()");
    emit naviPOINameChangeOK();
}

void CSettingCtrl::setNaviUpdateSuccess()
{
    zel_debug_log(2011, 8, "%s\n", "setNaviUpdateSuccess()");
    m_naviPOICount = 0;
    // The names in memory stay until the next start-up or setNaviPOI().
    const QString empty;
    // Clears the six names and the count in one call. Until the names in memory are replaced,
    // getNaviPOICount() already returns 0 while getNaviPOI() still gives the old text.
    write(m_confInst, kSettingFile,
          {Value(kSetup, kNaviPOIKeys[0], empty), Value(kSetup, kNaviPOIKeys[1], empty),
           Value(kSetup, kNaviPOIKeys[2], empty), Value(kSetup, kNaviPOIKeys[3], empty),
           Value(kSetup, kNaviPOIKeys[4], empty), Value(kSetup, kNaviPOIKeys[5], empty),
           Value(kSetup, "m_naviPOICount", 0)});
}

void CSettingCtrl::setNaviAppReady(int iNaviAppReady)
{
    zel_debug_log(2011, 8, "%s, iNaviAppReady = %d\n", "setNaviAppReady()", iNaviAppReady);
    m_naviAppReady = iNaviAppReady;
    // The value goes to the bridge as it came. The bridge does the inversion the service needs, so
    // inverting it here as well would report the opposite state.
    m_settingLib->setNaviAppReady(iNaviAppReady);
}

// Returns what the controller holds, not an answer from the service.
int CSettingCtrl::getNaviAppReady()
{
    zel_debug_log(2011, 8, "%s, m_naviAppReady = %d\n", "getNaviAppReady()", m_naviAppReady);
    return m_naviAppReady;
}

// Stores the status without a signal, so a reader has to ask again to notice a change.
void CSettingCtrl::setNaviInfoStatus(int inaviInfostatus)
{
    zel_debug_log(2011, 8, "%s, inaviInfostatus = %d\n", "setNaviInfoStatus()", inaviInfostatus);
    m_naviInfostatus = inaviInfostatus;
}

int CSettingCtrl::getNaviInfoStatus()
{
    zel_debug_log(2011, 8, "%s, m_naviInfostatus = %d\n", "getNaviInfoStatus()", m_naviInfostatus);
    return m_naviInfostatus;
}
