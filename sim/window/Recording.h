// The window's session recorded as a console script (the record button and
// --record FILE): every action of the vehicle panel and every action our
// screens take on the controller, each with its time offset, followed by
// what it produced. `settings-sim --headless --strict < FILE` replays it.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>

#include "console/SessionRecorder.h"
#include "simsvc/SimCore.h"

namespace console {
class SignalRecorder;
}

namespace simwindow {

class Recording : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString path READ path NOTIFY activeChanged)

public:
    explicit Recording(console::SignalRecorder* signalRecorder, QObject* parent = nullptr);
    ~Recording() override;

    bool active() const { return m_session.isOpen(); }
    QString path() const { return m_session.path(); }

    // Starts writing `path` (truncated); error text, empty on success.
    Q_INVOKABLE QString start(const QString& path);
    Q_INVOKABLE void stop();
    // A new file in the current directory, named by the time.
    Q_INVOKABLE QString suggestedPath() const;

    // One operation of the services' protocol run through `channel`, written
    // when it acts.
    QJsonObject run(const QJsonObject& request,
                    const std::function<QJsonObject(const QJsonObject&)>& channel);
    // One action on the controller (the console's "set" or "call"), written.
    QJsonObject act(QObject* controller, const QJsonObject& request);
    // A call the services journaled (any thread).
    void journaled(simsvc::Service service, const simsvc::Call& call) { m_session.journaled(service, call); }

signals:
    void activeChanged();

private:
    console::SignalRecorder* m_signals;
    console::SessionRecorder m_session;
};

// What our screens do to the controller goes through here: the console's
// conversions, so that the recorded line replays to the same call.
class ScreenActions : public QObject
{
    Q_OBJECT

public:
    ScreenActions(Recording* recording, QObject* parent = nullptr) : QObject(parent), m_recording(recording)
    {
    }
    void setController(QObject* controller) { m_controller = controller; }

    // settingCtrl[name] = value.
    Q_INVOKABLE void set(const QString& name, const QVariant& value);
    // settingCtrl[name](args...); its result.
    Q_INVOKABLE QVariant call(const QString& name, const QVariantList& args = {});

private:
    Recording* m_recording;
    QObject* m_controller = nullptr;
};

} // namespace simwindow
