// Service bridge core: lifetime, callback registration and the C callbacks of
// the sound, network manager and telematics services.
#include "SettingLib.h"

#include <QCoreApplication>
#include <QThread>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <pthread.h>
#include <thread>

#include "CommonCall.h"
#include "SettingCallbacks.h"
#include "SettingPending.h"
#include "hmi/HmiLog.h"

std::atomic<CSettingLib*> CSettingLib::m_instance{nullptr};

namespace {
std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}
} // namespace

CSettingLib* CSettingLib::instance()
{
    zel_debug_log(2011, 8, "%s\n", "instance()");
    CSettingLib* bridge = m_instance.load(std::memory_order_acquire);
    if (bridge) {
        return bridge;
    }
    // Made by the controller on the GUI thread; service callbacks never make
    // one (deliver()). Should a host start the controller off its GUI thread,
    // two calls at once still make one bridge, and it belongs to the
    // application's thread like the controller's other objects.
    std::lock_guard<std::mutex> lock(instanceMutex());
    bridge = m_instance.load(std::memory_order_relaxed);
    if (!bridge) {
        bridge = new CSettingLib;
        const QCoreApplication* app = QCoreApplication::instance();
        if (app && bridge->thread() != app->thread()) {
            bridge->moveToThread(app->thread());
        }
        m_instance.store(bridge, std::memory_order_release);
    }
    return bridge;
}

namespace {
// Service callbacks inside the bridge now, on all threads and on this one.
std::atomic<int> g_callbacksInside{0};
thread_local int t_callbacksInside = 0;
constexpr int kCallbackWaitMs = 3000;
} // namespace

CSettingLib* CSettingLib::enterCallback()
{
    zel_debug_log(2011, 8, "%s\n", "instance()");
    // Counted before the bridge is looked up, both sequentially consistent:
    // destroyInstance() takes the bridge away before it reads the count, so
    // either it sees this callback or this callback sees no bridge.
    g_callbacksInside.fetch_add(1);
    ++t_callbacksInside;
    CSettingLib* bridge = m_instance.load();
    if (!bridge) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_instance = %d\n", "instance()", 0);
    }
    return bridge;
}

void CSettingLib::leaveCallback()
{
    --t_callbacksInside;
    g_callbacksInside.fetch_sub(1);
}

void CSettingLib::destroyInstance()
{
    zel_debug_log(2011, 8, "%s\n", "destroyInstance()");
    CSettingLib* bridge = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        bridge = m_instance.exchange(nullptr);
    }
    if (!bridge) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_instance = %d\n", "destroyInstance()", 0);
        return;
    }
    // Callbacks that found the bridge before it was taken away leave it
    // first; later ones find none. A callback of this thread that ends up here
    // is not waited for.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kCallbackWaitMs);
    int inside = 0;
    while ((inside = g_callbacksInside.load() - t_callbacksInside) > 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            // Deleting it would pull it from under a callback that hangs:
            // it is left to that callback instead.
            app_errorlog_output("HMI", "LOG_ERR", "%s, callbacks = %d\n", "destroyInstance()", inside);
            bridge->setParent(nullptr);
            return;
        }
        std::this_thread::yield();
    }
    delete bridge;
}

CSettingLib::CSettingLib() : QObject(nullptr)
{
    m_listArray = static_cast<wpa_bss_info_t*>(std::malloc(288));
    m_PCurrTime = std::malloc(8);
    m_PCurrRemote = std::malloc(14);
    m_PBrightness = std::malloc(56);
    m_pData = static_cast<app_net_response_data*>(std::calloc(1, sizeof(app_net_response_data)));

    m_brightnessTimer = new QTimer(this);
    m_brightnessTimer->setInterval(1000);
    nameTimer(m_brightnessTimer, "brightnessTimer",
              "window of a user's brightness change: the vehicle's confirmation is awaited until it ends");
    connect(m_brightnessTimer, &QTimer::timeout, this, &CSettingLib::brightnessSlot);
}

