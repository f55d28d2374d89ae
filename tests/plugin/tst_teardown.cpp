// The plug-in's own threads end with the host's application object: a host
// that quits right after start-up leaves no worker or registration thread
// running into the process's teardown. The process plays such a host: it
// deletes its application as soon as CreateAppControl has returned.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "PluginHost.h"

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "FAIL: no temporary directory\n");
        return 1;
    }
    testhost::LogCapture log;
    auto app = std::make_unique<QCoreApplication>(argc, argv);
    {
        testhost::Plugin plugin;
        if (!plugin.load(dir.path()) || !plugin.create()) {
            std::fprintf(stderr, "FAIL: the plug-in did not start\n");
            return 1;
        }
    }
    app.reset();

    const QStringList traces = log.traces(2011, 8);
    if (!traces.contains(QStringLiteral("stopWorkerThreads(), finished = 1"))) {
        std::fprintf(stderr, "FAIL: the worker threads were not stopped with the application; traces:\n%s\n",
                     qPrintable(traces.join(QLatin1Char('\n'))));
        return 1;
    }
    std::printf("PASS: the worker threads ended with the application\n");
    return 0;
}
