// Screen output test, controller side: the picture the tester asked for, the
// screen's answers and the two switches that decide whether end and DID
// requests reach the screen or are answered at once. GUI thread only.
#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

constexpr int kNotHandled = 255; // answer to a request the screen does not see

} // namespace

int CSettingCtrl::getPic()
{
    zel_debug_log(2011, 8, "%s, m_picID = %d\n", "getPic()", m_picID);
    return m_picID;
}

// The screen's answer to a picture request; the picture shown stays m_picID.
void CSettingCtrl::setPic(int iPic)
{
    zel_debug_log(2011, 8, "%s,iPic = %d\n", "setPic()", iPic);
    m_settingLib->setPic(iPic);
}

void CSettingCtrl::setScreenOutPutQuit(int iScreenOutPutQuit)
{
    zel_debug_log(2011, 8, "%s,iScreenOutPutQuit = %d\n", "setScreenOutPutQuit()", iScreenOutPutQuit);
    m_settingLib->setScreenOutPutQuit(iScreenOutPutQuit);
}

void CSettingCtrl::setDidsGetOutPut(int iDidsGetOutPut)
{
    zel_debug_log(2011, 8, "%s,iDidsGetOutPut = %d\n", "setDidsGetOutPut()", iDidsGetOutPut);
    m_settingLib->setDidsGetOutPut(iDidsGetOutPut);
}

void CSettingCtrl::setMonitType(bool monitType)
{
    zel_debug_log(2011, 8, "%s, monitType = %d\n", "setMonitType()", monitType);
    m_monitType = monitType;
}

void CSettingCtrl::setCANMonitType(bool canmonitType)
{
    zel_debug_log(2011, 8, "%s, canmonitType = %d\n", "setCANMonitType()", canmonitType);
    m_canMonitType = canmonitType;
}

void CSettingCtrl::screenOutPutEvent(int PicID)
{
    zel_debug_log(2011, 8, "%s, PicID = %d\n", "screenOutPutEvent()", PicID);
    m_picID = PicID;
    emit picChanged(PicID);
}

void CSettingCtrl::screenOutPutQuitChangedEvent()
{
    zel_debug_log(2011, 8, "%s, m_canMonitType = %d\n", "screenOutPutQuitChangedEvent()", m_canMonitType);
    if (m_canMonitType) {
        emit screenOutPutQuitChanged();
    } else {
        m_settingLib->setScreenOutPutQuit(kNotHandled);
    }
}

void CSettingCtrl::didsGetOutPutEvent()
{
    zel_debug_log(2011, 8, "%s, m_monitType = %d\n", "didsGetOutPutEvent()", m_monitType);
    if (m_monitType) {
        emit didsGetOutPutChanged();
    } else {
        m_settingLib->setDidsGetOutPut(kNotHandled);
    }
}
