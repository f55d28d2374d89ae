// Test fixture: loads the plug-in the way the HMI host does (dlopen, then
// CreateAppControl with a QML engine's root context) against the simulated
// services, and captures the host log.
#pragma once

#include <QCoreApplication>
#include <QMutex>
#include <QObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QTest>
#include <dlfcn.h>

#include "PluginHarness.h"
#include "SettingCtrlPlugin.h"
#include "hmi/HmiBackUp.h"
#include "hmi/HostLog.h"
#include "simsvc/SimControl.h"

// Tests that link the white-box build of the plug-in load that same file.
#ifndef SETTINGS_PLUGIN_FILE
#define SETTINGS_PLUGIN_FILE SETTINGCTRL_PLUGIN_FILE
#endif

namespace testhost {

using CreateFn = SettingCtrlCreateFn;
using DestroyFn = SettingCtrlDestroyFn;

struct Ready
{
    int calls = 0;
    void* data = nullptr;
    int value = 0;
    bool publishedBefore = false; // the controller was visible in the context when the callback ran
};

class LogCapture
{
public:
    LogCapture()
    {
        hmilog::setCaptureHook([this](const hmilog::Line& line) {
            QMutexLocker lock(&m_mutex);
            m_lines.append(line);
        });
    }
    ~LogCapture() { hmilog::setCaptureHook({}); }

    QList<hmilog::Line> lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    QStringList errors() const
    {
        QStringList out;
        for (const hmilog::Line& l : lines()) {
            if (l.kind == hmilog::Line::Error) {
                out << l.text;
            }
        }
        return out;
    }
    QStringList traces(int module = -1, int level = -1) const
    {
        QStringList out;
        for (const hmilog::Line& l : lines()) {
            if (l.kind == hmilog::Line::Debug && (module < 0 || l.module == module) &&
                (level < 0 || l.level == level)) {
                out << l.text;
            }
        }
        return out;
    }

private:
    mutable QMutex m_mutex;
    QList<hmilog::Line> m_lines;
};

class Plugin
{
public:
    // Points the host at `configDir`, puts the simulated services back to a
    // fresh state and loads the plug-in.
    bool load(const QString& configDir)
    {
        CHmiBackUp::setConfigDirectory(configDir);
        simsvc::reset();
        return load();
    }

    bool load()
    {
        QString error;
        if (!pluginharness::open(pluginharness::besideExecutable(SETTINGS_PLUGIN_FILE), &m_plugin, &error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        return true;
    }

    // Calls CreateAppControl and returns the published controller.
    QObject* create(const QString& name = QStringLiteral("settingCtrl"))
    {
        m_name = name;
        s_current = this;
        return pluginharness::start(m_plugin, m_engine, name, &Plugin::readyCallback, &m_ready);
    }

    void destroy() { m_plugin.destroy(); }

    QObject* controller() const { return m_engine.rootContext()->contextProperty(m_name).value<QObject*>(); }
    const Ready& ready() const { return m_ready; }
    void* readyData() { return &m_ready; }
    QQmlEngine& engine() { return m_engine; }
    void* symbol(const char* name) const { return dlsym(m_plugin.handle, name); }

private:
    static void readyCallback(void* data, int value)
    {
        auto* ready = static_cast<Ready*>(data);
        ++ready->calls;
        ready->data = data;
        ready->value = value;
        ready->publishedBefore = s_current && s_current->controller() != nullptr;
    }

    static inline Plugin* s_current = nullptr;
    pluginharness::Plugin m_plugin;
    QQmlEngine m_engine;
    QString m_name;
    Ready m_ready;
};

// The function names of a journal, in order.
inline QStringList names(const QList<simsvc::Call>& calls)
{
    QStringList out;
    for (const simsvc::Call& c : calls) {
        out << c.fn;
    }
    return out;
}

// Runs the GUI event loop until the services are idle and queued events are done.
inline void settle(int rounds = 3)
{
    for (int i = 0; i < rounds; ++i) {
        simsvc::waitIdle();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace testhost
