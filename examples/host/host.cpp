// A minimal HMI host: loads the settings plug-in with dlopen, starts it with
// CreateAppControl on a QML engine's root context, as the head unit's host
// does, and talks to the published controller. The simulated platform
// services answer in automatic mode, like the real ones.
//
//   example-host [CONFIG_DIR [PLUGIN]]
//
// CONFIG_DIR: where the configuration files are kept (default: the host's own
// default, ~/.config/settingCtrl); PLUGIN: the plug-in to load (default: the
// installed one).
#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QStringList>
#include <cstdio>
#include <dlfcn.h>

#include "SettingCtrlPlugin.h"
#include "hmi/HmiBackUp.h"
#include "simsvc/SimControl.h"

#ifndef SETTINGCTRL_PLUGIN_PATH
#define SETTINGCTRL_PLUGIN_PATH SETTINGCTRL_PLUGIN_FILE
#endif

namespace {

void ready(void* data, int result)
{
    *static_cast<int*>(data) = result;
}

// Lets the services' threads finish their work and delivers what they sent.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        simsvc::waitIdle();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        CHmiBackUp::setConfigDirectory(args.at(1));
    }
    const QByteArray plugin =
        args.size() > 2 ? QFile::encodeName(args.at(2)) : QByteArray(SETTINGCTRL_PLUGIN_PATH);

    simsvc::setAutoModeAll(true);

    void* handle = dlopen(plugin.constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::fprintf(stderr, "example-host: %s\n", dlerror());
        return 1;
    }
    auto create = reinterpret_cast<SettingCtrlCreateFn>(dlsym(handle, "CreateAppControl"));
    if (!create) {
        std::fprintf(stderr, "example-host: %s does not export CreateAppControl\n", plugin.constData());
        return 1;
    }

    QQmlEngine engine;
    int result = 0;
    create(engine.rootContext(), QStringLiteral("settingCtrl"), &ready, &result);
    QObject* controller =
        engine.rootContext()->contextProperty(QStringLiteral("settingCtrl")).value<QObject*>();
    if (result != 1 || !controller) {
        std::fprintf(stderr, "example-host: the plug-in did not start (ready %d)\n", result);
        return 1;
    }
    settle();

    // A screen moves the balance slider: the sound service takes the value
    // and confirms it.
    controller->setProperty("iBalance", 3);
    settle();
    const int balance = controller->property("iBalance").toInt();
    std::printf("%s published as settingCtrl from %s\niBalance = %d\n", controller->metaObject()->className(),
                plugin.constData(), balance);
    return balance == 3 ? 0 : 1;
}
