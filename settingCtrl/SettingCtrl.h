// The settings controller: the one object the QML settings screens see.
//
// Properties, signals and invokables are grouped by subsystem. Pass-through
// properties ask the service bridge on every read and notify on the service's
// confirmation; cached properties keep a member, write their configuration key
// through and notify at once.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include "Multileton.h"
#include "hmi/AppControl.h"
#include "hmi/ListModel.h"
#include "services/zel_net.h"

class CSettingLib;
class CSettingWifiCtrl;
class QThread;
struct _io_conf_inst_t;

class CSettingCtrl : public CAppControl, public CMultileton<CSettingCtrl>
{
    Q_OBJECT

    // ---- Display --------------------------------------------------------
    Q_PROPERTY(int iBackground READ getBackground NOTIFY backgroundChanged)
    Q_PROPERTY(int iMHUBrightness READ getMHUBrightness NOTIFY mhuBrightnessChanged)

    // ---- Date and time --------------------------------------------------
    Q_PROPERTY(int iHourMode READ getHourMode NOTIFY hourModeChanged)
    Q_PROPERTY(int iAM_PM READ getAMPM NOTIFY ampmChanged)

    // ---- Wi-Fi ------------------------------------------------------------
    Q_PROPERTY(
        int iWifiSwitchState READ getWifiSwitchState WRITE setWifiSwitchState NOTIFY wifiSwitchStateChanged)
    Q_PROPERTY(int iWifiTotalCount READ getWifiTotalCount NOTIFY wifiTotalCountChanged)
    Q_PROPERTY(QObject* wifiListModel READ getWifiListModel NOTIFY wifiListChanged)
    Q_PROPERTY(QString handSetSSID READ getHandSetSSID WRITE setHandSetSSID NOTIFY wifiHandSetSSIDChanged)
    Q_PROPERTY(QString handSetAuthType READ getHandSetAuthType WRITE setHandSetAuthType NOTIFY
                   wifiHandSetAuthTypeChanged)
    Q_PROPERTY(
        QString handSetPasswd READ getHandSetPasswd WRITE setHandSetPasswd NOTIFY wifiHandSetPasswdChanged)
    Q_PROPERTY(bool currConnState READ getCurrConnState NOTIFY connStateChanged)
    Q_PROPERTY(QString currConnSSID READ getCurrConnSSID NOTIFY connSSIDChanged)
    Q_PROPERTY(QString currConnBSSID READ getCurrConnBSSID NOTIFY connSSIDChanged)
    Q_PROPERTY(int currConnAuthType READ getCurrConnAuthType NOTIFY connAuthTypeChanged)
    Q_PROPERTY(int currConnSignalLevel READ getCurrConnSignalLevel NOTIFY connSignalLevelChanged)
    Q_PROPERTY(QString reqConnSSID READ getReqConnSSID NOTIFY reqConnSSIDChanged)
    Q_PROPERTY(QString qRenameInput READ getRenameInput WRITE setRenameInput NOTIFY renameInputChanged)
    Q_PROPERTY(int iWifiAPSwitchState READ getWifiAPSwitchState WRITE setWifiAPSwitchState NOTIFY
                   wifiAPSwitchStateChanged)
    Q_PROPERTY(QString sWifiAPSSID READ getWifiAPSSID WRITE setWifiAPSSID NOTIFY wifiAPSSIDChanged)
    Q_PROPERTY(QString sWifiAPPasswd READ getWifiAPPasswd WRITE setWifiAPPasswd NOTIFY wifiAPPasswdChanged)
    Q_PROPERTY(QObject* wifiAPListModel READ getWifiAPListModel NOTIFY wifiAPListChanged)
    Q_PROPERTY(int iWifiAPConnCount READ getWifiAPConnCount NOTIFY wifiAPConnCountChanged)
    Q_PROPERTY(int iMiwen READ getMiwen WRITE setMiwen NOTIFY miwenChanged)
    Q_PROPERTY(QObject* whiteListModel READ getWhiteListModel NOTIFY whiteListChanged)
    Q_PROPERTY(int iWhiteListTotalCount READ getWhiteListTotalCount NOTIFY whiteListTotalCountChanged)
    Q_PROPERTY(int iWhiteListSwiState READ getWhiteListSwiState WRITE setWhiteListSwiState NOTIFY
                   wihteListSwiStateChanged)

