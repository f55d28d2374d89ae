#include "window/Window.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPixmap>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "console/ChannelClient.h"
#include "console/CommandLine.h"
#include "console/StartupChecks.h"
#include "simsvc/SimControl.h"
#include "window/EventLog.h"
#include "window/SimSession.h"
#include "window/VehiclePanel.h"

namespace simwindow {

namespace {

// The QML file of --screens: the file itself, or Main.qml in a directory.
bool screensFile(const QString& path, QString* file, QString* error)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        const QFileInfo main(QDir(path).filePath(QStringLiteral("Main.qml")));
        if (!main.isFile()) {
            *error = QStringLiteral("--screens %1: the directory has no Main.qml").arg(path);
            return false;
        }
        *file = main.absoluteFilePath();
        return true;
    }
    if (!info.isFile()) {
        *error = QStringLiteral("--screens %1: no such QML file or directory").arg(path);
        return false;
    }
    *file = info.absoluteFilePath();
    return true;
}

// The page names of our screens, as the window's QML lists them.
QStringList pageNames(QObject* root)
{
    QStringList names;
    const QVariantList pages = root->property("pages").toList();
    for (const QVariant& page : pages)
        names << page.toList().value(0).toString();
    return names;
}

// Errors of the team's screens: on standard error as they come (with file
// and line), and in the window.
class ScreenErrors : public QObject
{
public:
    ScreenErrors(QQmlEngine* engine, const QUrl& screens) : m_engine(engine), m_screens(screens)
    {
        m_base = screens.adjusted(QUrl::RemoveFilename).toString();
        connect(engine, &QQmlEngine::warnings, this, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& e : warnings) {
                if (e.url().toString().startsWith(m_base))
                    add(e.toString());
            }
        });
        publish();
    }

    // Compiles the screens once before the window loads them, so that a
    // syntax error is reported even when the Loader only says "Error".
    void check()
    {
        QQmlComponent component(m_engine, m_screens, QQmlComponent::PreferSynchronous);
        // The Loader reports them on standard error again.
        for (const QQmlError& e : component.errors())
            add(e.toString());
    }

    bool any() const { return !m_errors.isEmpty(); }

private:
    void add(const QString& text)
    {
        if (m_errors.contains(text) || m_errors.size() >= 200)
            return;
        m_errors << text;
        publish();
    }
    void publish() { m_engine->rootContext()->setContextProperty(QStringLiteral("screenErrors"), m_errors); }

    QQmlEngine* m_engine;
    QUrl m_screens;
    QString m_base;
    QStringList m_errors;
};

// Calls `then` once when the window's `loaded` property turns true.
class PanelsWaiter : public QObject
{
    Q_OBJECT

public:
    PanelsWaiter(QObject* window, const QMetaProperty& loaded, std::function<void()> then)
        : QObject(window), m_window(window), m_loaded(loaded), m_then(std::move(then))
    {
    }

public slots:
    void check()
    {
        if (!m_then || !m_loaded.read(m_window).toBool())
            return;
        auto then = std::move(m_then);
        m_then = nullptr;
        then();
    }

private:
    QObject* m_window;
    QMetaProperty m_loaded;
    std::function<void()> m_then;
};

// Shows the window until it is closed, or, with --screenshot, until the
// picture is saved. The exit code.
int run(QGuiApplication* app, QQmlApplicationEngine* engine, const cli::Options& options,
        const ScreenErrors* screenErrors)
{
    int exitCode = 0;
    if (!options.screenshot.isEmpty()) {
        auto* window = qobject_cast<QQuickWindow*>(engine->rootObjects().constFirst());
        const QString file = options.screenshot;
        auto shoot = [app, window, file, &exitCode]() {
            // Long enough for the start-up answers and the first frames.
            QTimer::singleShot(1500, app, [app, window, file, &exitCode]() {
                const QImage image = grab(window);
                if (image.isNull() || !image.save(file, "PNG")) {
                    std::fprintf(stderr, "settings-sim: cannot save the screenshot (%s)\n",
                                 image.isNull() ? "nothing was drawn" : "writing failed");
                    exitCode = 1;
                }
                app->quit();
            });
        };
        // The vehicle panel and the event view are made after the first
        // frame: the picture shows them.
        const QMetaProperty loaded =
            window->metaObject()->property(window->metaObject()->indexOfProperty("panelsLoaded"));
        if (!loaded.isValid() || loaded.read(window).toBool()) {
            shoot();
        } else {
            auto* waiter = new PanelsWaiter(window, loaded, shoot);
            QObject::connect(window, loaded.notifySignal(), waiter,
                             waiter->metaObject()->method(waiter->metaObject()->indexOfSlot("check()")));
        }
    }
    const int rc = app->exec();
    if (exitCode == 0)
        exitCode = rc;
    // A screenshot run of screens with errors is a failed run.
    if (exitCode == 0 && screenErrors && screenErrors->any() && !options.screenshot.isEmpty())
        exitCode = 1;
    return exitCode;
}

