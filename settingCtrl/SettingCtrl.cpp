// The settings controller: construction, teardown, the host entry points and
// the start-up sequence that connects the platform services.
#include "SettingCtrl.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaType>
#include <QQmlContext>
#include <QThread>
#include <atomic>
#include <cstdlib>

#include "HandOff.h"
#include "SettingConnections.h"
#include "SettingCtrlPlugin.h"
#include "SettingLib.h"
#include "SettingPending.h"
#include "SettingStore.h"
#include "hmi/HmiLog.h"
#include "hmi/MessageTransfer.h"
#include "services/zel_cas.h"
#include "wifi/SettingWifiCtrl.h"

// ---- Teardown with the application ----------------------------------------------

namespace {

QThread* g_workerThread = nullptr;      // GUI thread only
std::atomic<int> g_workerThreadEnds{0}; // counted by each worker thread as it ends

// The worker's thread runs as long as the application. When the host's
// application object goes away, it must not run on into the teardown of the
// process: it would start or keep its event loop without an application and
// race the static destructors. The thread is stopped there, after a Wi-Fi
// registration thread that is still calling the network manager has ended.
void stopWorkerThreads()
{
    const bool registered = CSettingLib::waitForWifiRegistration(3000);
    bool finished = true;
    if (g_workerThread) {
        g_workerThread->quit();
        finished = g_workerThread->wait(3000);
    }
    zel_debug_log(2011, 8, "%s, finished = %d\n", "stopWorkerThreads()", registered && finished ? 1 : 0);
}

} // namespace

// ---- Entry points -----------------------------------------------------------

static void (*loader_callback)(void*, int) = nullptr;
static void* loader_data = nullptr;

extern "C" {
CMessageTransfer* m_messageTransfer = nullptr;

void CreateAppControl(void* context, QString name, void (*callback)(void*, int), void* data)
{
    zel_debug_log(2011, 8, "%s\n", "CreateAppControl");
    CSettingCtrl* setting_control = CMultileton<CSettingCtrl>::instance();
    loader_data = data;
    loader_callback = callback;
    if (setting_control) {
        setting_control->createAppControl(context, name, callback);
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, setting_control = %d\n", "CreateAppControl", 0);
    }
    if (loader_callback) {
        loader_callback(loader_data, 1);
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, loader_callback = %d\n", "CreateAppControl", 0);
    }
}

void DestroyAppControl()
{
    zel_debug_log(2011, 8, "%s\n", "DestroyAppControl()");
}
}

// ---- Process start callbacks --------------------------------------------------

// The controller a process-start callback reaches. None when the host deleted
// it meanwhile: the callback is then dropped rather than given a new
// controller made on the process manager's thread.
static CSettingCtrl* startedController(const char* where)
{
    CSettingCtrl* controller = CMultileton<CSettingCtrl>::existing();
    if (!controller) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, setting_control = %d\n", where, 0);
    }
    return controller;
}

static void setting_sound_app_start(zel_cas_int)
{
    zel_debug_log(2011, 8, "%s\n", "setting_sound_app_start()");
    if (CSettingCtrl* controller = startedController("setting_sound_app_start()")) {
        controller->registerSoundCallBack();
    }
}

static void setting_commom_app_start(zel_cas_int)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_app_start()");
    CSettingCtrl* controller = startedController("setting_commom_app_start()");
    if (!controller) {
        return;
    }
    controller->registerCommonCallBack();
    // This runs on the process manager's thread: the controller's members
    // belong to the GUI thread, so the brightness is read and announced there.
    QMetaObject::invokeMethod(controller, "getMHUBrightnessOnce", Qt::QueuedConnection);
}

static void setting_net_app_start(zel_cas_int)
{
    zel_debug_log(2011, 8, "%s\n", "setting_net_app_start()");
    if (CSettingCtrl* controller = startedController("setting_net_app_start()")) {
        controller->registerAppnetCallBack();
    }
}

// ---- Construction and teardown ----------------------------------------------------

