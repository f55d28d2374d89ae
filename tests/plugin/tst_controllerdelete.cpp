// A host that deletes the controller itself, with requests still on their way
// to the Wi-Fi worker, and then calls CreateAppControl again: the worker does
// not run on into the deleted bridge, the second call publishes a controller
// that works, and the worker threads still end with the application. Start
// callbacks of services whose processes come up after the deletion are
// dropped, and so are service callbacks that come while no controller is
// there (a client list one carries is released); one already inside the
// bridge keeps it until it returns.
#include <QCoreApplication>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "PluginHost.h"
#include "QtMessageCapture.h"
#include "services/zel_net.h"

namespace {

int fail(const char* what, const QStringList& detail = {})
{
    std::fprintf(stderr, "FAIL: %s\n%s\n", what, qPrintable(detail.join(QLatin1Char('\n'))));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail("no temporary directory");
    testhost::LogCapture log;
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    pluginharness::QtMessageCapture messages(pluginharness::QtMessageCapture::Pass::Forward);
    messages.start();
    {
        testhost::Plugin plugin;
        if (!plugin.load(dir.path()))
            return fail("the plug-in did not load");
        QObject* first = plugin.create();
        if (!first)
            return fail("the plug-in did not start");
        testhost::settle();
        // A hotspot client list as the network manager hands it over: the
        // controller keeps the latest one, and releases it when it goes (the
        // leak check at exit).
        station_info_t client;
        std::memset(&client, 0x41, sizeof client);
        client.station_count = 1;
        const QVariantList clients{QByteArray(reinterpret_cast<const char*>(&client), int(sizeof client))};
        // The callbacks are registered on the plug-in's Wi-Fi registration thread.
        const auto wifiRegistered = [] {
            for (int i = 0; i < 6000; ++i) {
                if (simsvc::registered(simsvc::Service::Wifi).contains(QStringLiteral("aplist")))
                    return true;
                testhost::settle(1);
                QThread::msleep(5);
            }
            return false;
        };
        for (int round = 0; round < 2; ++round) {
            QObject* controller = plugin.controller();
            if (!wifiRegistered())
                return fail("the network manager callbacks were not registered");
            const QString kept =
                simsvc::inject(simsvc::Service::Wifi, "aplist", {int(HMI_WIFI_AP_STATION_LIST), clients});
            if (!kept.isEmpty())
                return fail("the network manager could not hand over a client list:", {kept});
            testhost::settle();
            if (controller->property("iWifiAPConnCount").toInt() != 1)
                return fail("the controller did not take the client list");
            // Requests the worker takes to the bridge, queued when it goes.
            for (int i = 0; i < 20; ++i) {
                QMetaObject::invokeMethod(controller, "getWifiList");
                QMetaObject::invokeMethod(controller, "getWifiAPList");
            }
            delete controller;
            testhost::settle();

            QObject* next = plugin.create();
            if (!next || plugin.ready().calls != round + 2 || plugin.ready().value != 1)
                return fail("CreateAppControl after the host deleted the controller published none");
            const QVariant hourMode = next->property("iHourMode");
            if (!hourMode.isValid())
                return fail("the new controller does not answer");
            QMetaObject::invokeMethod(next, "getWifiList");
            testhost::settle();
        }

        // Services whose processes are still starting when the host deletes
        // the controller: their start callbacks, on the process manager's
        // thread, find no controller and are dropped.
        const QStringList processes{QStringLiteral("app-sound"), QStringLiteral("app-common"),
                                    QStringLiteral("app-net")};
        for (const QString& process : processes)
            simsvc::setProcessState(process, 1);
        QObject* starting = plugin.create();
        if (!starting)
            return fail("the plug-in did not start while its services were starting");
        testhost::settle();
        if (simsvc::pendingStarts().size() != processes.size())
            return fail("the controller did not wait for its services' processes:", simsvc::pendingStarts());
        delete starting;
        testhost::settle();
        // With no controller, a service's event is dropped; a client list the
        // plug-in would take over is released (the leak check at exit).
        const QString aplist =
            simsvc::inject(simsvc::Service::Wifi, "aplist", {int(HMI_WIFI_AP_STATION_LIST), clients});
        const QString state = simsvc::inject(simsvc::Service::Wifi, "state", {45});
        if (!aplist.isEmpty() || !state.isEmpty())
            return fail("the network manager could not call back:", {aplist, state});
        if (!log.errors().contains(QStringLiteral("instance(), m_instance = 0")))
            return fail("a callback without a controller was not told in the error log:", log.errors());
        const qsizetype tracesBefore = log.traces(2011, 8).size();
        for (const QString& process : processes) {
            const QString error = simsvc::startProcess(process);
            if (!error.isEmpty())
                return fail("a process did not start:", {error});
        }
        testhost::settle();
        const QStringList late = log.traces(2011, 8).mid(tracesBefore);
        for (const char* registration :
             {"registerSoundCallBack()", "registerCommonCallBack()", "registerAppnetCallBack()"}) {
            if (late.contains(QLatin1String(registration)))
                return fail("a start callback after the deletion reached a controller; traces:", late);
        }
        const QStringList dropped{QStringLiteral("setting_sound_app_start(), setting_control = 0"),
                                  QStringLiteral("setting_commom_app_start(), setting_control = 0"),
                                  QStringLiteral("setting_net_app_start(), setting_control = 0")};
        for (const QString& line : dropped) {
            if (!log.errors().contains(line))
                return fail("a dropped start callback was not told in the error log:", log.errors());
        }
        if (!plugin.create() || !plugin.controller()->property("iHourMode").isValid())
            return fail("CreateAppControl after the dropped start callbacks published none");
        testhost::settle();

        // The host deletes the controller while the services call back on
        // their own threads: a callback inside the bridge holds it until it
        // returns, and one that comes later finds none and is dropped.
        struct Stimulus
        {
            simsvc::Service service;
            const char* event;
            QVariantList args;
        };
        const std::vector<Stimulus> stimuli{{simsvc::Service::Sound, "sound", {33, 0}},
                                            {simsvc::Service::Common, "22", {1}},
                                            {simsvc::Service::Wifi, "state", {45}}};
        std::atomic<bool> stop{false};
        std::atomic<int> delivered{0};
        QMutex errorMutex;
        QStringList errors;
        std::vector<std::thread> threads;
        for (const Stimulus& stimulus : stimuli) {
            threads.emplace_back([&] {
                while (!stop.load()) {
                    const QString error = simsvc::inject(stimulus.service, stimulus.event, stimulus.args);
                    if (!error.isEmpty()) {
                        QMutexLocker lock(&errorMutex);
                        errors << error;
                        return;
                    }
                    delivered.fetch_add(1);
                }
            });
        }
        for (int round = 0; round < 30; ++round) {
            QObject* controller = plugin.controller();
            const int before = delivered.load();
            while (delivered.load() < before + 6)
                QCoreApplication::processEvents();
            delete controller;
            QCoreApplication::processEvents();
            if (!plugin.create())
                return fail("CreateAppControl while the services called back published none");
        }
        stop.store(true);
        for (std::thread& thread : threads)
            thread.join();
        if (!errors.isEmpty())
            return fail("a service could not call back:", errors);
        testhost::settle();
        if (!plugin.controller()->property("iHourMode").isValid())
            return fail("the controller made while the services called back does not answer");
    }
    app.reset();
    messages.stop();

    const QStringList traces = log.traces(2011, 8);
    if (!traces.contains(QStringLiteral("stopWorkerThreads(), finished = 1")))
        return fail("the worker threads were not stopped with the application; traces:", traces);
    for (const QString& m : messages.messages()) {
        if (m.contains(QLatin1String("thread"), Qt::CaseInsensitive))
            return fail("a thread warning:", messages.messages());
    }
    std::printf("PASS: a controller deleted by its host gives way to a new one\n");
    return 0;
}
