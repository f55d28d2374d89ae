// Service bridge: owns the service handles, registers the plug-in's C
// callbacks with every platform service, turns each callback into a Qt signal
// and wraps the services' get and set calls.
//
// Threads: the object lives on the GUI thread. The C callbacks and the
// notify...() methods run on the services' threads; they only translate, copy
// into bridge-owned records and emit.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>

#include "services/app_common.h"
#include "services/app_net.h"
#include "services/app_sound.h"
#include "services/zel_net.h"

class CSettingLib : public QObject
{
    Q_OBJECT
public:
    static CSettingLib* instance();
    static void destroyInstance();
    // How a service's C callback reaches the bridge, on the service's thread:
    // `call(bridge)` runs unless there is no bridge (the host deleted the
    // controller), and then the callback is dropped: false. destroyInstance()
    // waits for the callbacks inside the bridge before it deletes it.
    template <typename Call> static bool deliver(Call&& call)
    {
        CSettingLib* bridge = enterCallback();
        if (bridge) {
            call(bridge);
        }
        leaveCallback();
        return bridge != nullptr;
    }

    // ---- Registration --------------------------------------------------
    void registerSoundCallBack();
    void registerCommonCallBack();
    void registerWifiCallBack();
    void registerAppnetCallBack();
    void registerWifiCallBackRun(); // on the registration thread
    // Waits up to `msecs` for every Wi-Fi registration thread started so far
    // to end; false when one is still running.
    static bool waitForWifiRegistration(int msecs);

    // ---- Service events (service threads) ------------------------------
    void notifyAppSoundCallBack(snd_response_t response, snd_result_t result);
    void notifyAppWifiCallBack(net_operate_stat_t stat);
    void notifyAppWifiApListCallBack(net_operate_stat_t stat, station_info_t* list);
    void notifyAppnetCallBack(app_net_login_callback_message_id messageId,
                              app_net_http_response_code responseCode, app_net_response_data* data);
    void notifyAppCommonWifiCallBack(app_comm_wifi_name_and_pw_t namePw);

    // ---- Audio ----------------------------------------------------------
    int getBalance();
    void setBalance(int value);
    int getFader();
    void setFader(int value);
    int getEqualizer();
    void setEqualizer(int value);
    int getBand1();
    void setBand1(int value);
    int getBand2();
    void setBand2(int value);
    int getBand3();
    void setBand3(int value);
    int getBand4();
    void setBand4(int value);
    int getBand5();
    void setBand5(int value);
    int getTreble();
    void setTreble(int value);
    int getMiddle();
    void setMiddle(int value);
    int getBass();
    void setBass(int value);
    int getVolSpeedCompensation();
    void setVolSpeedCompensation(int value);
    int getSwtONLimit();
    void setSwtONLimit(int value);
    int getNAVIVol();
    void setNAVIVol(int value);
    int getMediaVol();
    void setMediaVol(int value);
    int getPhoneVol();
    void setPhoneVol(int value);
    int getAboxVol();
    void setAboxVol(int value);
    int getCarplayvrVol();
    void setCarplayvrVol(int value);
    int getScrTouchVol();
    void setScrTouchVol(int value);
    int getBTAVol();
    void setBTAVol(int value);
    int getAudiottsVol();
    void setAudiottsVol(int value);
    int getEcallVol();
    void setEcallVol(int value);
    int getVRVol();
    void setVRVol(int value);
    void setSpeedvol(int value);
    void requestMediaRecovery();

    void notifyAppCommonAboxSoundCallBack(app_com_abox_sound_sts_t sound_sts, void* user_data);
    void notifyAppCommonAudioResetCallBack(app_com_audio_reset_t audio_reset_value, void* user_data);
    void notifyAppCommonRadioResetCallBack(app_com_radio_reset_t radio_reset_value, void* user_data);

