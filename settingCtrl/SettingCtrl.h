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
#include "services/app_common.h"

class CSettingLib;
class CSettingWifiCtrl;
class QThread;
struct _io_conf_inst_t;

class CSettingCtrl : public CAppControl, public CMultileton<CSettingCtrl>
{
    Q_OBJECT

    // ---- Display --------------------------------------------------------
    Q_PROPERTY(int iBrightness READ getBrightness WRITE setBrightness NOTIFY brightnessChanged)
    Q_PROPERTY(int iMHUBrightness READ getMHUBrightness NOTIFY mhuBrightnessChanged)
    Q_PROPERTY(int iDayNightStatus READ getDayNightStatus NOTIFY dayNightStatusChanged)
    Q_PROPERTY(int iIPCBrightness READ getIPCBrightness WRITE setIPCBrightness NOTIFY iPCBrightnessChanged)
    Q_PROPERTY(int iHUDBrightness READ getHUDBrightness WRITE setHUDBrightness NOTIFY hUDBrightnessChanged)
    Q_PROPERTY(int iHUDangle READ getHUDangle NOTIFY hUDangleChanged)
    Q_PROPERTY(int iBackground READ getBackground WRITE setBackground NOTIFY backgroundChanged)
    Q_PROPERTY(bool bDisplayBackVisible READ getDisplayBack WRITE setDisplayBack NOTIFY displayBackChanged)
    Q_PROPERTY(
        int iBriDefaultFlag READ getBriDefaultFlag WRITE setBriDefaultFlag NOTIFY briDefaultFlagChanged)

    // ---- Date and time --------------------------------------------------
    Q_PROPERTY(int iYear READ getCurrentYear WRITE setCurrentYear NOTIFY yearChanged)
    Q_PROPERTY(int iMonth READ getCurrentMonth WRITE setCurrentMonth NOTIFY monthChanged)
    Q_PROPERTY(int iDay READ getCurrentDay WRITE setCurrentDay NOTIFY dayChanged)
    Q_PROPERTY(int iHour READ getCurrentHour WRITE setCurrentHour NOTIFY hourChanged)
    Q_PROPERTY(int iMinute READ getCurrentMinute WRITE setCurrentMinute NOTIFY minuteChanged)
    Q_PROPERTY(int iSecond READ getCurrentSecond WRITE setCurrentSecond NOTIFY secondChanged)
    Q_PROPERTY(int iGpsCaliration READ getGpsCalibration WRITE setGpsCalibration NOTIFY gpsCalibrationChanged)
    Q_PROPERTY(int iAM_PM READ getAMPM WRITE setAMPM NOTIFY ampmChanged)
    Q_PROPERTY(int iHourMode READ getHourMode WRITE setHourMode NOTIFY hourModeChanged)
    Q_PROPERTY(int iHourModeFlag READ getHourModeFlag WRITE setHourModeFlag NOTIFY hourModeFlagChanged)
    Q_PROPERTY(int iIpcTimeState READ getIpcTimeState NOTIFY ipcTimeStateChanged)
    Q_PROPERTY(bool bTimeBackVisible READ getTimeBack WRITE setTimeBack NOTIFY timeBackChanged)
    Q_PROPERTY(
        bool bCalendarBackVisible READ getCalendarBack WRITE setCalendarBack NOTIFY calendarBackChanged)
    Q_PROPERTY(int iMon READ getCurrentMon WRITE setCurrentMon NOTIFY monChanged)
    Q_PROPERTY(int nAlertofDefaultTime READ getAlertofDefaultTime WRITE setAlertofDefaultTime NOTIFY
                   alertofDefaultTimeChanged)
    Q_PROPERTY(QObject* yearListModel READ get_year_ListModel NOTIFY year_ListChanged)
    Q_PROPERTY(QObject* monthListModel READ get_month_ListModel NOTIFY month_ListChanged)
    Q_PROPERTY(QObject* dayListModel READ get_day_ListModel NOTIFY day_ListChanged)
    Q_PROPERTY(QObject* hour12ListModel READ get_hour12_ListModel NOTIFY hour12_ListChanged)
    Q_PROPERTY(QObject* hour24ListModel READ get_hour24_ListModel NOTIFY hour24_ListChanged)
    Q_PROPERTY(QObject* minuteListModel READ get_minute_ListModel NOTIFY minute_ListChanged)

    // ---- Wi-Fi ------------------------------------------------------------
    Q_PROPERTY(int iWifiAPConnCount READ getWifiAPConnCount NOTIFY wifiAPConnCountChanged)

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
    int getBrightness();
    void setBrightness(int iBrightness);
    int getMHUBrightness();
    int getDayNightStatus();
    int getIPCBrightness();
    void setIPCBrightness(int iIPCBrightness);
    int getHUDBrightness();
    void setHUDBrightness(int iHUDBrightness);
    int getHUDangle();
    int getBackground();
    void setBackground(int iBackground);
    bool getDisplayBack();
    void setDisplayBack(bool bDisplayBackVisible);
    int getBriDefaultFlag();
    void setBriDefaultFlag(int iBriDefaultFlag);

    Q_INVOKABLE void getMHUBrightnessOnce();
    Q_INVOKABLE void setMHUBrightness(int iDayNight, int iBrightness, int iMHUBrightness);
    Q_INVOKABLE void setCarMHUBrightness();
    Q_INVOKABLE void setVrMHUBrightness(int info);
    Q_INVOKABLE void setHUDangle(int iHUDangle, int iDel, int iAdd);
    Q_INVOKABLE void setBackgroundForMirrorlink();
    Q_INVOKABLE void setDefaultBrightness(int iBrightnessValue, int iDarkStatues);
    Q_INVOKABLE void setDefaultIPCBrightness(int iIPCBrightnessValue, int iDarkStatues);
    Q_INVOKABLE void setDefaultHUDBrightness(int iHUDBrightnessValue, int iDarkStatues);

