// A host that deletes the controller itself, with requests still on their way
// to the Wi-Fi worker, and then calls CreateAppControl again: the worker does
// not run on into the deleted bridge, the second call publishes a controller
// that works, the services' answers that came in between leave it a bridge
// of the application's thread, and the worker threads still end with the
// application. Start callbacks of services whose processes come up after the
// deletion are dropped.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "PluginHost.h"
#include "QtMessageCapture.h"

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
        for (int round = 0; round < 2; ++round) {
            QObject* controller = plugin.controller();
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