CSettingCtrl::CSettingCtrl() : CAppControl(nullptr)
{
    m_settingLib = CSettingLib::instance();
    // The bridge lives as long as the controller (the destructor deletes it
    // first); as a child its window timer is found with the controller's.
    m_settingLib->setParent(this);
    new CSettingPending(this);

    m_pConnSSIDTimer = new QTimer(this);
    nameTimer(m_pConnSSIDTimer, "connSSIDTimer", "polls the connected network's name until it is known");
    m_pBackgroundTimer = new QTimer(this);
    nameTimer(m_pBackgroundTimer, "backgroundTimer",
              "writes the background through again until the stored value holds it");
    for (int& favourite : m_naviFavourite) {
        favourite = 0;
    }
    m_pUsmTimer = new QTimer(this);
    m_pUsmTimer->setInterval(4000);
    nameTimer(m_pUsmTimer, "usmTimer", "the user manual's notice: its end hides it (hideusm)");

    getFileData();

    m_pListData = std::malloc(288);
    m_wifiAPListData = std::malloc(288);
    m_pWhiteListData = std::malloc(274);

    m_wifiListModel = new CListModel(5);
    m_wifiAPListModel = new CListModel(1);
    m_whiteListModel = new CListModel(1);
    m_yearListModel = new CListModel(1);
    m_monthListModel = new CListModel(1);
    m_dayListModel = new CListModel(1);
    m_hour12ListModel = new CListModel(1);
    m_hour24ListModel = new CListModel(2);
    m_minuteListModel = new CListModel(1);

    m_pSleepOutTimer = new QTimer(this);
    m_pSleepOutTimer->setSingleShot(true);
    m_pSleepOutTimer->setInterval(2500);
    nameTimer(m_pSleepOutTimer, "sleepOutTimer",
              "after a pseudo-sleep exit: display format reports wait, its end announces the last one");

    settingconnections::Endpoints ends{this,        m_settingLib,     nullptr,           m_pSleepOutTimer,
                                       m_pUsmTimer, m_pConnSSIDTimer, m_pBackgroundTimer};
    settingconnections::connectPhase(ends, settingconnections::Phase::SleepOutTimer);

    setting_get_year_list();
    setting_get_month_list();
    setting_get_day_list();
    setting_get_hour12_list();
    setting_get_hour24_list();
    setting_get_minute_list();

    settingconnections::connectPhase(ends, settingconnections::Phase::PlainBridgeEvents);
    registerRecordTypes();
    settingconnections::connectPhase(ends, settingconnections::Phase::RecordEvents);

    for (double& y : m_quickLinkY) {
        y = 0.0;
    }
    settingconnections::connectPhase(ends, settingconnections::Phase::LateBridgeEvents);

    m_wifiThread = new QThread;
    // The thread's last act, on the thread: see the destructor.
    QObject::connect(
        m_wifiThread, &QThread::finished, m_wifiThread,
        [] { g_workerThreadEnds.fetch_add(1, std::memory_order_release); }, Qt::DirectConnection);
    m_wifiWorker = new CSettingWifiCtrl;
    m_wifiWorker->moveToThread(m_wifiThread);
    m_wifiThread->start(QThread::InheritPriority);
    g_workerThread = m_wifiThread;
    static bool postRoutineAdded = false; // GUI thread only
    if (!postRoutineAdded) {
        qAddPostRoutine(stopWorkerThreads);
        postRoutineAdded = true;
    }
    ends.worker = m_wifiWorker;
    {
        // The worker's thread reads what these connections hold when it runs
        // a queued call; it takes the hand-off lock first (HandOff.h).
        std::lock_guard<std::recursive_mutex> lock(handoff::lock());
        settingconnections::connectPhase(ends, settingconnections::Phase::Worker);
    }
}

bool CSettingCtrl::event(QEvent* e)
{
    if (e->type() == QEvent::MetaCall) {
        handoff::received();
    }
    return CAppControl::event(e);
}

CSettingCtrl::~CSettingCtrl()
{
    static const char* const where = "CSettingCtrl::~CSettingCtrl()";
    // A host that deletes the controller may create it again.
    CSettingCtrl* self = this;
    m_instance1.compare_exchange_strong(self, nullptr);
    // The worker and a Wi-Fi registration still running call the bridge:
    // they end before it goes.
    if (m_wifiThread) {
        m_wifiThread->quit();
        m_wifiThread->wait();
        // Orders what the worker did on its thread before the deletes for
        // ThreadSanitizer too: wait() orders it inside Qt, where the tool
        // does not look.
        (void)g_workerThreadEnds.load(std::memory_order_acquire);
        delete m_wifiWorker;
        m_wifiWorker = nullptr;
        if (g_workerThread == m_wifiThread) {
            g_workerThread = nullptr;
        }
        delete m_wifiThread;
        m_wifiThread = nullptr;
    }
    CSettingLib::waitForWifiRegistration(3000);
    if (m_settingLib) {
        CSettingLib::destroyInstance();
        m_settingLib = nullptr;
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_settingLib = %d\n", where, 0);
    }

    struct Block
    {
        void** block;
        const char* format;
    };
    const Block blocks[] = {{&m_pListData, "%s, m_pListData = %d\n"},
                            {&m_wifiAPListData, "%s, m_wifiAPListData = %d\n"},
                            {&m_pWhiteListData, "%s, m_pWhiteListData = %d\n"}};
    for (const Block& b : blocks) {
        if (*b.block) {
            std::free(*b.block);
            *b.block = nullptr;
        } else {
            app_errorlog_output("HMI", "LOG_ERR", b.format, where, 0);
        }
    }
    // The latest hotspot client list, taken over from the network manager;
    // none until the first one came.
    std::free(m_pStationList);
    m_pStationList = nullptr;

    struct Model
    {
        CListModel** model;
        const char* format;
    };
    const Model models[] = {{&m_wifiListModel, "%s, m_wifiListModel = %d\n"},
                            {&m_yearListModel, "%s, m_yearListModel = %d\n"},
                            {&m_monthListModel, "%s, m_monthListModel = %d\n"},
                            {&m_dayListModel, "%s, m_dayListModel = %d\n"},
                            {&m_hour12ListModel, "%s, m_hour12ListModel = %d\n"},
                            {&m_hour24ListModel, "%s, m_hour24ListModel = %d\n"},
                            {&m_minuteListModel, "%s, m_minuteListModel = %d\n"},
                            {&m_wifiAPListModel, "%s, m_wifiAPListModel = %d\n"},
                            {&m_whiteListModel, "%s, m_whiteListModel = %d\n"}};
    for (const Model& m : models) {
        if (*m.model) {
            (*m.model)->removeAll();
            delete *m.model;
            *m.model = nullptr;
        } else {
            app_errorlog_output("HMI", "LOG_ERR", m.format, where, 0);
        }
    }
}