    // ---- Telematics -------------------------------------------------------
    Q_PROPERTY(QString currUsage READ getCurrUsage NOTIFY currUsageChanged)
    Q_PROPERTY(QString totalUsage READ getTotalUsage NOTIFY totalUsageChanged)
    Q_PROPERTY(QString warningUsage READ getWarningUsage NOTIFY warningUsageChanged)
    Q_PROPERTY(QString disConnUsage READ getDisConnUsage NOTIFY disconnUsageChanged)

public:
    CSettingCtrl();
    ~CSettingCtrl() override;

    // ---- Host virtuals and start-up ---------------------------------------
    void doAction(int action) override;
    void startApp(void (*callback)(void*, int)) override;

    Q_INVOKABLE void startSettingApp();
    void registerSoundCallBack();
    void registerCommonCallBack();
    Q_INVOKABLE void registerWifiCallBack();
    void registerAppnetCallBack();

    // ---- Settings store ---------------------------------------------------
    void getFileData();
    void getFileDataRun();

    static const char* const setting_def_content;
    static const char* const hmi_mini_get_data_content;
    static const char* const net_def_content;

    // ---- Display ------------------------------------------------------------
    int getBackground();
    int getMHUBrightness();
    Q_INVOKABLE void getMHUBrightnessOnce();

    // ---- Date and time ------------------------------------------------------
    int getHourMode();
    int getAMPM();

    // ---- Wi-Fi ----------------------------------------------------------------
    // Station (switch values 0 = on, 1 = off)
    Q_INVOKABLE int getWifiSwitchState();
    void setWifiSwitchState(int iWifiSwitchState);
    int getWifiTotalCount();
    QObject* getWifiListModel();
    QString getHandSetSSID();
    void setHandSetSSID(QString handSetSSID);
    QString getHandSetAuthType();
    void setHandSetAuthType(QString handSetAuthType);
    QString getHandSetPasswd();
    void setHandSetPasswd(QString handSetPasswd);
    bool getCurrConnState();
    QString getCurrConnSSID();
    QString getCurrConnBSSID();
    int getCurrConnAuthType();
    int getCurrConnSignalLevel();
    QString getReqConnSSID();
    QString getRenameInput();
    void setRenameInput(QString qRenameInput);
    Q_INVOKABLE int getWifiSwitchStateBase();
    Q_INVOKABLE int getWifiSwitchState1();
    Q_INVOKABLE void getWifiList();
    Q_INVOKABLE void setConnWifiInfo(QString ssid, QString authType);
    Q_INVOKABLE void reqConnWifi(QString reqPasswd);
    Q_INVOKABLE void requestDisConnectWifi();
    Q_INVOKABLE void requestHandSet();
    Q_INVOKABLE void setLineConnWifiInfo(QString ssid, int lineDiagWifiState);
    Q_INVOKABLE void getWifiCurrConnSSID();
    Q_INVOKABLE void getWifiCurrConnBSSID();
    // Hotspot and white list
    Q_INVOKABLE int getWifiAPSwitchState();
    void setWifiAPSwitchState(int iWifiAPSwitchState);
    Q_INVOKABLE int getWifiAPSwitchStateBase();
    Q_INVOKABLE QString getWifiAPSSID();
    void setWifiAPSSID(QString sWifiAPSSID);
    Q_INVOKABLE QString getWifiAPPasswd();
    void setWifiAPPasswd(QString sWifiAPPasswd);
    QObject* getWifiAPListModel();
    int getWifiAPConnCount();
    int getMiwen();
    void setMiwen(int iMiwen);
    QObject* getWhiteListModel();
    int getWhiteListTotalCount();
    int getWhiteListSwiState();
    void setWhiteListSwiState(int iWhiteListSwiState);
    Q_INVOKABLE void getWifiAPList();
    Q_INVOKABLE void getWhiteList();
    Q_INVOKABLE void changeWhiteList(QString bssid, int reqType);

