// Service bridge: owns the service handles, registers the plug-in's C
// callbacks with every platform service, turns each callback into a Qt signal
// and wraps the services' get and set calls.
//
// Threads: the object lives on the GUI thread. The C callbacks and the
// notify...() methods run on the services' threads; they only translate, copy
// into bridge-owned records and emit.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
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

    // ---- Registration --------------------------------------------------
    void registerSoundCallBack();
    void registerCommonCallBack();
    void registerWifiCallBack();
    void registerAppnetCallBack();
    void registerWifiCallBackRun(); // on the registration thread

    // ---- Service events (service threads) ------------------------------
    void notifyAppSoundCallBack(snd_response_t response, snd_result_t result);
    void notifyAppWifiCallBack(net_operate_stat_t stat);
    void notifyAppWifiApListCallBack(net_operate_stat_t stat, station_info_t* list);
    void notifyAppnetCallBack(app_net_login_callback_message_id messageId,
                              app_net_http_response_code responseCode, app_net_response_data* data);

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
    void setWarningUsage(QString value);
    void setDisConnUsage(QString value);
    // Thresholds set before the telematics service was attached; sent once it is.
    void sendPendingThresholds();

    // ---- Wi-Fi power handling -------------------------------------------
    void recoveryWifi();
    void battOnRecoveryWifi(int wifiConfig, int wifiAPConfig, int pSleepFlag);

    // Handles, for the feature code of the bridge.
    app_common_handle_t commonHandle() const { return m_AppCommon.load(); }

signals:
    // ---- Core ---------------------------------------------------------
    void setRegisteCallbackFinish();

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

public slots:
    // ---- Display ------------------------------------------------------
    void brightnessSlot();

private:
    CSettingLib();
    ~CSettingLib() override;

    static CSettingLib* m_instance;

public:
    // ---- Members (set once by the registration paths, read by every
    //      wrapper; atomics because registration may run on the process
    //      manager's or the Wi-Fi registration thread) ---------------------
    std::atomic<int> m_brightness{0};           // 1 while a brightness change waits for its confirmation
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
    void* m_PCurrTime = nullptr;        // hmi_set_time_t record passed with currentTimeChanged
    void* m_PCurrRemote = nullptr;      // hmi_remote_t record passed with remoteFromCallBackChanged
    std::atomic<int> m_wifiConfig{0};   // station switch saved by disableWifi (0 = on, 1 = off)
    std::atomic<int> m_wifiAPConfig{1}; // hotspot switch saved by disableWifi
    std::atomic<int> m_battOnRecoveryPending{0};
    std::atomic<int> m_vehicleResetState{0};
    int m_socMcuUpdateState = 0;
    std::atomic<int> m_gpsTimeFlag{0}; // navigation-time request flag; cleared on the service thread
    void* m_PBrightness = nullptr;     // hmi_set_brightness_t record passed with lcdStatusChanged
    QTimer* m_brightnessTimer = nullptr;

private:
    std::mutex m_currTimeMutex; // guards the record behind m_PCurrTime
    std::mutex m_pendingMutex;
    QString m_pendingWarningUsage; // guarded by m_pendingMutex
    QString m_pendingDisConnUsage; // guarded by m_pendingMutex
};