// --attach: the vehicle panel and the event view on the services of another
// process; the event view shows the calls its plug-in makes (the controller's
// signals stay in that process).
bool attach(SimSession* session, QQmlApplicationEngine* engine, console::ChannelClient* channel,
            const QString& path, QString* error)
{
    if (!channel->connect(path, error))
        return false;
    constexpr int kAnswerTimeoutMs = 60000;
    // The controller runs in the other process: record there (--record).
    session->panel()->setRecording(nullptr);
    session->panel()->setChannel(
        [channel](const QJsonObject& request) { return channel->request(request, kAnswerTimeoutMs); });
    EventLog* log = session->eventLog();
    auto* poll = new QTimer(session);
    poll->setInterval(250);
    QObject::connect(poll, &QTimer::timeout, session, [channel, log, poll]() {
        for (const char* service : {"sound", "common", "net", "wifi", "process"}) {
            const QJsonObject answer =
                channel->request(QJsonObject{{QStringLiteral("op"), QStringLiteral("calls")},
                                             {QStringLiteral("service"), QLatin1String(service)}},
                                 kAnswerTimeoutMs);
            if (!answer.value(QStringLiteral("ok")).toBool()) {
                std::fprintf(stderr, "settings-sim: %s\n",
                             answer.value(QStringLiteral("error")).toString().toLocal8Bit().constData());
                poll->stop();
                return;
            }
            for (const QJsonValue& c : answer.value(QStringLiteral("calls")).toArray()) {
                const QJsonObject call = c.toObject();
                log->append(QStringLiteral("call"), QLatin1String(service),
                            call.value(QStringLiteral("fn")).toString(),
                            QString::fromUtf8(QJsonDocument(call.value(QStringLiteral("args")).toArray())
                                                  .toJson(QJsonDocument::Compact)));
            }
        }
    });
    poll->start();
    QQmlContext* context = engine->rootContext();
    context->setContextProperty(QStringLiteral("vehiclePanel"), session->panel());
    context->setContextProperty(QStringLiteral("eventLog"), log);
    context->setContextProperty(QStringLiteral("attachPath"), path);
    context->setContextProperty(QStringLiteral("sessionRecording"), nullptr);
    engine->load(QUrl(QStringLiteral("qrc:/qml/HostedMain.qml")));
    if (engine->rootObjects().isEmpty()) {
        *error = QStringLiteral("the window's QML did not load");
        return false;
    }
    return true;
}

// The window's "Fresh car" action: the controller lives once per process, so
// a fresh car is this program started again with an empty temporary
// configuration directory (--fresh) and the other options it had.
class Relauncher : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    Q_INVOKABLE bool freshCar()
    {
        const QStringList args = freshCarArguments(QCoreApplication::arguments().mid(1));
        if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), args)) {
            std::fprintf(stderr, "settings-sim: cannot start a fresh car\n");
            return false;
        }
        QCoreApplication::quit();
        return true;
    }
};

} // namespace

bool haveDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && v[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

QStringList freshCarArguments(const QStringList& args)
{
    QStringList out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // A recording of the first car is not overwritten by the second.
        if (a == QLatin1String("--conf-dir") || a == QLatin1String("--screenshot") ||
            a == QLatin1String("--record"))
            ++i; // and its value
        else if (a != QLatin1String("--fresh") && !a.startsWith(QLatin1String("--conf-dir=")) &&
                 !a.startsWith(QLatin1String("--screenshot=")) && !a.startsWith(QLatin1String("--record=")))
            out << a;
    }
    out << QStringLiteral("--fresh");
    return out;
}

