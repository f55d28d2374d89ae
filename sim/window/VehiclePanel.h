// The other side of the plug-in in the window: the vehicle and the platform
// services, played through the simulated services' control API only. Every
// action returns an error text (empty on success) that the panel shows, and
// is written to the event view (kind "panel") before it takes effect; the
// injections and answers it makes follow there as rows of their own. The
// records it sends (locks, EBA/FCW, times, line-test payloads, ...) go in
// their named form, which the services' record tables encode: the same
// tables the console and its documentation use.
#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <functional>

class QJsonArray;
class QJsonObject;
class QJsonValue;

namespace simwindow {

class EventLog;
class Recording;

class VehiclePanel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int positionLight READ positionLight WRITE setPositionLight NOTIFY positionLightChanged)
    Q_PROPERTY(QStringList pendingStarts READ pendingStarts NOTIFY processesChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    // Runs one operation of the services' protocol, answers as the console's.
    using Channel = std::function<QJsonObject(const QJsonObject&)>;

    // On this process's services.
    explicit VehiclePanel(QObject* parent = nullptr);
    // On the services the channel reaches instead (--attach).
    void setChannel(Channel channel);

    int positionLight() const;
    void setPositionLight(int light);
    QStringList pendingStarts() const;
    QString lastError() const { return m_lastError; }
    void setEventLog(EventLog* log) { m_log = log; }
    // While it records, every operation that acts is written.
    void setRecording(Recording* recording) { m_recording = recording; }

    // ---- Services -------------------------------------------------------------
    Q_INVOKABLE bool automatic(const QString& service) const;
    Q_INVOKABLE QString setAutomatic(const QString& service, bool on);
    // Generic: callback arguments and answers in the console's JSON forms,
    // e.g. inject("common", "17", "[42.5]"), answer("sound", "app_sound_get_balance", "9").
    Q_INVOKABLE QString inject(const QString& service, const QString& event, const QString& jsonArgs);
    Q_INVOKABLE QString answer(const QString& service, const QString& fn, const QString& jsonValue);
    Q_INVOKABLE QString clearAnswer(const QString& service, const QString& fn);
    // The functions a service knows (for the answer row of the panel).
    Q_INVOKABLE QStringList functions(const QString& service) const;
    // Calls the pending start callback of a process that started late.
    Q_INVOKABLE QString startProcess(const QString& name);

    // ---- Vehicle: lights and dimming ---------------------------------------------
    // The dimming levels of the vehicle (levels 0..15 as the vehicle sends
    // them): stored as the dimming query's answer, then notified (event 27)
    // with a change flag for each level that differs from what the service
    // held (simsvc::setVehicleDimming).
    Q_INVOKABLE QString dimming(int vehicleDay, int vehicleNight, int ipcDay, int ipcNight, int hudDay,
                                int hudNight);
    Q_INVOKABLE QVariantList dimmingLevels() const;

    // ---- Vehicle: body and comfort notifications -----------------------------------
    // The lock settings as the vehicle reports them (event 18, every flag set).
    Q_INVOKABLE QString lockReport(int door, int horn, int autoUnlock, int autoRelock, int speedLock);
    // One-integer notifications: 43 easy entry, 44 memory mode, 10 welcome
    // light, 42 ambient light, 38 wireless charging, 26 tail gate sensor, 22
    // audio reset, 23 radio reset, and the others of that form.
    Q_INVOKABLE QString notify(int event, int value);
    // Two-integer notifications: 13 (vehicle mode id, status), 11 (flag, time).
    Q_INVOKABLE QString notify2(int event, int first, int second);
    Q_INVOKABLE QString seatMemory(int value);
    Q_INVOKABLE QString speed(double kmh);

    // ---- Driver assistance ----------------------------------------------------------
    // BSD answer (event 14); 4 is "no answer", the plug-in's timeout.
    Q_INVOKABLE QString bsdAnswer(int status);
    // EBA/FCW answer (event 24); a value of 4 is "no answer". Only the parts
    // with their flag set are new.
    Q_INVOKABLE QString ebaFcwAnswer(bool ebaChanged, int eba, bool fcwChanged, int fcw, bool levelChanged,
                                     int level);

    // ---- Remote control -------------------------------------------------------------
    // A permission changed on the vehicle side (simsvc::setRemotePermission).
    Q_INVOKABLE QString remotePermission(int position, int state);

    // ---- Time ----------------------------------------------------------------------
    // What the instrument cluster's clock answers (the IPC time query).
    Q_INVOKABLE QString ipcTime(int year, int month, int day, int hour, int minute, int second);
    // Vehicle-network time: the line-test request 34 with the time record.
    Q_INVOKABLE QString vehicleNetworkTime(int year, int month, int day, int hour, int minute, int second,
                                           int form);
    // Navigation/GPS time in universal time (event 57); `valid` false sends
    // a record with a non-zero status.
    Q_INVOKABLE QString navigationTime(int year, int month, int day, int hour, int minute, int second,
                                       bool valid);

    // ---- Wi-Fi ------------------------------------------------------------------------
    Q_INVOKABLE QString addNetwork(const QString& ssid, const QString& bssid, int authType, int signalLevel,
                                   const QString& key);
    Q_INVOKABLE QString removeNetwork(const QString& bssid);
    Q_INVOKABLE QString addHotspotClient(const QString& mac, const QString& name);
    Q_INVOKABLE QString removeHotspotClient(const QString& mac);
    // The network manager's state (never a key or password).
    Q_INVOKABLE QVariantMap wifiState() const;

    // ---- Telematics -----------------------------------------------------------------------
    Q_INVOKABLE QString dataPlan(double usedMb, double totalMb);
    Q_INVOKABLE QString accountPassword(const QString& password);
    Q_INVOKABLE QString passwordCheckCode(int responseCode);
    Q_INVOKABLE QString emergencyContact(const QString& text);
    // An answer of the telematics service (message id, response code, text).
    Q_INVOKABLE QString netAnswer(int messageId, int responseCode, const QString& text);

    // ---- Line tests and system ------------------------------------------------------------
    // A line-test request (event 6): `id` with the payload's first two
    // 32-bit words (its "words" reading).
    Q_INVOKABLE QString lineTest(int id, int word0, int word1);
    // A line-test request whose payload is a text: from offset 1 a network's
    // name (its "assigned_wifi_name" reading) or, for request 10, the key to
    // join with ("psw_connect_wifi"); from offset 0 a pairing address
    // ("device_pair_id_sts"). A text longer than its field is cut on a whole
    // character.
    Q_INVOKABLE QString lineTestText(int id, const QString& text, int offset);
    // SOC high temperature: the temperature the SOC query answers, then the
    // high-temperature notification (event 63).
    Q_INVOKABLE QString socHighTemperature(double celsius);
    Q_INVOKABLE QString displayTemperature(double celsius);
    // The SOC temperature the SOC query answers, without a notification.
    Q_INVOKABLE QString socTemperature(double celsius);
    // Factory reset: `refuse` makes the service refuse the next reset (it
    // then sends event 60 itself); failNow sends event 60 at once.
    Q_INVOKABLE QString refuseFactoryReset(bool refuse);
    Q_INVOKABLE QString factoryResetFailedNow();
    // Versions, product identifier and battery as the common service answers them.
    Q_INVOKABLE QString systemInfo(const QString& software, const QString& hardware, const QString& productId,
                                   int battery);

signals:
    void positionLightChanged();
    void processesChanged();
    void lastErrorChanged();
    // After every action, with its outcome.
    void acted(const QString& what, const QString& error);

private:
    QString done(const QString& what, const QString& error);
    // Error text, empty on success.
    QString run(const QJsonObject& request, QJsonObject* answer = nullptr) const;
    QString vehicle(const char* action, const QJsonArray& args, QJsonObject* answer = nullptr) const;
    QString injectJson(const QString& service, const QString& event, const QJsonArray& args) const;
    QString answerJson(const QString& service, const QString& fn, const QJsonValue& value) const;
    QString common(const QString& event, const QJsonArray& args) const;
    // The bytes of a text field of a record's reading, as the services'
    // record table has them (the `records` operation).
    int textBytes(const QString& record, const QString& reading, const QString& field) const;

    // The action and its arguments as the event view shows them.
    void record(const QString& what, const QJsonArray& args);

    Channel m_channel;
    QString m_lastError;
    EventLog* m_log = nullptr;
    Recording* m_recording = nullptr;
    mutable QHash<QString, int> m_textBytes;
};

} // namespace simwindow
