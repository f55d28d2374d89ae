/*
 * Wires the plug-in's controller, the simulated services, the event log, the recording and the
 * vehicle panel together on one QML engine. The start goes in a fixed order: configuration
 * directory and service modes, listeners, context properties, recording, and only then the
 * plug-in, so that its first calls are already seen. Service calls go to the recording and the
 * log, stimuli and controller signals to the log. The listeners hold plain pointers, so the
 * destructor takes them off before the objects behind them go away.
 */
#include "window/SimSession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTimer>

#include "console/Json.h"
#include "hmi/HmiBackUp.h"
#include "simsvc/Protocol.h"
#include "simsvc/SimControl.h"
#include "window/EventLog.h"
#include "window/Recording.h"
#include "window/VehiclePanel.h"

// Outside the namespace because Q_INIT_RESOURCE declares a function that has to be found at global
// scope.
static void initWindowResources()
{
    Q_INIT_RESOURCE(window);
}

namespace simwindow {

namespace {

QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace

SimSession::SimSession(QObject* parent) : QObject(parent)
{
    initWindowResources();
    m_log = new EventLog(this);
    m_panel = new VehiclePanel(this);
    m_panel->setEventLog(m_log);
    m_recording = new Recording(&m_recorder, this);
    m_panel->setRecording(m_recording);
    m_screenActions = new ScreenActions(m_recording, this);
}

SimSession::~SimSession()
{
    // The log and the recording are QObject children, deleted after this object's members,
    // m_recorder among them. The session file is therefore closed here, while the recorder it was
    // opened with still exists, and the listeners are emptied while the log does.
    m_recording->stop();
    simsvc::setJournalListener({});
    simsvc::setStimulusListener({});
    m_recorder.setSink({});
    m_recorder.attach(nullptr);
}

void SimSession::readyCallback(void* data, int value)
{
    static_cast<SimSession*>(data)->m_readyValue = value;
}

bool SimSession::start(QQmlEngine* engine, const Options& options, QString* error)
{
    QString confDir = options.confDir;
    if (options.fresh) {
        m_freshDir =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/settings-sim-XXXXXX"));
        if (!m_freshDir->isValid()) {
            *error = QStringLiteral("cannot make a temporary configuration directory: %1")
                         .arg(m_freshDir->errorString());
            return false;
        }
        confDir = m_freshDir->path();
    }
    if (!confDir.isEmpty()) {
        QDir().mkpath(confDir);
        CHmiBackUp::setConfigDirectory(QDir(confDir).absolutePath());
    }
    m_configDirectory = CHmiBackUp::configDirectory();
    // Modes and process states are set before the plug-in is created, so its first requests
    // already meet them.
    if (options.automatic)
        simsvc::setAutoModeAll(true);
    for (const QString& name : options.lateProcesses)
        simsvc::setProcessState(name, 1);

    // Service calls from the first one on; the journal's own order is kept.
    EventLog* log = m_log;
    Recording* recording = m_recording;
    simsvc::setJournalListener([log, recording](simsvc::Service service, const simsvc::Call& call) {
        recording->journaled(service, call);
        // A record argument shows by its field names (the services' record
        // tables), as the console reads it back.
        QJsonArray args;
        for (const QVariant& v : call.args)
            args.append(console::variantToJson(v));
        const QJsonObject named =
            simsvc::protocol::callJson(call, service).value(QStringLiteral("records")).toObject();
        // The keys are argument positions as text: {"1": {...}} replaces args[1]. A position
        // outside the list is ignored.
        for (auto it = named.begin(); it != named.end(); ++it) {
            const int i = it.key().toInt();
            if (i >= 0 && i < args.size())
                args[i] = it.value();
        }
        log->append(QStringLiteral("call"), simsvc::serviceName(service), call.fn, compact(args));
    });
    // What the panel and the console do to the services, in the same order.
    simsvc::setStimulusListener([log](simsvc::Service service, const simsvc::Stimulus& what) {
        QJsonArray args;
        for (const QVariant& v : what.args)
            args.append(console::variantToJson(v));
        const QJsonObject named = simsvc::protocol::stimulusRecords(service, what);
        for (auto it = named.begin(); it != named.end(); ++it) {
            const int i = it.key().toInt();
            if (i >= 0 && i < args.size())
                args[i] = it.value();
        }
        log->append(what.kind, simsvc::serviceName(service), what.name, compact(args));
    });
    m_recorder.setSink([log](const QJsonObject& entry) {
        log->append(QStringLiteral("signal"), QStringLiteral("settingCtrl"),
                    entry.value(QStringLiteral("name")).toString(),
                    compact(entry.value(QStringLiteral("args")).toArray()));
    });

    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("vehiclePanel"), m_panel);
    context->setContextProperty(QStringLiteral("eventLog"), m_log);
    context->setContextProperty(QStringLiteral("configDirectory"), m_configDirectory);
    context->setContextProperty(QStringLiteral("sessionRecording"), m_recording);
    context->setContextProperty(QStringLiteral("screenActions"), m_screenActions);
    // Recorded from the start: the start itself and what it produced too.
    if (!options.recordPath.isEmpty()) {
        const QString recordError = m_recording->start(options.recordPath);
        if (!recordError.isEmpty()) {
            *error = recordError;
            // The listeners stay set after a failed start; the destructor takes them off.
            return false;
        }
    }

    if (!m_plugin.load(options.pluginPath, error))
        return false;
    // The plug-in gets this session as an opaque pointer, which readyCallback() casts back. The
    // controller is read from the context right after, so it has to be published before this call
    // returns.
    m_plugin.create()(context, QStringLiteral("settingCtrl"), &SimSession::readyCallback, this);
    m_controller = context->contextProperty(QStringLiteral("settingCtrl")).value<QObject*>();
    if (!m_controller) {
        *error = QStringLiteral("the plug-in published no controller as \"settingCtrl\"");
        return false;
    }
    m_recorder.attach(m_controller);
    // From here on screen actions reach the controller; before, they did nothing.
    m_screenActions->setController(m_controller);
    // The event view keeps what the journals hold; they are emptied now and
    // then so that a long session does not grow them without bound.
    auto* drain = new QTimer(this);
    drain->setInterval(5000);
    connect(drain, &QTimer::timeout, this, [] {
        // The taken calls are thrown away, since the listener has logged them already. At a 5000
        // ms interval a journal gathers about five seconds of calls between two rounds.
        for (simsvc::Service s : {simsvc::Service::Sound, simsvc::Service::Common, simsvc::Service::Net,
                                  simsvc::Service::Wifi, simsvc::Service::Process})
            simsvc::takeCalls(s);
    });
    drain->start();
    return true;
}

} // namespace simwindow
