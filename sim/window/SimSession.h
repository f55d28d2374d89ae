// Everything the window and its QML tests share: the plug-in loaded and
// started on a QML engine exactly as the HMI host does (dlopen, then
// CreateAppControl on the engine's root context, publishing "settingCtrl"),
// the event view fed by the controller's signals, the services' journal and
// what the panel and the console do to the services, and the vehicle panel.
// Context properties: settingCtrl, vehiclePanel, eventLog, configDirectory,
// sessionRecording (the record button) and screenActions (what our screens
// do to the controller, recorded).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "console/PluginLoader.h"
#include "console/SignalRecorder.h"

class QQmlEngine;

namespace simwindow {

class EventLog;
class Recording;
class ScreenActions;
class VehiclePanel;

class SimSession : public QObject
{
public:
    struct Options
    {
        QString pluginPath;        // empty: next to the executable
        QString confDir;           // empty: the host's default
        bool fresh = false;        // a new empty temporary directory instead of confDir
        bool automatic = true;     // the services answer on their own
        QStringList lateProcesses; // processes that are not running at start
        QString recordPath;        // written from the start (--record)
    };

    explicit SimSession(QObject* parent = nullptr);
    ~SimSession() override;

    // Loads and starts the plug-in on `engine`. False with an error text.
    bool start(QQmlEngine* engine, const Options& options, QString* error);

    EventLog* eventLog() const { return m_log; }
    VehiclePanel* panel() const { return m_panel; }
    Recording* recording() const { return m_recording; }
    QObject* controller() const { return m_controller; }
    int readyValue() const { return m_readyValue; }
    // The configuration directory in use (the temporary one with `fresh`,
    // removed with the session).
    QString configDirectory() const { return m_configDirectory; }

private:
    static void readyCallback(void* data, int value);

    console::PluginLoader m_plugin;
    console::SignalRecorder m_recorder;
    EventLog* m_log = nullptr;
    VehiclePanel* m_panel = nullptr;
    Recording* m_recording = nullptr;
    ScreenActions* m_screenActions = nullptr;
    QObject* m_controller = nullptr;
    int m_readyValue = -1;
    std::unique_ptr<QTemporaryDir> m_freshDir;
    QString m_configDirectory;
};

} // namespace simwindow