    // ---- Vehicle --------------------------------------------------------
    int getEasyentry();
    void setEasyentry(int value);
    int getMemorymode();
    void setMemorymode(int value);
    int getMirrorAutoFold();
    void setMirrorAutoFold(int value);
    int getDaytimeRunning();
    void setDaytimeRunning(int value);
    int getWelcomeLight();
    void setWelcomeLight(int value);
    int getFollowMeHomeT();
    void setFollowMeHomeT(int value);
    int getDoor();
    void setDoor(int value);
    int getHorn();
    void setHorn(int value);
    int getAutoUnlock();
    void setAutoUnlock(int value);
    int getAutoRelock();
    void setAutoRelock(int value);
    int getSpeedAutoLock();
    void setSpeedAutoLock(int value);
    int getETG();
    void setETG(int value);
    int getAmbient();
    void setAmbient(int value);
    int getWirelessCharg();
    void setWirelessCharg(int value);
    int getSpeed();
    void getseatmemoryswitch();
    void setseatmemoryswitch(int ibeltup, int iaccon);

    int getBsd();
    void setBsd(int value);
    int getEba();
    void setEba(int value);
    void setFcw(int iFCWStatus, int iFCWLevel);

    void getRemote();
    void setRemote(int iRemoteM, int iRemoteS);
    // Guards the record behind m_PCurrRemote: held by the notification while
    // it copies and by the controller while it reads.
    std::mutex& remoteMutex() { return m_remoteMutex; }

    void notifyAppCommonCANCallBack(app_comm_can_mode_id_t id, app_comm_can_mode_status_t status,
                                    void* user_data);
    void notifyAppCommonFOLLOWCallBack(app_com_flm_time_flag_t flm_time_chg_flag,
                                       app_com_fomeho_lightstatus_t flm_time_sts, void* user_data);
    void notifyAppCommonWelcomeCallBack(app_com_welcome_light_t sts, void* user_data);
    void notifyAppCommonBSDCallBack(app_comm_can_bsd_sts_t sts, void* user_data);
    void notifyAppCommonEBAFCWCallBack(app_comm_eba_fcw_chg_sts_callback_t eba_fcw_chg_sts, void* user_data);
    void notifyAppCommonCarspeedCallBack(double speed, void* user_data);
    void notifyAppCommonLockCallBack(app_comm_get_lock_info_t lock_info, void* user_data);
    void notifyAppCommonWirelessChargCallBack(app_com_wireless_charging_t wlc_sts, void* user_data);
    void notifyAppCommonAmbientCallBack(app_com_ambient_light_t ambient_light_info, void* user_data);
    void notifyAppCommonMSDCallBack(app_com_urgency_note_status_t msd_sts, void* user_data);
    void notifyAppCommonFKSCallBack(app_com_rcv_fks_sensor_status_t fks_sensor_sts, void* user_data);
    void notifyAPPCommonseatmemoryswitchCallBack(app_comm_seat_memory_chg_sts_callback_t seat_memory_info,
                                                 void* user_data);
    void notifyAPPCommoneasyentryCallBack(app_com_easy_entry_t easy_entry_info, void* user_data);
    void notifyAPPCommonmemorymodeCallBack(app_com_memory_mode_setting_t memory_mode_info, void* user_data);
    void notifyAppCommonRemoteCallBack(app_comm_remote_setting_info_t remote, void* user_data);

    // ---- Display ------------------------------------------------------
    int getDayNightStatus();
    int getBrightness(int night);
    void setBrightness(int iBrightness, int iDayNightStatus);
    int getMHUBrightness();
    void setMHUBrightness(int iDayNight, int iBrightness, int iMHUBrightness);
    void setCarMHUBrightness();
    void setIPCBrightness(int iIPCBrightness, int night);
    void setHUDBrightness(int iHUDBrightness, int night);
    int getHUDangle();
    Q_INVOKABLE void setHUDangle(int iHUDangle, int iDel, int iAdd);
    void stop_brightnesstimer();
    void notifyAppCommonDimmingVehicleCallBack(app_comm_dimming_mhu_callback_t dimming, void* user);
    void notifyAppCommonMHUSetCallBack(app_com_LCD_backlight_step_t step_offset, void* user);
    void notifyAppCommonMHUGetCallBack(app_com_LCD_backlight_step_t get_step_offset, void* user);
    void notifyAppCommonHUDAngleCallBack(unsigned char hud_angle, void* user);
    void notifyAppCommonAboxBrightnessCallBack(app_com_abox_brightness_t brightness_sts, void* user);

