#include "console/PluginLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <dlfcn.h>

namespace console {

bool PluginLoader::load(const QString& path, QString* error)
{
    if (m_handle)
        return true;
    QStringList candidates;
    if (!path.isEmpty()) {
        candidates << path;
    } else {
        const QString local =
            QCoreApplication::applicationDirPath() + QStringLiteral("/../lib/" SETTINGCTRL_PLUGIN_FILE);
        if (QFileInfo::exists(local))
            candidates << QFileInfo(local).canonicalFilePath();
        candidates << QStringLiteral(SETTINGCTRL_PLUGIN_FILE);
    }
    QString errors;
    for (const QString& candidate : candidates) {
        void* handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            const char* e = dlerror();
            errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) +
                      QString::fromLocal8Bit(e ? e : "dlopen failed");
            continue;
        }
        auto create = reinterpret_cast<CreateFn>(dlsym(handle, "CreateAppControl"));
        auto destroy = reinterpret_cast<DestroyFn>(dlsym(handle, "DestroyAppControl"));
        if (!create || !destroy) {
            errors += (errors.isEmpty() ? QString() : QStringLiteral("; ")) + candidate +
                      QStringLiteral(": CreateAppControl or DestroyAppControl is not exported");
            dlclose(handle);
            continue;
        }
        m_handle = handle;
        m_path = candidate;
        m_create = create;
        m_destroy = destroy;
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
