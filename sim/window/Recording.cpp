/*
 * Runs actions on the services or the controller and, while a session file is open, writes the
 * acting ones with their answers. Screen actions become "set" or "call" requests that reach the
 * controller through the recording; panel requests go through a channel the caller passes in. The
 * recorder is told before and after an action, in that order, and the answer is returned unchanged
 * whether or not it is written.
 */
#include "window/Recording.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonValue>
#include <cstdio>

#include "console/ControllerOps.h"
#include "console/SignalRecorder.h"

namespace simwindow {

Recording::Recording(console::SignalRecorder* signalRecorder, QObject* parent)
    : QObject(parent), m_signals(signalRecorder)
{
}

Recording::~Recording()
{
    m_session.close();
}

QString Recording::start(const QString& path)
{
    if (path.isEmpty())
        return QStringLiteral("no file to record to");
    const QString error =
        m_session.open(QDir::cleanPath(path), m_signals, console::SessionRecorder::Source::Window);
    // Sent whether or not the file opened, so that readers of active and path look again.
    emit activeChanged();
    return error;
}

void Recording::stop()
{
    if (!m_session.isOpen())
        return;
    m_session.close();
    emit activeChanged();
}

QString Recording::suggestedPath() const
{
    return QDir::current().absoluteFilePath(
        QDateTime::currentDateTime().toString(QStringLiteral("'session-'yyyyMMdd-HHmmss'.jsonl'")));
}

QJsonObject Recording::run(const QJsonObject& request,
                           const std::function<QJsonObject(const QJsonObject&)>& channel)
{
    // Decided once, before the channel runs, so before() and after() are called as a pair.
    // Requests that do not act, by the recorder's own test, run without being written.
    const bool write = m_session.isOpen() && console::SessionRecorder::acting(request);
    if (write)
        m_session.before();
    const QJsonObject answer = channel(request);
    if (write)
        m_session.after(request, answer);
    return answer;
}

QJsonObject Recording::act(QObject* controller, const QJsonObject& request)
{
    if (m_session.isOpen())
        m_session.before();
    // Any op other than "set" is treated as a method call.
    const QJsonObject answer = request.value(QStringLiteral("op")).toString() == QLatin1String("set")
                                   ? console::setProperty(controller, request)
                                   : console::callMethod(controller, request);
    if (m_session.isOpen())
        m_session.after(request, answer);
    return answer;
}

void ScreenActions::set(const QString& name, const QVariant& value)
{
    // Nothing is done until the session has set a controller, once the plug-in has published it.
    if (!m_controller)
        return;
    const QJsonObject answer = m_recording->act(
        m_controller, QJsonObject{{QStringLiteral("op"), QStringLiteral("set")},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("value"), QJsonValue::fromVariant(value)}});
    if (!answer.value(QStringLiteral("ok")).toBool())
        std::fprintf(stderr, "settings-sim: screen: %s\n",
                     answer.value(QStringLiteral("error")).toString().toLocal8Bit().constData());
}

QVariant ScreenActions::call(const QString& name, const QVariantList& args)
{
    if (!m_controller)
        return QVariant();
    const QJsonObject answer = m_recording->act(
        m_controller, QJsonObject{{QStringLiteral("op"), QStringLiteral("call")},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("args"), QJsonArray::fromVariantList(args)}});
    // A failure reaches the screen only as an invalid QVariant; its text goes to stderr.
    if (!answer.value(QStringLiteral("ok")).toBool()) {
        std::fprintf(stderr, "settings-sim: screen: %s\n",
                     answer.value(QStringLiteral("error")).toString().toLocal8Bit().constData());
        return QVariant();
    }
    return answer.value(QStringLiteral("value")).toVariant();
}

} // namespace simwindow
