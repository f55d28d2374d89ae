/*
 * Opens the plug-in and keeps its handle, path and create and destroy functions. Candidates are
 * tried in order and the first that opens wins; if none does, the error joins the reasons of all.
 */
#include "console/PluginLoader.h"

#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

#include "PluginHarness.h"

namespace console {

bool PluginLoader::load(const QString& path, QString* error)
{
    // Once loaded, a later call succeeds without looking at `path`, even if it names another file.
    if (m_handle)
        return true;
    QStringList candidates;
    // A path given by the caller is the only candidate, with no fall-back to the defaults.
    if (!path.isEmpty()) {
        candidates << path;
    } else {
        const QString local = pluginharness::besideExecutable();
        if (QFileInfo::exists(local))
            candidates << QFileInfo(local).canonicalFilePath();
        candidates << QStringLiteral(SETTINGCTRL_PLUGIN_FILE);
    }
    QString errors;
    for (const QString& candidate : candidates) {
        pluginharness::Plugin plugin;
        QString failure;
        if (!pluginharness::open(candidate, &plugin, &failure)) {
            errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) + failure;
            continue;
        }
        m_handle = plugin.handle;
        m_path = candidate;
        m_create = plugin.create;
        m_destroy = plugin.destroy;
        return true;
    }
    *error = QStringLiteral("cannot load the plug-in: ") + errors;
    return false;
}

void* PluginLoader::symbol(const char* name) const
{
    return m_handle ? dlsym(m_handle, name) : nullptr;
}

} // namespace console