// Every record type, and record pointer type, that a bridge or worker signal
// carries from another thread, under the name written in the signal.
void CSettingCtrl::registerRecordTypes()
{
    qRegisterMetaType<station_info_t>("station_info_t");
    qRegisterMetaType<station_info_t*>("station_info_t*");
    qRegisterMetaType<wpa_bss_info_t>("wpa_bss_info_t");
    qRegisterMetaType<wpa_bss_info_t*>("wpa_bss_info_t*");
    qRegisterMetaType<app_net_response_data*>("app_net_response_data*");
    // ---- Vehicle
    qRegisterMetaType<app_comm_remote_setting_sts_info_t>("app_comm_remote_setting_sts_info_t");
    qRegisterMetaType<hmi_remote_t*>("hmi_remote_t*");
    qRegisterMetaType<hmi_set_time_t*>("hmi_set_time_t*");
    // ---- Line diagnosis
    qRegisterMetaType<app_comm_line_diag_t>("app_comm_line_diag_t");
}

// ---- Write-through ----------------------------------------------------------------

void CSettingCtrl::storeSetting(const char* key, int value)
{
    settingstore::writeInt(m_confInst, settingstore::kSettingFile, settingstore::kSetup, key, value);
}

void CSettingCtrl::storeSetting(const char* file, const char* section, const char* key, int value)
{
    settingstore::writeInt(m_confInst, file, section, key, value);
}

int CSettingCtrl::readSetting(const char* key, int preset)
{
    return settingstore::readInt(m_confInst, settingstore::kSettingFile, settingstore::kSetup, key, preset);
}

int CSettingCtrl::readSetting(const char* file, const char* section, const char* key, int preset)
{
    return settingstore::readInt(m_confInst, file, section, key, preset);
}

// ---- Host virtuals and start-up -------------------------------------------------

void CSettingCtrl::doAction(int)
{
    zel_debug_log(2011, 8, "%s\n", "doAction()");
}

void CSettingCtrl::startApp(void (*)(void*, int))
{
    zel_debug_log(2011, 8, "%s\n", "startApp()");
    m_messageTransfer = CMessageTransfer::instance();
    m_messageTransfer->connectionSettingCtrl();
    startSettingApp();
}

void CSettingCtrl::startSettingApp()
{
    zel_debug_log(2011, 8, "%s\n", "startSettingApp()");

    if (zel_cas_get_proc_state(g_info, "app-sound") != 0) {
        zel_cas_start_proc_async(g_info, "app-sound", setting_sound_app_start);
    } else {
        zel_debug_log(2011, 8, "%s\n", "registerSoundCallBack()");
        registerSoundCallBack();
    }

    if (zel_cas_get_proc_state(g_info, "app-common") != 0) {
        zel_debug_log(2011, 8, "%s\n", "zel_cas_start_proc_async()");
        zel_cas_start_proc_async(g_info, "app-common", setting_commom_app_start);
    } else {
        zel_debug_log(2011, 8, "%s\n", "registerCommonCallBack()");
        registerCommonCallBack();
        getMHUBrightnessOnce();
    }

    registerWifiCallBack();

    // The telematics service is attached as soon as its process is up, in the
    // same way as the sound and common services.
    if (zel_cas_get_proc_state(g_info, "app-net") != 0) {
        zel_cas_start_proc_async(g_info, "app-net", setting_net_app_start);
    } else {
        registerAppnetCallBack();
    }
}

void CSettingCtrl::registerSoundCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerSoundCallBack()");
    m_settingLib->registerSoundCallBack();
}

void CSettingCtrl::registerCommonCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerCommonCallBack()");
    m_settingLib->registerCommonCallBack();
}

void CSettingCtrl::registerWifiCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerWifiCallBack()");
    m_settingLib->registerWifiCallBack();
}

void CSettingCtrl::registerAppnetCallBack()
{
    zel_debug_log(2011, 8, "%s\n", "registerAppnetCallBack()");
    m_settingLib->registerAppnetCallBack();
}
