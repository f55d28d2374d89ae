// Runs one QML test file of the settings screens against the real plug-in
// and the simulated services in automatic mode: the plug-in is loaded and
// started on the test's QML engine exactly as the window does, so the
// screens see settingCtrl, vehiclePanel and eventLog as in the simulator.
// The controller lives once per process: CTest runs one file per process.
#include <QProcess>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtQuickTest>
#include <memory>

#include "ChildProcess.h"
#include "window/SimSession.h"
#include "window/Window.h"

// Replays a script as a test would: settings-sim --headless --strict on a
// configuration directory of its own.
class Replayer : public QObject
{
    Q_OBJECT

public:
    // {"code": exit code (-1: did not finish), "err": its standard error}.
    Q_INVOKABLE QVariantMap replay(const QString& script)
    {
        QTemporaryDir conf;
        QProcess p;
        testhost::startChild(p, QStringLiteral(SETTINGS_SIM_PATH),
                             {QStringLiteral("--headless"), QStringLiteral("--strict"),
                              QStringLiteral("--conf-dir"), conf.path()});
        p.write(script.toUtf8());
        p.closeWriteChannel();
        const bool finished = p.waitForFinished(120000);
        return {
            {QStringLiteral("code"), finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1},
            {QStringLiteral("err"), QString::fromLocal8Bit(p.readAllStandardError())}};
    }
};

class Setup : public QObject
{
    Q_OBJECT

public slots:
    void applicationAvailable()
    {
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
        simwindow::applyStyle();
    }

    void qmlEngineAvailable(QQmlEngine* engine)
    {
        simwindow::SimSession::Options options;
        options.confDir = m_conf.path();
        QString error;
        // Made here, once the application and its thread exist.
        m_session = std::make_unique<simwindow::SimSession>();
        if (!m_conf.isValid() || !m_session->start(engine, options, &error))
            qFatal("cannot start the plug-in: %s", qPrintable(error));
        // A directory of the test's own, for files the screens write.
        engine->rootContext()->setContextProperty(QStringLiteral("testDir"), m_conf.path());
        // One outside the configuration directory (recorded sessions).
        engine->rootContext()->setContextProperty(QStringLiteral("outDir"), m_out.path());
        engine->rootContext()->setContextProperty(QStringLiteral("replayer"), &m_replayer);
    }

private:
    QTemporaryDir m_conf;
    QTemporaryDir m_out;
    Replayer m_replayer;
    std::unique_ptr<simwindow::SimSession> m_session;
};

QUICK_TEST_MAIN_WITH_SETUP(window, Setup)

#include "tst_window.moc"