CSettingLib::~CSettingLib()
{
    static const char* const where = "CSettingLib::~CSettingLib()";
    struct Block
    {
        void* block;
        const char* format;
    };
    const Block blocks[] = {
        {m_listArray, "%s, m_listArray = %d\n"}, {m_wifiAPList, "%s, m_wifiAPList = %d\n"},
        {m_PCurrTime, "%s, m_PCurrTime = %d\n"}, {m_PCurrRemote, "%s, m_PCurrRemote = %d\n"},
        {m_pData, "%s, m_pData = %d\n"},         {m_PBrightness, "%s, m_PBrightness = %d\n"}};
    for (const Block& b : blocks) {
        if (b.block) {
            std::free(b.block);
        } else {
            app_errorlog_output("HMI", "LOG_ERR", b.format, where, 0);
        }
    }
    m_listArray = nullptr;
    m_wifiAPList = nullptr;
    m_PCurrTime = nullptr;
    m_PCurrRemote = nullptr;
    m_pData = nullptr;
    m_PBrightness = nullptr;
    std::free(m_whiteListArray); // allocated by the first white-list query
    m_whiteListArray = nullptr;
}

// ---- Registration -----------------------------------------------------------

void CSettingLib::registerSoundCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerSoundCallBack()");
    app_sound_attach();
    app_sound_register_callback(0, setting_sound_call_back);
}

void CSettingLib::registerCommonCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerCommonCallBack()");
    app_common_handle_t handle = nullptr;
    app_common_attach(&handle);
    m_AppCommon.store(handle);
    if (!servicecall::attached(handle, "registerCommonCallBack()")) {
        return;
    }

    zel_debug_log(2011, 8, "%s\n", "registerCommonCallBack()");
    for (const settingcallbacks::CommonCallback& entry : settingcallbacks::commonCallbacks()) {
        app_common_register_callback(handle, entry.eventId, entry.callback, nullptr);
    }

    getMHUBrightness();
    emit mhuBrightnessChanged();
    emit setRegisteCallbackFinish();
}

namespace {

// Counts the Wi-Fi registration threads that have not ended. Never destroyed:
// a thread still running at process exit must find it intact.
struct RegistrationThreads
{
    std::mutex mutex;
    std::condition_variable ended;
    int running = 0;
};

RegistrationThreads& registrationThreads()
{
    static RegistrationThreads* threads = new RegistrationThreads;
    return *threads;
}

void registrationThreadEnded()
{
    RegistrationThreads& t = registrationThreads();
    std::lock_guard<std::mutex> lock(t.mutex);
    --t.running;
    t.ended.notify_all();
}

} // namespace

bool CSettingLib::waitForWifiRegistration(int msecs)
{
    RegistrationThreads& t = registrationThreads();
    std::unique_lock<std::mutex> lock(t.mutex);
    return t.ended.wait_for(lock, std::chrono::milliseconds(msecs), [&t] { return t.running == 0; });
}

static void* registerWifiCallBackThread(void* bridge)
{
    static_cast<CSettingLib*>(bridge)->registerWifiCallBackRun();
    registrationThreadEnded();
    pthread_exit(nullptr);
    return nullptr;
}

void CSettingLib::registerWifiCallBack()
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setscope(&attributes, PTHREAD_SCOPE_PROCESS);
    // The thread is never joined: let it release its resources when it ends.
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    {
        std::lock_guard<std::mutex> lock(registrationThreads().mutex);
        ++registrationThreads().running;
    }
    if (pthread_create(&thread, &attributes, registerWifiCallBackThread, this) != 0) {
        // Process scope is not available everywhere; fall back to the default.
        pthread_attr_setscope(&attributes, PTHREAD_SCOPE_SYSTEM);
        if (pthread_create(&thread, &attributes, registerWifiCallBackThread, this) != 0) {
            registrationThreadEnded();
            app_errorlog_output("HMI", "LOG_ERR", "%s, pthread_create = %d\n", "registerWifiCallBack()", 0);
        }
    }
    pthread_attr_destroy(&attributes);
}

void CSettingLib::registerWifiCallBackRun()
{
    wifi_net_t handle = nullptr;
    servicecall::traced({2011, "zel_net_new()", "%s\n"}, [&] { zel_net_new(&handle); });
    m_wifiNet.store(handle);

    if (servicecall::attached(handle, "zel_net_new()")) {
        servicecall::traced({2011, "zel_net_register_callback()", "%s\n"}, [&] {
            zel_net_register_callback(handle, settingWifiCallBack, settingApListcallback);
        });
        servicecall::send(handle, nullptr,
                          {2011, "zel_wpa_set_wifi_switch_store()", "%s,WIFI_STORE_SWITCH_ENABLE = %d\n"},
                          zel_wpa_set_wifi_switch_store, 0);
    }

    int pending = 1;
    if (m_battOnRecoveryPending.compare_exchange_strong(pending, 0)) {
        recoveryWifi();
    }
}

