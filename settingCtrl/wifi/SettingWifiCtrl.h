// Wi-Fi worker: runs the network manager requests that can block, on a thread
// of its own. The controller talks to it through queued signals only; the
// slots run one at a time, in the order their requests were queued.
#pragma once

#include <QObject>
#include <QString>

#include "services/zel_net.h"

class CSettingLib;

class CSettingWifiCtrl : public QObject
{
    Q_OBJECT
public:
    CSettingWifiCtrl();
    ~CSettingWifiCtrl() override;

protected:
    // Queued calls from the GUI thread: what their connections hold is read
    // after the hand-off lock (HandOff.h).
    bool event(QEvent* e) override;

signals:
    void wifiSwitchChanged(int iWifiSwitch);
    void apSwitchChanged(int iapSwitch);
    // `pList` is a copy of the scan list made for this notification; the
    // receiver releases it with scanlist::release() (ScanList.h).
    void wifiListChanged(int iCount, wpa_bss_info_t* pList);
    void apListChanged(int iCount);
    void apSSIDChanged(QString sAPSSID);
    void aPPasswdChanged(QString sAPPasswd);
    void internetDNSChanged(QString internetDNS);

public slots:
    void slot_setWifiSwitchState(int iWifiSwitchState);
    void slot_getWifiSwitchState();
    void slot_setAPSwitchState(int iAPSwitchState);
    void slot_getAPSwitchState();
    void slot_getWifiList();
    void slot_getAPiList(int aPListState);
    void slot_reqConnWifi(QString reqConnSSID, QString reqConnAuthType, QString reqPasswd);
    void slot_reqDisConnWifi(QString currConnSSID);
    void slot_requestHandSet(QString handSetSSID, QString handSetPasswd, QString handSetAuthType);
    void slot_getCurrConnWifiInfo();
    void slot_getCurrConnWifiLevel();
    void slot_setWifiAPSSID(QString sWifiAPSSID);
    void slot_setWifiAPPasswd(QString sWifiAPPasswd);
    void slot_getWifiAPSSID();
    void slot_WifiAPPasswd();
    void slot_disableWifi();
    void slot_recoveryWifi();
    void slot_getInternetDNS();
    void slot_setInternetDNS(QString internetDNS);
    void slot_reqWifiListChangedOK();
    void slot_getConnSSID();

private:
    CSettingLib* m_settingLib;
    void* m_pListData = nullptr;      // 288 bytes; gate of the scan list query
    void* m_wifiAPListData = nullptr; // 288 bytes; gate of the client count query
};
