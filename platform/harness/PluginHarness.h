// Loads the settings plug-in the way the HMI host does: dlopen, the exported
// C entry points by name, then CreateAppControl on a QML engine's root
// context. Shared by the tests, the console and the stress programs; never
// installed.
#pragma once

#include <QString>

#include "SettingCtrlPlugin.h"

class QObject;
class QQmlEngine;

namespace pluginharness {

struct Plugin
{
    void* handle = nullptr; // never closed: the controller lives until the process ends
    SettingCtrlCreateFn create = nullptr;
    SettingCtrlDestroyFn destroy = nullptr;
};

// <executable dir>/../lib/<file>, where the build and the install put the plug-in.
QString besideExecutable(const char* file = SETTINGCTRL_PLUGIN_FILE);

// dlopen (RTLD_NOW | RTLD_GLOBAL) and both entry points. On failure the file
// is released again and `error` says why (the loader's text, or which entry
// point is missing).
bool open(const QString& path, Plugin* plugin, QString* error);

// CreateAppControl on the engine's root context; returns the controller it
// published under `name`, or null.
QObject* start(const Plugin& plugin, QQmlEngine& engine, const QString& name, void (*ready)(void*, int),
               void* data);

} // namespace pluginharness
