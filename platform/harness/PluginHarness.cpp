/*
 * Resolves a shared library's two entry points in open(); start() then calls the create one and
 * looks up the object it published in the engine's root context. start() calls plugin.create
 * unchecked, so open() must have succeeded first.
 */
#include "PluginHarness.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <dlfcn.h>

namespace pluginharness {

QString besideExecutable(const char* file)
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/") + QString::fromLatin1(file);
}

bool open(const QString& path, Plugin* plugin, QString* error)
{
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        const char* e = dlerror();
        *error = QString::fromLocal8Bit(e ? e : "dlopen failed");
        return false;
    }
    auto create = reinterpret_cast<SettingCtrlCreateFn>(dlsym(handle, "CreateAppControl"));
    auto destroy = reinterpret_cast<SettingCtrlDestroyFn>(dlsym(handle, "DestroyAppControl"));
    if (!create || !destroy) {
        *error = path + QStringLiteral(": CreateAppControl or DestroyAppControl is not exported");
        dlclose(handle);
        return false;
    }
    // Filled only once both symbols are found, so a failed open leaves the caller's struct as it
    // was.
    plugin->handle = handle;
    plugin->create = create;
    plugin->destroy = destroy;
    return true;
}

QObject* start(const Plugin& plugin, QQmlEngine& engine, const QString& name, void (*ready)(void*, int),
               void* data)
{
    plugin.create(engine.rootContext(), name, ready, data);
    // Null when nothing stands under that name or it is not a QObject.
    return engine.rootContext()->contextProperty(name).value<QObject*>();
}

} // namespace pluginharness
