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
    int getMHUBrightness();

    // ---- Telematics ---------------------------------------------------
    void getInternetUsage();
    void getEmergencyData();
    void setWarningUsage(QString value);
    void setDisConnUsage(QString value);
    // Thresholds set before the telematics service was attached; sent once it is.
    void sendPendingThresholds();
    int getReceive();
    void setReceive(int value);
    void setTboxSMSPasswd(QString passwd);
    int getSms();
    void setSms(int iSms);
    // Gives back the copy handed out with appnetInfoChanged once it was handled.
    void releaseAppnetData(app_net_response_data* data);

    // ---- Wi-Fi power handling -------------------------------------------
    void recoveryWifi();
    void battOnRecoveryWifi(int wifiConfig, int wifiAPConfig, int pSleepFlag);

    // ---- System status ------------------------------------------------
    QString getSoftwareVersion();
    QString getHardwareVersion();
    Q_INVOKABLE QString getKorvanProductID();
    Q_INVOKABLE int getBatteryvalue();
    void setVehicleResetFlag(int iVehicleResetFlag);
    void requestMHURecovery();
    void setSocMcuUpdateFlag(int iSocMcuUpdateFlag);
    void notifyAppCommonResetFactoryFailedCallBack(void* user); // service thread

    // ---- Home and navigation ------------------------------------------
    void setNaviAppReady(int iNaviAppReady);
    void notifyAppCommonnavicheckCallBack(void* user); // service thread

    // Handles, for the feature code of the bridge.
    app_common_handle_t commonHandle() const { return m_AppCommon.load(); }

signals:
    // ---- Core ---------------------------------------------------------
    void setRegisteCallbackFinish();

    // ---- Display ------------------------------------------------------
    void mhuBrightnessChanged();

    // ---- System status ------------------------------------------------
    void resetFactoryFailed();

    // ---- Home and navigation ------------------------------------------
    void canEnterNaviStart();
    // ---- Telematics ---------------------------------------------------
    // `pdata` is the bridge's own copy of the answer (null when the service
    // sent no record); it stays valid until releaseAppnetData().
    void appnetInfoChanged(int eventID, app_net_response_data* pdata);
    void receiveSuccess();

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
    std::atomic<int> m_socMcuUpdateState{0}; // system update in progress; read on the service threads
    int m_gpsTimeFlag = 0;
    void* m_PBrightness = nullptr; // hmi_set_brightness_t record passed with lcdStatusChanged
    QTimer* m_brightnessTimer = nullptr;

private:
    void sendThreshold(const char* method, const char* call, int (*send)(app_net_handle_t, double),
                       const QString& value, QString* pending);
    QString versionText(int (*query)(app_common_handle_t, char*), const char* function);

    std::mutex m_pendingMutex;
    QString m_pendingWarningUsage; // guarded by m_pendingMutex
    QString m_pendingDisConnUsage; // guarded by m_pendingMutex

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