    // ---- Date and time ------------------------------------------------
    void setCurrentTime(int year, int month, int day, int hour, int minute);
    void requestIPCDateTime();
    void setHourMode(int mode);
    void setCurrentGPSTime(int year, int month, int day, int hour, int minute, int second);
    void reqGetTimeFromNAVI(int value);
    void setGpsCalibration(int value);
    void notifyAppCommonSystimeCallBack(void* user);
    void notifyAppCommonNAVITimeCallBack(app_comm_gps_date_time_t* gps_time, void* user);
    // The vehicle time record handed out with currentTimeChanged: writers store
    // into it and readers copy out of it under the record's lock, so a queued
    // slot never reads a half-written record.
    void storeCurrTime(const hmi_set_time_t& time);
    hmi_set_time_t copyCurrTime(const hmi_set_time_t* record);

    // ---- Telematics ---------------------------------------------------
    void getInternetUsage();
    void getEmergencyData();
    // A threshold is sent only while the telematics service is attached; a
    // text that is no finite number of MB is refused with an error line.
    void setWarningUsage(QString value);
    void setDisConnUsage(QString value);
    // The thresholds that the start-up derives from a stored plan total: sent
    // like the two above, and while the service is not attached kept until
    // it is. A threshold set later drops the kept one.
    void setStartupWarningUsage(QString value);
    void setStartupDisConnUsage(QString value);
    // Sends the kept start-up thresholds; GUI thread.
    void sendPendingThresholds();
    // `text` as a threshold in MB; false when it is no finite number.
    static bool thresholdMb(const QString& text, double* mb);
    int getReceive();
    void setReceive(int value);
    void setTboxSMSPasswd(QString passwd);
    int getSms();
    void setSms(int iSms);
    // Takes the copy handed out with appnetInfoChanged back, on the GUI
    // thread: its text into `text`, and the record is gone. False for a
    // pointer that is not such a copy (or was taken already).
    bool takeAppnetData(const app_net_response_data* data, QByteArray* text);

    // ---- Wi-Fi -----------------------------------------------------------
    // Switch values are coded 0 = on, 1 = off. Thread: W = Wi-Fi worker,
    // G = GUI thread.
    int getWifiSwitchState();                          // W, G: 1 when the station is off
    int getAPSwitchStatus();                           // W: combined status 0, 1 (station) or 2 (hotspot)
    void setWifiSwitchState(int iWifiSwitchState);     // W
    int getWifiAPSwitchState();                        // W, G: hotspot switch value
    void setWifiAPSwitchState(int iWifiAPSwitchState); // W
    void reqGetWifiList();                             // W: starts a scan
    int getWifiList(wpa_bss_info_t** list);            // W: the scan array and its count
    void getCurrConnWifiInfo();                        // W
    void getCurrConnWifiLevel();                       // W
    void getCurrConnWifiSSID();                        // W
    void requestConnectWifi(QString ssid, QString authType, QString passwd); // W
    void requestDisConnectWifi(QString ssid);                                // W
    void requestHandSet(QString ssid, QString passwd, QString authType);     // W
    QString getWifiAPSSID();                                                 // W
    void setWifiAPSSID(QString ssid);                                        // W
    QString getWifiAPPasswd();                                               // W
    void setWifiAPPasswd(QString passwd);                                    // W
    int getWifiAPList();                              // W: client count; the list follows as a callback
    int getWhiteList(ap_bw_list_info_t** list);       // G
    void changeWhiteList(QString bssid, int reqType); // G
    int getWhiteListSwiState();                       // G
    void setWhiteListSwiState(int value);             // G
    void disableWifi();                               // W
    QString getInternetDNS();                         // W
    void setInternetDNS(QString internetDNS);         // W

    // ---- Wi-Fi power handling -------------------------------------------
    void recoveryWifi();
    void battOnRecoveryWifi(int wifiConfig, int wifiAPConfig, int pSleepFlag);
    // The saved switch pair, read or replaced as a whole.
    void savedWifiPair(int* wifiConfig, int* wifiAPConfig);
    void storeWifiPair(int wifiConfig, int wifiAPConfig);

