// A host that deletes the controller itself, with requests still on their way
// to the Wi-Fi worker, and then calls CreateAppControl again: the worker does
// not run on into the deleted bridge, the second call publishes a controller
// that works, the services' answers that came in between leave it a bridge
// of the application's thread, and the worker threads still end with the
// application.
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