    // ---- Telematics -----------------------------------------------------------
    QString getCurrUsage();
    QString getTotalUsage();
    QString getWarningUsage();
    QString getDisConnUsage();

public slots:
    // ---- Wi-Fi ----------------------------------------------------------------
    void wifiClientStateEvent(int eventid);
    void slot_apListChangedSuccess(station_info_t* apList);
    void slot_apListClear();
    void wifiClientConnEvent(wpa_bss_info_t wifiInfo);
    void wifiClientConnLevelEvent(int level);
    void getConnSSIDSlot();
    void slot_wifiSwitchChanged(int iWifiSwitch);
    void slot_wifiListChanged(int iCount, wpa_bss_info_t* pList);
    void slot_apSwitchChanged(int iAPSwitch);
    void slot_apListChanged(int iCount);
    void slot_apSSIDChanged(QString sAPSSID);
    void slot_wifiAPPasswdChanged(QString sAPPasswd);
    void wifiClientConnSSIDEvent(QString ssid);

signals:
    // ---- Core -------------------------------------------------------------
    void setRegisteCallbackFinish();

    // ---- Display ------------------------------------------------------------
    void backgroundChanged();
    void mhuBrightnessChanged();

    // ---- Date and time ------------------------------------------------------
    void hourModeChanged();
    void ampmChanged();

    // ---- Wi-Fi ----------------------------------------------------------------
    void wifiSwitchStateChanged(bool switchState);
    void wifiTotalCountChanged();
    void wifiListChanged();
    void wifiHandSetSSIDChanged();
    void wifiHandSetAuthTypeChanged();
    void wifiHandSetPasswdChanged();
    void connStateChanged();
    void connSSIDChanged();
    void connAuthTypeChanged();
    void connSignalLevelChanged();
    void reqConnSSIDChanged();
    void renameInputChanged();
    void wifiAPSwitchStateChanged();
    void wifiAPSSIDChanged();
    void wifiAPPasswdChanged();
    void wifiAPListChanged();
    void wifiAPConnCountChanged();
    void miwenChanged();
    void whiteListChanged();
    void whiteListTotalCountChanged();
    void wihteListSwiStateChanged();
    void wifiSwiChanged(int iWifiSwi);
    void wifiConnectOK();
    void wifiConnectNG();
    void wifiConnectNGByErrorKey();
    void wifiDisConnectOK();
    void wifiDisConnectNG();
    void lineConnSSIDCheckOK();
    void lineConnSSIDCheckNG();
    void reqWifiListChangedOK();
    void getWifiSwitch();
    void setWifiSwitch(int iWifiSwitch);
    void getWifiListSignal();
    void reqConnWifiSignal(QString reqConnSSID, QString reqConnAuthType, QString reqPasswd);
    void reqDisConnWifiSignal(QString currConnSSID, QString currConnBSSID);
    void requestHandSetSingal(QString handSetSSID, QString handSetPasswd, QString handSetAuthType);
    void getCurrConnWifiInfoSingal();
    void getConnWifiLevelSignal();
    void getConnSSID();
    void getConnBSSID();
    void apSwiChanged(int iAPSwitch);
    void sSIDChanged(QString sAPSSID);
    void aPPasswordChanged(QString sAPPasswd);
    void wifiAPSSIDSetFailed();
    void wifiAPPasswdSetFailed();
    void wifiApSSIDorPasswdSuccess();
    void getAPSwitch();
    void setAPSwitch(int iAPSwitch);
    void getAPListSignal(int aPListState);
    void setWifiAPSSIDSingal(QString sWifiAPSSID);
    void getWifiAPSSIDSingal();
    void setWifiAPPasswdSingal(QString sWifiAPPasswd);
    void getWifiAPPasswdSingal();
    void aboxReqConnectWifi();

