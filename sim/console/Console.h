// The headless console's command interpreter: one JSON object in, one JSON
// object out, on the GUI thread, strictly in order.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QPointer>
#include <QQmlEngine>
#include <QString>
#include <functional>

#include <QElapsedTimer>

#include "console/PluginLoader.h"
#include "console/SessionRecorder.h"
#include "console/SignalRecorder.h"
#include "simsvc/Protocol.h"

namespace console {

class ConsoleApp;

class Console
{
public:
    struct Options
    {
        QString pluginPath; // empty: next to the executable, then the loader's path
        int settleTimeoutMs = 20000;
        bool strict = false; // --strict
        QString recordPath;  // --record
    };

    Console(ConsoleApp* app, const Options& options);
    ~Console();

    // One input line (without its line feed) to one answer line (without a
    // line feed). Sets quitRequested() on `quit`.
    QByteArray handleLine(const QByteArray& line);
    // The answer to a line that was longer than the input bound.
    static QByteArray oversizeAnswer();

    bool quitRequested() const { return m_quit; }
    // --strict, or a "script" header with "strict":true: the first error
    // answer ends the session.
    bool strict() const { return m_strict; }
    // Why --record could not write its file (empty when it can).
    QString recordError() const { return m_recordError; }

private:
    struct Ready
    {
        int calls = 0;
        void* data = nullptr;
        int value = 0;
    };
    using Handler = std::function<QJsonObject(const QJsonObject&)>;
    struct OpEntry
    {
        QString name;
        QString fields; // besides "op" and "id", space-separated
        Handler run;
    };

    QJsonObject execute(const QJsonObject& request);

    QJsonObject opStart(const QJsonObject& r);
    QJsonObject opDestroy(const QJsonObject& r);
    QJsonObject opGet(const QJsonObject& r);
    QJsonObject opSet(const QJsonObject& r);
    QJsonObject opCall(const QJsonObject& r);
    QJsonObject opSignals(const QJsonObject& r);
    QJsonObject opModel(const QJsonObject& r);
    QJsonObject opDump(const QJsonObject& r);
    QJsonObject opLog(const QJsonObject& r);
    QJsonObject opFile(const QJsonObject& r);
    QJsonObject opQuit(const QJsonObject& r);
    QJsonObject opHelp(const QJsonObject& r);
    QJsonObject opWait(const QJsonObject& r);
    QJsonObject opExpect(const QJsonObject& r);
    QJsonObject opScript(const QJsonObject& r);
    QJsonObject opSnapshot(const QJsonObject& r);
    // The text of a file of the configuration directory (null when missing).
    bool readConfigFile(const QJsonObject& r, const QString& field, QJsonValue* text, QString* error);

    // The controller's property `name`; error text when there is no
    // controller or no such property.
    bool findProperty(const QString& name, QObject** object, QMetaProperty* property, QString* error);
    // The readable property named by the request's "name".
    bool readableProperty(const QJsonObject& r, QObject** object, QMetaProperty* property, QString* error);
    QJsonObject opDescribe(const QJsonObject& r);

    QObject* controller(QString* error) const;
    QJsonObject settleAnswer(QJsonObject answer);
    QJsonObject callHostMethod(const QString& name, const QJsonArray& args, bool* handled);

    static void readyCallback(void* data, int value);
    // Runs the event loop for `ms` milliseconds.
    static void runEventLoop(int ms);

    ConsoleApp* m_app;
    Options m_options;
    PluginLoader m_plugin;
    QQmlEngine* m_engine = nullptr;
    QString m_name = QStringLiteral("settingCtrl");
    SignalRecorder m_recorder;
    Ready m_ready;
    bool m_quit = false;
    QList<OpEntry> m_ops;
    bool m_strict = false;
    bool m_pace = false;       // a script header's "pace": lines run at their "at"
    QElapsedTimer m_paceClock; // since the header
    SessionRecorder m_session; // after m_recorder: gone before it
    QString m_recordError;
    simsvc::protocol::Host m_serviceHost;
};

} // namespace console