    // ---- Date and time ------------------------------------------------------
    int getCurrentYear();
    void setCurrentYear(int iYear);
    int getCurrentMonth();
    void setCurrentMonth(int iMonth);
    int getCurrentDay();
    void setCurrentDay(int iDay);
    int getCurrentHour();
    void setCurrentHour(int iHour);
    int getCurrentMinute();
    void setCurrentMinute(int iMinute);
    int getCurrentSecond();
    void setCurrentSecond(int iSecond);
    int getGpsCalibration();
    void setGpsCalibration(int iGpsCalibration);
    int getAMPM();
    void setAMPM(int iAMPM);
    int getHourMode();
    void setHourMode(int iHourMode);
    int getHourModeFlag();
    void setHourModeFlag(int iHourModeFlag);
    int getIpcTimeState();
    bool getTimeBack();
    void setTimeBack(bool bTimeBackVisible);
    bool getCalendarBack();
    void setCalendarBack(bool bCalendarBackVisible);
    int getCurrentMon();
    void setCurrentMon(int iMon);
    int getAlertofDefaultTime();
    void setAlertofDefaultTime(int nAlertofDefaultTime);
    QObject* get_year_ListModel();
    QObject* get_month_ListModel();
    QObject* get_day_ListModel();
    QObject* get_hour12_ListModel();
    QObject* get_hour24_ListModel();
    QObject* get_minute_ListModel();

    Q_INVOKABLE void setCurrentTime(int Y, int M, int D, int H, int Min);
    Q_INVOKABLE void requestIPCDateTime();
    Q_INVOKABLE void setCurrentGPSTime(int Y, int M, int D, int H, int Min, int Sec);
    Q_INVOKABLE void reqGetTimeFromNAVI(int value);
    Q_INVOKABLE void setTimeZoneMin(int czone_h, int czone_m, int setzone_h, int setzone_m);
    Q_INVOKABLE void setZoneIndex(int index);
    Q_INVOKABLE int getZoneIndex();
    Q_INVOKABLE void setZonegoalIndex(int index);
    Q_INVOKABLE int getZonegoalIndex();
    Q_INVOKABLE QString homestatebartimechangeset();
    Q_INVOKABLE QString highTimeChange();

public slots:
    // ---- Display ------------------------------------------------------------
    void vehicleBrightnessState(int vehicleBrightnessValue, int vehicleBrightnessChangeFlag);
    void ipcBrightnessState(int ipcBrightnessValue, int ipcBrightnessChangeFlag);
    void hudBrightnessState(int hudBrightnessValue, int hudBrightnessChangeFlag);
    void dayNightState(int iDayNightStatus);
    void mhuSetBrightnessState(int step_offset);
    void mhuGetBrightnessState(int step_offset);
    void hudAngleState(int hudAngle);
    void getBackgroundSlot();
    void slot_stopbrightnesstimerchanged();

    // ---- Date and time ------------------------------------------------------
    void systimeVent();
    void ipcDateTimeErrorEvent();
    void currentTimeEvent(hmi_set_time_t* currTime);

public:
    // ---- Wi-Fi ----------------------------------------------------------------
    int getWifiAPConnCount();

    // ---- Telematics -----------------------------------------------------------
    QString getCurrUsage();
    QString getTotalUsage();
    QString getWarningUsage();
    QString getDisConnUsage();

signals:
    // ---- Core -------------------------------------------------------------
    void setRegisteCallbackFinish();

    // ---- Display ------------------------------------------------------------
    void brightnessChanged();
    void mhuBrightnessChanged();
    void dayNightStatusChanged();
    void iPCBrightnessChanged();
    void hUDBrightnessChanged();
    void hUDangleChanged();
    void backgroundChanged();
    void displayBackChanged();
    void briDefaultFlagChanged();

    // ---- Date and time ------------------------------------------------------
    void yearChanged();
    void monthChanged();
    void dayChanged();
    void hourChanged();
    void minuteChanged();
    void secondChanged();
    void gpsCalibrationChanged();
    void ampmChanged();
    void hourModeChanged();
    void hourModeFlagChanged();
    void ipcTimeStateChanged();
    void timeBackChanged();
    void calendarBackChanged();
    void monChanged();
    void alertofDefaultTimeChanged();
    void year_ListChanged();
    void month_ListChanged();
    void day_ListChanged();
    void hour12_ListChanged();
    void hour24_ListChanged();
    void minute_ListChanged();
    void timeChanged();
    void ipcDateTimeError();
    void ipcTimeChanged();
    void diagIpcTimeChanged(int year, int month, int day, int hour, int minute, int secondc);
    void reqGetGPSTime();
    void stopGPSTimer();
    void ipcchanged();
    void gpsTimeDateChanged(int year, int month, int day, int hour, int min, int second, int result);
    void gpsyeartime();
    void gpsmouthtime();
    void gpsdaytime();
    void gpsthourime();
    void gpstminime();
    void gpstsecime();

    // ---- Wi-Fi ----------------------------------------------------------------
    void wifiAPConnCountChanged();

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
    void computeUsageValues();

    // ---- Date and time ------------------------------------------------------
    void setting_get_year_list();
    void setting_get_month_list();
    void setting_get_day_list();
    void setting_get_hour12_list();
    void setting_get_hour24_list();
    void setting_get_minute_list();
    QString clockText(int hour, int minute);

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
