// Loads the settings plug-in the way the HMI host does: dlopen, then the
// exported C entry points by name.
#pragma once

#include <QString>

#include "SettingCtrlPlugin.h"

namespace console {

class PluginLoader
{
public:
    using CreateFn = SettingCtrlCreateFn;
    using DestroyFn = SettingCtrlDestroyFn;

    // `path` empty: <executable dir>/../lib/libsettingCtrl.so, else the
    // dynamic loader's search path.
    bool load(const QString& path, QString* error);
    bool loaded() const { return m_handle != nullptr; }
    QString path() const { return m_path; }

    CreateFn create() const { return m_create; }
    DestroyFn destroy() const { return m_destroy; }
    void* symbol(const char* name) const;

private:
    void* m_handle = nullptr; // never closed: the controller lives until the process ends
    QString m_path;
    CreateFn m_create = nullptr;
    DestroyFn m_destroy = nullptr;
};

} // namespace console