QImage grab(QQuickWindow* window)
{
    if (window == nullptr)
        return QImage();
    // The software renderer draws into the window's backing store, which
    // the screen hands out (offscreen and X11 alike).
    QImage image;
    if (window->screen())
        image = window->screen()->grabWindow(window->winId()).toImage();
    if (image.isNull())
        image = window->grabWindow();
    return image;
}

int runWindow(const cli::Options& options, int argc, char** argv)
{
    QString error;
    QString screens;
    if (!options.screens.isEmpty() && !screensFile(options.screens, &screens, &error)) {
        std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
        return 2;
    }
    if (!options.confDir.isEmpty()) {
        // As the console does: anything but a directory in its place is refused.
        QString absolute;
        if (!console::prepareConfDir(options.confDir, &absolute, &error)) {
            std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
            return 2;
        }
    }
    if (!options.record.isEmpty()) {
        // Refused before anything runs, as the console does.
        QFile probe(options.record);
        if (!probe.open(QIODevice::WriteOnly | QIODevice::Append)) {
            std::fprintf(stderr, "settings-sim: cannot write the record file %s: %s\n",
                         options.record.toLocal8Bit().constData(),
                         probe.errorString().toLocal8Bit().constData());
            return 2;
        }
    }
    if (!haveDisplay()) {
        std::fprintf(stderr, "settings-sim: no display (DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM); "
                             "use --headless for the console\n");
        return 3;
    }
    // Software rendering unless asked otherwise: it needs no OpenGL, so the
    // window also runs under Xvfb, offscreen and over remote displays.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    applyStyle();
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("settings-sim"));

    int exitCode = 0;
    {
        // The engine goes first, while what its context points at still lives.
        SimSession session;
        Relauncher relauncher;
        QQmlApplicationEngine engine;
        if (options.mode == cli::Mode::AttachWindow) {
            console::ChannelClient channel;
            if (!attach(&session, &engine, &channel, options.attach, &error)) {
                std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
                return 1;
            }
            return run(&app, &engine, options, nullptr);
        }
        SimSession::Options sessionOptions;
        sessionOptions.pluginPath = options.plugin;
        sessionOptions.confDir = options.confDir;
        sessionOptions.fresh = options.fresh;
        sessionOptions.automatic = !options.manual;
        sessionOptions.lateProcesses = options.late;
        sessionOptions.recordPath = options.record;
        if (!session.start(&engine, sessionOptions, &error)) {
            std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        std::unique_ptr<ScreenErrors> screenErrors;
        if (screens.isEmpty()) {
            engine.rootContext()->setContextProperty(QStringLiteral("initialPage"), options.page);
            engine.rootContext()->setContextProperty(QStringLiteral("simWindow"), &relauncher);
            engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
        } else {
            // The team's screens sit where ours would, on the same engine
            // and context: settingCtrl as the host publishes it.
            const QUrl url = QUrl::fromLocalFile(screens);
            engine.addImportPath(QFileInfo(screens).absolutePath());
            screenErrors = std::make_unique<ScreenErrors>(&engine, url);
            screenErrors->check();
            engine.rootContext()->setContextProperty(QStringLiteral("screensUrl"), url);
            engine.rootContext()->setContextProperty(QStringLiteral("screensName"),
                                                     QFileInfo(screens).fileName());
            engine.load(QUrl(QStringLiteral("qrc:/qml/HostedMain.qml")));
        }
        if (engine.rootObjects().isEmpty()) {
            std::fprintf(stderr, "settings-sim: the window's QML did not load\n");
            return 1;
        }
        if (!options.page.isEmpty()) {
            const QStringList pages = pageNames(engine.rootObjects().constFirst());
            if (!pages.contains(options.page)) {
                std::fprintf(stderr, "settings-sim: unknown page \"%s\" (pages: %s)\n",
                             options.page.toLocal8Bit().constData(),
                             pages.join(QStringLiteral(", ")).toLocal8Bit().constData());
                return 2;
            }
        }
        exitCode = run(&app, &engine, options, screenErrors.get());
        simsvc::waitIdle(5000);
    }
    return exitCode;
}

} // namespace simwindow

#include "Window.moc"