    // ---- Line diagnosis -------------------------------------------------
    // Intake (service thread): request id and payload to event code and signal.
    void notifyAppCommonLineDiagCallBack(app_comm_line_diag_id_t id, app_comm_line_diag_t info, void* user);
    // Results (GUI thread): event code back to request id and payload.
    void setLineDiagResult(int id, int result);
    void setLineDiagResultInfo(int id, int result);
    void setLineDiagDisplayResultInfo(int id, int check, int result);
    void setLineDiagFactoryResultInfo(int id, int result);
    void setLineDiagLongitudeANDLatitudeResultInfo(int id, int result, long Longitude, long Latitude);
    void setLineDiagLongitudeANDLatitudeResult(int id, int result);
    void setLineDiagACCELERATIONResultInfo(int id, int result, int acceleration_x, int acceleration_y,
                                           int acceleration_z);
    void setLineDiagCARMACAddressInfo(int id, int result, const unsigned char* address);
    void setNaviSatellite(int result, int count);
    // Screen output test: requests (service thread) and answers (GUI thread).
    void notifyAppCommonOutPutSetUpCallBack(app_com_screen_output_kind_t kind, void* user);
    void notifyAppCommonOutPutQuitCallBack(void* user);
    void notifyAppCommonDIDsGetOutPutCallBack(void* user);
    void setPic(int iPic);
    void setScreenOutPutQuit(int iScreenOutPutQuit);
    void setDidsGetOutPut(int iDidsGetOutPut);

    // ---- System status ------------------------------------------------
    QString getSoftwareVersion();
    QString getHardwareVersion();
    Q_INVOKABLE QString getKorvanProductID();
    Q_INVOKABLE int getBatteryvalue();
    void setVehicleResetFlag(int iVehicleResetFlag);
    void requestMHURecovery();
    void setSocMcuUpdateFlag(int iSocMcuUpdateFlag);
    void notifyAppCommonResetFactoryFailedCallBack(void* user); // service thread
    double getSOCTemperature();
    double getMDUTemperature();
    void notifyAppCommonSocHighTempCallBack(void* user); // service thread

    // ---- Home and navigation ------------------------------------------
    void setNaviAppReady(int iNaviAppReady);
    void notifyAppCommonnavicheckCallBack(void* user); // service thread

    // Handles, for the feature code of the bridge.
    app_common_handle_t commonHandle() const { return m_AppCommon.load(); }
    app_net_handle_t netHandle() const { return m_AppNet.load(); }
    wifi_net_t wifiHandle() const { return m_wifiNet.load(); }

    // ---- Bridge state, read only ------------------------------------------
    // 1 while a user change of the vehicle level waits for its echo.
    int brightnessPending() const { return m_brightness.load(); }
    // User writes of the vehicle level whose echo is still due.
    int brightnessEchoesDue() const { return m_brightnessEchoes.load(); }
    // The timer of that window runs (GUI thread).
    bool brightnessWindowRunning() const { return m_brightnessTimer->isActive(); }
    // The vehicle level of the last user change sent (GUI thread).
    int brightnessSent() const { return m_brightnessValue; }
    // The bridge's copy of the last dimming notification.
    hmi_set_brightness_t lastDimming() const;
    // The navigation-time request flag.
    int gpsTimeFlag() const { return m_gpsTimeFlag.load(); }
    // The record handed out with currentTimeChanged.
    hmi_set_time_t* currTimeRecord() const { return static_cast<hmi_set_time_t*>(m_PCurrTime); }
    int vehicleResetState() const { return m_vehicleResetState.load(); }
    int socMcuUpdateState() const { return m_socMcuUpdateState.load(); }
    // 1 while a battery-on recovery waits for the network manager.
    int battOnRecoveryPending() const { return m_battOnRecoveryPending.load(); }
    // The last telematics answer as the bridge keeps it: its text up to the
    // terminating zero, and in `dataLen` its recorded length (-1 when none).
    QByteArray lastAppnetText(int* dataLen);

signals:
    // ---- Core ---------------------------------------------------------
    void setRegisteCallbackFinish();

    // ---- Audio ----------------------------------------------------------
    void settinglib_processFinish(int eventId, int result);
    void audioResetChanged(int audio_reset_value);
    void radioResetChanged(int radio_reset_value);