    // ---- Telematics -----------------------------------------------------------
    void currUsageChanged();
    void totalUsageChanged();
    void warningUsageChanged();
    void disconnUsageChanged();

    // ---- System status --------------------------------------------------------
    void btPowerSettingStateChanged();
    void btAutoSwitchInitStateChanged();

private:
    void registerRecordTypes();

    // ---- Wi-Fi ----------------------------------------------------------------
    void clearWifiAPRows();
    void computeUsageValues();

private:
    // ---- Core and shared ----------------------------------------------------
    CSettingLib* m_settingLib = nullptr;
    _io_conf_inst_t* m_confInst = nullptr;

    // ---- Audio ----------------------------------------------------------------
    bool m_soundBackVisible = false;
    int m_speVol[29] = {};

    // ---- Vehicle --------------------------------------------------------------
    int m_wirelessChargSwitch = 1;
    int m_rlight = 1, m_rhorn = 1, m_rengines = 1, m_rair = 1, m_rseat = 1, m_renginelock = 1, m_rdoor = 1,
        m_rfault = 1, m_rvehicle = 1, m_rwindow = 1, m_rsunroof = 1;
    int m_remoteLockSwitch = 0;
    int m_vehicleResetFlag = 0;
    int m_languageFlag = 0;
    int m_assistance = 0;
    int m_clampStatus[3] = {0, 0, 0};
    int m_warningYes = 0;
    int m_eba = 0;
    int m_fcw = 1;
    int m_currBsd = 1, m_currEba = 1;
    int m_currFcwlevel = 2;
    int m_fcwlevel = 2;
    bool m_driverBackVisible = false;
    int m_accon = 0, m_beltup = 0;
    int m_carType = 0;

    // ---- Display ------------------------------------------------------------
    int m_dayipcbrightness = 7, m_nightipcbrightness = 7;
    int m_dayhudbrightness = 7, m_nighthudbrightness = 7;
    int m_dimmingVehicleDarkoff = 7, m_dimmingVehicleDarkon = 4;
    int m_mhubrightness = 4;
    int m_background = 0;
    int m_displayBackVisible = 0;
    int m_briDefaultFlag = 0;
    int m_backgroundRetryCount = 0;

    // ---- Date and time ------------------------------------------------------
    int m_ampm = 0;
    int m_hourMode = 1;
    int m_hourModeFlag = 1;
    int m_gpsCalibration = 1;
    int m_ipcTimeState = 0;
    bool m_timeBackVisible = false;
    int m_currYear = 2018, m_currMonth = 1, m_currDay = 1, m_currHour = 0, m_currMinute = 0, m_currSecond = 0;
    CListModel* m_yearListModel = nullptr;
    CListModel* m_monthListModel = nullptr;
    CListModel* m_dayListModel = nullptr;
    CListModel* m_hour12ListModel = nullptr;
    CListModel* m_hour24ListModel = nullptr;
    CListModel* m_minuteListModel = nullptr;
    bool m_calendarBackVisible = false;
    int m_month = 1;
    int m_minute = 1;
    int m_currentZone = 90, m_currentgoalZone = 90;

