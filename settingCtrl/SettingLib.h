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
    void notifyAppCommonWifiCallBack(app_comm_wifi_name_and_pw_t namePw);

    // ---- Display ------------------------------------------------------
    int getMHUBrightness();

    // ---- Telematics ---------------------------------------------------
    void setWarningUsage(QString value);
    void setDisConnUsage(QString value);
    // Thresholds set before the telematics service was attached; sent once it is.
    void sendPendingThresholds();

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

    // Handles, for the feature code of the bridge.
    app_common_handle_t commonHandle() const { return m_AppCommon.load(); }

signals:
    // ---- Core ---------------------------------------------------------
    void setRegisteCallbackFinish();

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
    void mhuBrightnessChanged();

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
    int m_gpsTimeFlag = 0;
    void* m_PBrightness = nullptr; // hmi_set_brightness_t record passed with lcdStatusChanged
    QTimer* m_brightnessTimer = nullptr;

private:
    // ---- Wi-Fi -----------------------------------------------------------
    // Station and hotspot pair folded into the combined status (one read).
    int readCombinedStatus(wifi_net_t handle);
    void totalOnOff(wifi_net_t handle, int switchValue, int apswitchValue);

private:
    void sendThreshold(const char* method, const char* call, int (*send)(app_net_handle_t, double),
                       const QString& value, QString* pending);

    std::mutex m_pendingMutex;
    QString m_pendingWarningUsage; // guarded by m_pendingMutex
    QString m_pendingDisConnUsage; // guarded by m_pendingMutex
};
