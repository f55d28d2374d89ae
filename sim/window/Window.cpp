#include "window/Window.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

#include "simsvc/SimControl.h"
#include "window/SimSession.h"

namespace simwindow {

namespace {

struct CommandLine
{
    SimSession::Options session;
    QString screenshot;
    QString page;
};

bool parse(int argc, char** argv, CommandLine* out, QString* error)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg = argv[i];
        auto value = [&](QString* target) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0') {
                *error = QStringLiteral("option %1 needs a value").arg(QString::fromLocal8Bit(arg));
                return false;
            }
            *target = QString::fromLocal8Bit(argv[++i]);
            return true;
        };
        QString late;
        if (arg == "--manual") {
            out->session.automatic = false;
        } else if (arg == "--conf-dir") {
            if (!value(&out->session.confDir))
                return false;
        } else if (arg == "--plugin") {
            if (!value(&out->session.pluginPath))
                return false;
        } else if (arg == "--late") {
            if (!value(&late))
                return false;
            out->session.lateProcesses << late;
        } else if (arg == "--screenshot") {
            if (!value(&out->screenshot))
                return false;
        } else if (arg == "--page") {
            if (!value(&out->page))
                return false;
        } else if (arg.startsWith("-platform") || arg.startsWith("-style")) {
            ++i; // Qt's own options, with their value
        } else {
            *error = QStringLiteral("unknown option %1").arg(QString::fromLocal8Bit(arg));
            return false;
        }
    }
    return true;
}

} // namespace

const char* usage()
{
    return "usage: settings-sim [--conf-dir DIR] [--manual] [--late PROCESS]... [--plugin PATH]\n"
           "                    [--page NAME] [--screenshot FILE]\n"
           "  (no option)        the settings screens in a window, the services automatic\n"
           "  --conf-dir DIR     configuration directory of the host (default: per user)\n"
           "  --manual           the services answer only what the vehicle panel sends\n"
           "  --late PROCESS     the process (app-sound, app-common) starts late: the\n"
           "                     vehicle panel starts it\n"
           "  --plugin PATH      load this plug-in instead of ../lib/libsettingCtrl.so\n"
           "  --page NAME        the screen shown first (sound, display, vehicle, ...)\n"
           "  --screenshot FILE  save the window as a PNG once it is shown, then quit\n"
           "settings-sim --headless ... runs the scriptable console instead (see --help)\n";
}

bool haveDisplay()
{
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && v[0] != '\0';
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

int runWindow(int argc, char** argv)
{
    CommandLine options;
    QString error;
    if (!parse(argc, argv, &options, &error)) {
        std::fprintf(stderr, "settings-sim: %s\n%s", error.toLocal8Bit().constData(), usage());
        return 2;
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
    QQuickStyle::setStyle(QStringLiteral("Material"));
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_MATERIAL_VARIANT"))
        qputenv("QT_QUICK_CONTROLS_MATERIAL_VARIANT", "Dense");
    if (qEnvironmentVariableIsEmpty("QT_QUICK_CONTROLS_MATERIAL_THEME"))
        qputenv("QT_QUICK_CONTROLS_MATERIAL_THEME", "Dark");
    QGuiApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("settings-sim"));

    int exitCode = 0;
    {
        // The engine goes first, while what its context points at still lives.
        SimSession session;
        QQmlApplicationEngine engine;
        if (!session.start(&engine, options.session, &error)) {
            std::fprintf(stderr, "settings-sim: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        engine.rootContext()->setContextProperty(QStringLiteral("initialPage"), options.page);
        engine.load(QUrl(QStringLiteral("qrc:/qml/Main.qml")));
        if (engine.rootObjects().isEmpty()) {
            std::fprintf(stderr, "settings-sim: the window's QML did not load\n");
            return 1;
        }
        if (!options.screenshot.isEmpty()) {
            auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst());
            const QString file = options.screenshot;
            // Long enough for the start-up answers and the first frames.
            QTimer::singleShot(1500, &app, [&app, window, file, &exitCode]() {
                // The software renderer draws into the window's backing store,
                // which the screen hands out (offscreen and X11 alike).
                QImage image;
                if (window && window->screen())
                    image = window->screen()->grabWindow(window->winId()).toImage();
                if (image.isNull() && window)
                    image = window->grabWindow();
                if (image.isNull() || !image.save(file, "PNG")) {
                    std::fprintf(stderr, "settings-sim: cannot save the screenshot (%s)\n",
                                 image.isNull() ? "nothing was drawn" : "writing failed");
                    exitCode = 1;
                }
                app.quit();
            });
        }
        const int rc = app.exec();
        if (exitCode == 0)
            exitCode = rc;
        simsvc::waitIdle(5000);
    }
    return exitCode;
}

} // namespace simwindow
