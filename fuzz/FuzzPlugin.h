// What the targets that run the plug-in share: its start the way the HMI
// host does it (dlopen, CreateAppControl with a QML engine's root context)
// against the simulated services, with the stored files in a directory of
// their own, and the GUI thread's turn between deliveries.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QMetaProperty>
#include <QObject>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>

#include "PluginHarness.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"
#include "simsvc/SimControl.h"

namespace fuzzplugin {

constexpr simsvc::Service kServices[] = {simsvc::Service::Sound, simsvc::Service::Common,
                                         simsvc::Service::Net, simsvc::Service::Wifi,
                                         simsvc::Service::Process};

// Lets the services' threads finish and the GUI thread run what they queued.
inline void settle()
{
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

inline void ready(void*, int) {}

// Starts the plug-in once per process and returns its controller, after the
// Wi-Fi callbacks (registered by a thread of the plug-in) are in. The stored
// files go to a fresh directory (in memory where /dev/shm is), the host log
// stays off standard error. Aborts with "<target>: why" when it cannot.
inline QObject* start(int* argc, char*** argv, const char* target)
{
    static QCoreApplication app(*argc, *argv);
    const QString name = QString::fromLatin1(target) + QStringLiteral("-XXXXXX");
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/") + name
                                 : QDir::tempPath() + QLatin1Char('/') + name);
    if (!dir.isValid()) {
        std::fprintf(stderr, "%s: no temporary directory\n", target);
        std::abort();
    }
    CHmiBackUp::setConfigDirectory(dir.path());
    hmilog::setStderrEnabled(false);
    simsvc::reset();

    static pluginharness::Plugin plugin;
    QString error;
    if (!pluginharness::open(pluginharness::besideExecutable(), &plugin, &error)) {
        std::fprintf(stderr, "%s: %s\n", target, qPrintable(error));
        std::abort();
    }
    static QQmlEngine engine;
    QObject* controller =
        pluginharness::start(plugin, engine, QStringLiteral("settingCtrl"), &ready, nullptr);
    if (!controller) {
        std::fprintf(stderr, "%s: no controller published\n", target);
        std::abort();
    }
    for (int i = 0; i < 500 && !simsvc::registered(simsvc::Service::Wifi).contains(QStringLiteral("state"));
         ++i) {
        settle();
        QThread::msleep(10);
    }
    settle();
    return controller;
}

// What QML does between events: read every property.
inline void readProperties(QObject* controller)
{
    const QMetaObject* meta = controller->metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        (void)meta->property(i).read(controller);
    }
}

// Keeps the journals from growing over millions of runs.
inline void dropJournals()
{
    for (const simsvc::Service service : kServices) {
        (void)simsvc::takeCalls(service);
    }
}

} // namespace fuzzplugin