    // ---- Vehicle --------------------------------------------------------
    void canStatusChanged(int eventId);
    void seatmemoryswitchChangede(int accon, int beltup);
    void easyentryChanged();
    void memorymodeChanged();
    void followMeHomeChanged();
    void welcomeLightChanged();
    void speedChanged();
    void fksChanged();
    void doorChanged();
    void hornChanged();
    void autoUnlockChanged();
    void autoRelockChanged();
    void speedAutoLockChanged();
    void remoteLockChanged(int rlcSts);
    void wirelessChargChanged(int wlcSts);
    void ambientChanged();
    void msdChanged();
    void bsdChanged();
    void bsdTimeout();
    void ebaChanged(int eba);
    void ebaTimeout();
    void fcwChanged(int fcw);
    void fcwLevelChanged(int fcwLevel);
    void fcwStatusChanged(); // declared for the screens; nothing emits it
    void remoteFromGetChanged(app_comm_remote_setting_sts_info_t statRemote);
    void remoteFromCallBackChanged(hmi_remote_t* m_PCurrRemote);
    // ---- Wi-Fi -----------------------------------------------------------
    void wifiClientStateChanged(int eventid);
    void currConnWifiInfoChanged(wpa_bss_info_t wifiInfo);
    void currConnWifiLevelChanged(int level);
    void currConnWifiSSIDChanged(QString currConnSSID, QString currConnBSSID);
    void wifiConnectNG();
    void wifiConnectNGByErrorKey();
    void reqWifiListChangedOK();
    void wifiAPSSIDSetFailed();
    void wifiAPPasswdSetFailed();
    void apListChangedSuccess(station_info_t* apList);
    void apListClear();
    void disableWifiFlagChanged(int wifiConfig, int wifiAPConfig);
    void aboxNameOrPwChanged(QString aboxName, QString aboxPw);

    // ---- Display ------------------------------------------------------
    void vehicleBrightnessChanged(int vehicleBrightnessValue, int vehicleBrightnessChangeFlag);
    void ipcBrightnessChanged(int ipcBrightnessValue, int ipcBrightnessChangeFlag);
    void hudBrightnessChanged(int hudBrightnessValue, int hudBrightnessChangeFlag);
    void dayNightStatusChanged(int iDayNightStatus);
    void mhuBrightnessChanged();
    void mhuSetBrightnessChanged(int step_offset);
    void mhuGetBrightnessChanged(int step_offset);
    void hudAngleChanged(int hudAngle);
    void stop_brightnesstimerchanged();
    void lcdStatusChanged(hmi_set_brightness_t* brightness);

    // ---- Date and time ------------------------------------------------
    void systimeChanged();
    void ipcDateTimeError();
    void currentTimeChanged(hmi_set_time_t* currTime);
    void ipcchanged();
    void gpsTimeDateChanged(int year, int month, int date, int hour, int min, int second, int result);
    void gpsyeartime();
    void gpsmouthtime();
    void gpsdaytime();
    void gpsthourime();
    void gpstminime();
    void gpstsecime();

    // ---- Telematics ---------------------------------------------------
    // `pdata` is the bridge's own copy of the answer (null when the service
    // sent no record); it stays valid until takeAppnetData().
    void appnetInfoChanged(int eventID, app_net_response_data* pdata);
    void receiveSuccess();

    // ---- Line diagnosis -------------------------------------------------
    void lineDiagReqInfo(int eventID);
    void lineDiagiphoneactiveInfo(int evenID, app_comm_line_diag_t info);
    void lineDiagandroidactiveInfo(int evenID, app_comm_line_diag_t info);
    void lineDiagReqMACInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagReqDialInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagReqDisplayInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagCarChangedInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagSearchwifiInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagPSWConectWifiInfo(int eventID, app_comm_line_diag_t info);
    void lineDiagFactOpen();
    void lineDiagFactClose();
    void lineDiagChanged(int eventID, int iInfo);
    void screenOutPutChanged(int PicID);
    void screenOutPutQuitChanged();
    void didsGetOutPutChanged();

    // ---- System status ------------------------------------------------
    void resetFactoryFailed();
    void socHIghTemp();

    // ---- Home and navigation ------------------------------------------
    void canEnterNaviStart();

public slots:
    // ---- Display ------------------------------------------------------
    void brightnessSlot();

private:
    CSettingLib();
    ~CSettingLib() override;

    static std::atomic<CSettingLib*> m_instance;
    static CSettingLib* enterCallback();
    static void leaveCallback();