void CSettingLib::registerAppnetCallBack()
{
    app_net_handle_t handle = nullptr;
    servicecall::traced({2011, "registerAppnetCallBack()", "%s\n"}, [&] { app_net_attach(&handle); });
    // Every attach stores what it got: a null handle makes the telematics
    // requests write their error line instead of using an older handle.
    m_AppNet.store(handle);
    if (handle) {
        servicecall::traced({2011, "registerAppnetCallBack()", "%s\n"},
                            [&] { app_net_register_callback(handle, settingAppnetCallBack); });
        // The kept start-up thresholds go out from the GUI thread, in order
        // with the thresholds QML sets (which drop them).
        if (QThread::currentThread() == thread()) {
            sendPendingThresholds();
        } else {
            QMetaObject::invokeMethod(
                this, [this] { sendPendingThresholds(); }, Qt::QueuedConnection);
        }
    }
}

// ---- Wi-Fi power handling -------------------------------------------------------

void CSettingLib::savedWifiPair(int* wifiConfig, int* wifiAPConfig)
{
    std::lock_guard<std::mutex> lock(m_wifiPairMutex);
    *wifiConfig = m_wifiConfig;
    *wifiAPConfig = m_wifiAPConfig;
}

void CSettingLib::storeWifiPair(int wifiConfig, int wifiAPConfig)
{
    std::lock_guard<std::mutex> lock(m_wifiPairMutex);
    m_wifiConfig = wifiConfig;
    m_wifiAPConfig = wifiAPConfig;
}

// Worker thread (wake-up) or Wi-Fi registration thread (after power-up).
void CSettingLib::recoveryWifi()
{
    wifi_net_t handle = m_wifiNet.load();
    int station = 0;
    int hotspot = 1;
    savedWifiPair(&station, &hotspot);
    zel_debug_log(2011, 8, "%s,m_wifiConfig = %d, m_wifiAPConfig = %d\n", "recoveryWifi()", station, hotspot);
    if (!servicecall::attached(handle, "recoveryWifi()")) {
        return;
    }
    totalOnOff(handle, station, hotspot);
}

// GUI thread. The pair is in place before the flag is: a registration that
// sees the flag restores this pair.
void CSettingLib::battOnRecoveryWifi(int wifiConfig, int wifiAPConfig, int pSleepFlag)
{
    zel_debug_log(2011, 8, "%s,m_wifiConfig = %d,m_wifiAPConfig = %d,m_pSleepFlag = %d\n",
                  "battOnRecoveryWifi()", wifiConfig, wifiAPConfig, pSleepFlag);
    storeWifiPair(wifiConfig, wifiAPConfig);
    m_battOnRecoveryPending.store(pSleepFlag);
}

// ---- Service events -----------------------------------------------------------

void setting_sound_call_back(snd_response_t response, snd_result_t result)
{
    zel_debug_log(2011, 8, "%s, response = %d,result = %d \n", "setting_sound_call_back()", response, result);
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppSoundCallBack(response, result); });
}

void settingWifiCallBack(net_operate_stat_t stat)
{
    zel_debug_log(2011, 8, "%s, stat = %d\n", "settingWifiCallBack()", stat);
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppWifiCallBack(stat); });
}

void settingApListcallback(net_operate_stat_t stat, station_info_t* list)
{
    zel_debug_log(2011, 8, "%s, stat = %d\n", "settingWifiCallBack()", stat);
    if (!CSettingLib::deliver(
            [&](CSettingLib* bridge) { bridge->notifyAppWifiApListCallBack(stat, list); })) {
        std::free(list); // handed over to the plug-in, with nobody to take it
    }
}

void settingAppnetCallBack(app_net_login_callback_message_id message_id,
                           app_net_http_response_code response_code, app_net_response_data* data)
{
    zel_debug_log(2011, 8, "%s, message_id = %d\n", "settingAppnetCallBack()", message_id);
    zel_debug_log(2011, 8, "%s, response_code = %d\n", "settingAppnetCallBack()", response_code);
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppnetCallBack(message_id, response_code, data); });
}