    // ---- Wi-Fi ----------------------------------------------------------------
    void* m_pListData = nullptr; // 288 bytes
    CListModel* m_wifiListModel = nullptr;
    int m_wifiTotalCount = 0;
    QString m_handSetSSID = QStringLiteral("-");
    QString m_handSetAuthType = QStringLiteral("-");
    QString m_handSetPasswd = QStringLiteral("NONE");
    bool m_currConnState = false;
    QString m_currConnSSID, m_currConnBSSID;
    int m_currConnAuthType = 0, m_currConnSignalLevel = 0;
    QString m_reqConnSSID, m_reqConnAuthType;
    QString m_lineConnSSID;
    int m_lineDiagWifiState = 0;
    QString m_renameInput;
    CListModel* m_wifiAPListModel = nullptr;
    void* m_wifiAPListData = nullptr; // 288 bytes
    void* m_pStationList = nullptr;   // latest hotspot client list (station_info_t*), released with free
    QString m_wifiAPNames[15];
    int m_wifiAPConnCount = 0;
    int m_miwen = 0;
    int m_apListState = 0;
    int m_aPSsidOverlengthFlag = 0;
    QString m_aPSsid;
    CListModel* m_whiteListModel = nullptr;
    void* m_pWhiteListData = nullptr; // 274 bytes
    int m_whiteListTotalCount = 0;
    int m_pSleepFlag = 0, m_wifiConfig = 0, m_wifiAPConfig = 1;
    int m_connSSIDRetryCount = 0;
    bool m_Disconnectwififlag = false;
    bool m_wifiswitchflag = true;

    // ---- Telematics -----------------------------------------------------------
    QString m_currUsage = QStringLiteral("--"), m_totalUsage = QStringLiteral("--");
    QString m_emergencyInfo;
    int m_totalUsageDate = 0;
    QString m_warningUsage = QStringLiteral("--"), m_disConnUsage = QStringLiteral("--");
    int m_disconnUsageSwitch = 1, m_mobileDataSwitch = 1;
    int m_internetDNSSwitch = 0;
    QString m_sDNS;
    int m_send2MobileSwitch = 1;
    int m_tboxsmsSwitch = 0;
    int m_tBoxVehicleKeybord = 0;
    bool m_passwdOrNetFail = false;
    bool m_serverAccessStatus = true;

    // ---- Diagnosis and system ---------------------------------------------------
    int m_mcuHighTmpStatus = 1;
    int m_form = 0;
    int m_lineFactOp = 0;
    int m_picID = 0;
    bool m_monitType = false, m_canMonitType = false;
    bool m_lineDiagIphoneActive = true, m_lineDiagAndroidAutoActive = true;
    int m_BTPowerState = 0, m_BTAutoSwitchState = -1;
    int m_aboxAutotime = 0; // loaded and kept

    // ---- Home and navigation ----------------------------------------------------
    double m_quickLinkY[3] = {0.0, 0.0, 0.0};
    bool m_quickLinkFlick = false, m_quickLinkMoving = false, m_quickLinkDrag = false;
    int m_favouritePop = 0, m_connectedDevicesFrom = 0, m_nAVISelect = 0;
    int m_naviFavourite[6] = {0, 0, 0, 0, 0, 0};
    int m_naviSelect1 = 0, m_naviSelect2 = 0, m_naviSelect3 = 0, m_naviSelect4 = 0, m_naviSelect5 = 0,
        m_naviSelect6 = 0;
    QString m_naviPOI1, m_naviPOI2, m_naviPOI3, m_naviPOI4, m_naviPOI5, m_naviPOI6;
    int m_naviPOICount = 0, m_markDelFlag = 0, m_sendtoCarFlag = 0;
    int m_naviInfostatus = 0;
    int m_quickLinkShowState = 1;
    int m_naviAppReady = 0;
    int m_blankScreen = 1;

    // ---- Timers -------------------------------------------------------------
    QTimer* m_pSleepOutTimer = nullptr;   // single shot, 2500 ms
    QTimer* m_pUsmTimer = nullptr;        // 4000 ms
    QTimer* m_pConnSSIDTimer = nullptr;   // 200 ms
    QTimer* m_pBackgroundTimer = nullptr; // 200 ms

    // ---- Wi-Fi worker ---------------------------------------------------------
    QThread* m_wifiThread = nullptr;
    CSettingWifiCtrl* m_wifiWorker = nullptr;
};