    // ---- Members (set once by the registration paths, read by every
    //      wrapper; atomics because registration may run on the process
    //      manager's or the Wi-Fi registration thread) ---------------------
    std::atomic<int> m_brightness{0};           // 1 while a brightness change waits for its confirmation
    std::atomic<int> m_brightnessEchoes{0};     // user writes of the vehicle level whose echo is still due
    int m_brightnessValue = 7;                  // last brightness value sent
    app_net_response_data* m_pData = nullptr;   // telematics response record
    std::atomic<wifi_net_t> m_wifiNet{nullptr}; // network manager handle
    wpa_bss_info_t* m_listArray = nullptr;      // scan result buffer
    int m_wifiState = 0;                        // last network manager state
    int m_apCount = 0;                          // hotspot client count
    station_info_t* m_wifiAPList = nullptr;     // hotspot client list
    ap_bw_list_info_t* m_whiteListArray = nullptr;
    std::atomic<app_common_handle_t> m_AppCommon{nullptr};
    std::atomic<app_net_handle_t> m_AppNet{nullptr};
    void* m_PCurrTime = nullptr;   // hmi_set_time_t record passed with currentTimeChanged
    void* m_PCurrRemote = nullptr; // hmi_remote_t record passed with remoteFromCallBackChanged
    // Station and hotspot switch pair saved by disableWifi (0 = on, 1 = off).
    // Written on the worker and the GUI thread, read on the worker and the
    // Wi-Fi registration thread: always as a pair, under m_wifiPairMutex.
    int m_wifiConfig = 0;   // guarded by m_wifiPairMutex
    int m_wifiAPConfig = 1; // guarded by m_wifiPairMutex
    std::atomic<int> m_battOnRecoveryPending{0};
    std::atomic<int> m_vehicleResetState{0};
    std::atomic<int> m_socMcuUpdateState{0}; // system update in progress; read on the service threads
    std::atomic<int> m_gpsTimeFlag{0};       // navigation-time request flag; cleared on the service thread
    void* m_PBrightness = nullptr;           // hmi_set_brightness_t record passed with lcdStatusChanged
    QTimer* m_brightnessTimer = nullptr;

private:
    // ---- Wi-Fi -----------------------------------------------------------
    // Station and hotspot pair folded into the combined status (one read).
    int readCombinedStatus(wifi_net_t handle);
    void totalOnOff(wifi_net_t handle, int switchValue, int apswitchValue);

private:
    void sendThreshold(const char* method, const char* call, int (*send)(app_net_handle_t, double),
                       const QString& value, QString* kept, bool keepWhileDetached);
    // ---- Line diagnosis -------------------------------------------------
    // The vehicle-network time of request 34; false when it was refused.
    bool lineDiagCanTime(const app_comm_line_diag_t& info, const char* where);
    // Sends a result payload unless the code was refused or the handle is missing.
    void sendLineDiag(const char* where, int requestId, const app_comm_line_diag_t& payload);
    QString versionText(int (*query)(app_common_handle_t, char*), const char* function, const char* label);
    // ---- Vehicle --------------------------------------------------------
    // Lock query and request: the four values that do not change are read
    // first, each with its own query.
    int lockValue(int item, const char* where);
    void setLockItem(int item, int value, const char* where);
    std::mutex m_remoteMutex;   // guards *m_PCurrRemote
    std::mutex m_wifiPairMutex; // guards m_wifiConfig and m_wifiAPConfig
    std::mutex m_currTimeMutex; // guards the record behind m_PCurrTime

    std::mutex m_pendingMutex;
    QString m_pendingWarningUsage; // guarded by m_pendingMutex
    QString m_pendingDisConnUsage; // guarded by m_pendingMutex
    QByteArray m_pDataText;        // the text behind m_pData; guarded by m_appnetMutex

    // Copies of the telematics answers on their way to the controller: each
    // answer gets its own record, so a new answer never overwrites one that
    // the GUI thread is still reading.
    struct AppnetRecord
    {
        app_net_response_data data{};
        QByteArray text;
    };
    std::mutex m_appnetMutex;
    std::list<std::unique_ptr<AppnetRecord>> m_appnetRecords; // guarded by m_appnetMutex
};
