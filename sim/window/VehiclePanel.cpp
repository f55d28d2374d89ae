/*
 * Turns the panel's controls into JSON requests to the simulated services and keeps the last error
 * for the screen. A named action puts a row in the event log, builds its request, sends it through
 * run() and ends in done(), which publishes the result; state such as the position light is asked
 * for anew at each read. run() goes through the recording when there is one, otherwise straight to
 * the channel, which by default executes in this process. Many actions work in one of two ways: an
 * injected event notifies, while a stored answer waits for a query.
 */
#include "window/VehiclePanel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>

#include "simsvc/Protocol.h"
#include "window/EventLog.h"
#include "window/Recording.h"

namespace simwindow {

namespace {

// The line test's request whose text is the Wi-Fi key to join with.
constexpr int kLineTestWifiKey = 10;
// The line test's request that carries the vehicle network's time.
constexpr int kLineTestTime = 34;

// The result has exactly two digits: 7 gives "07", 123 is held at 99 and a negative value at 0.
QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(qBound(0, v, 99), 2, 10, QLatin1Char('0'));
}

// Holds a value in the range of an unsigned byte: 300 becomes 255, -1 becomes 0.
int byte(int v)
{
    return qBound(0, v, 255);
}

// `text` cut to at most `bytes` UTF-8 bytes, on a whole character.
QString cutUtf8(const QString& text, int bytes)
{
    // Characters go from the end until the rest fits: "abé" is 4 bytes, so a limit of 3 leaves
    // "ab". A low surrogate takes the high one before it along, so a pair is not split. `bytes`
    // must not be negative.
    QString out = text;
    while (out.toUtf8().size() > bytes)
        out.chop(out.size() >= 2 && out.at(out.size() - 1).isLowSurrogate() ? 2 : 1);
    return out;
}

QJsonObject op(const char* name, QJsonObject fields = {})
{
    fields.insert(QStringLiteral("op"), QLatin1String(name));
    return fields;
}

} // namespace

VehiclePanel::VehiclePanel(QObject* parent) : QObject(parent)
{
    // The services of this process, through the operations the console and
    // the control channel serve; the window's own event loop runs on, so
    // nothing is settled here.
    m_channel = [](const QJsonObject& request) {
        simsvc::protocol::Host host;
        host.settle = [](int) { return QString(); };
        return simsvc::protocol::execute(request, host);
    };
    // A process that starts late shows its pending start as soon as the
    // plug-in asked for it.
    auto* poll = new QTimer(this);
    poll->setInterval(300);
    connect(poll, &QTimer::timeout, this, [this, last = QStringList()]() mutable {
        // The lambda keeps the last list between ticks, hence mutable. It starts empty, so names
        // already pending at the first tick count as a change, and an unchanged list emits
        // nothing.
        const QStringList now = pendingStarts();
        if (now != last) {
            last = now;
            emit processesChanged();
        }
    });
    poll->start();
}

void VehiclePanel::setChannel(Channel channel)
{
    // Values read through the old channel may not hold for the new one, so both are announced as
    // changed.
    m_channel = std::move(channel);
    emit positionLightChanged();
    emit processesChanged();
}

// Gives an empty text on success, otherwise the error. `answer` is filled in on failure too, so a
// getter that ignores the error reads 0 or an empty list where the field is absent.
QString VehiclePanel::run(const QJsonObject& request, QJsonObject* answer) const
{
    const QJsonObject a = m_recording ? m_recording->run(request, m_channel) : m_channel(request);
    if (answer)
        *answer = a;
    return a.value(QStringLiteral("ok")).toBool() ? QString() : a.value(QStringLiteral("error")).toString();
}

QString VehiclePanel::vehicle(const char* action, const QJsonArray& args, QJsonObject* answer) const
{
    return run(
        op("vehicle", {{QStringLiteral("action"), QLatin1String(action)}, {QStringLiteral("args"), args}}),
        answer);
}

QString VehiclePanel::injectJson(const QString& service, const QString& event, const QJsonArray& args) const
{
    return run(op("inject", {{QStringLiteral("service"), service},
                             {QStringLiteral("event"), event},
                             {QStringLiteral("args"), args}}));
}

QString VehiclePanel::answerJson(const QString& service, const QString& fn, const QJsonValue& value) const
{
    return run(op("answer", {{QStringLiteral("service"), service},
                             {QStringLiteral("fn"), fn},
                             {QStringLiteral("value"), value}}));
}

QString VehiclePanel::common(const QString& event, const QJsonArray& args) const
{
    return injectJson(QStringLiteral("common"), event, args);
}

// The limit comes from the services' own description of the record, so it follows the layout they
// use. It is cached by record, reading and field, which saves a request per text. A field that is
// not found counts as 0, which cutUtf8() turns into an empty text.
int VehiclePanel::textBytes(const QString& record, const QString& reading, const QString& field) const
{
    const QString key = record + QLatin1Char('.') + reading + QLatin1Char('.') + field;
    if (m_textBytes.contains(key))
        return m_textBytes.value(key);
    QJsonObject answer;
    run(op("records", {{QStringLiteral("name"), record}}), &answer);
    int bytes = 0;
    for (const QJsonValue& r : answer.value(QStringLiteral("records")).toArray()) {
        for (const QJsonValue& v : r.toObject().value(QStringLiteral("variants")).toArray()) {
            if (v.toObject().value(QStringLiteral("name")).toString() != reading)
                continue;
            for (const QJsonValue& f : v.toObject().value(QStringLiteral("fields")).toArray()) {
                const QJsonObject o = f.toObject();
                const QString type = o.value(QStringLiteral("type")).toString(); // text[N]
                // The five characters of "text[" and the closing bracket come off: "text[33]" has
                // 8 characters, so 2 are taken from position 5, giving 33.
                if (o.value(QStringLiteral("name")).toString() == field &&
                    type.startsWith(QLatin1String("text[")))
                    bytes = type.mid(5, type.size() - 6).toInt();
            }
        }
    }
    m_textBytes.insert(key, bytes);
    return bytes;
}

// A success clears the last error, since `error` is then empty; lastErrorChanged goes out only
// when the text differs. acted goes out each time, also for the same error twice in a row. The
// error is handed back so that a caller can finish in one statement.
QString VehiclePanel::done(const QString& what, const QString& error)
{
    if (error != m_lastError) {
        m_lastError = error;
        emit lastErrorChanged();
    }
    emit acted(what, error);
    return error;
}

// Called before the request is sent, so the panel's row comes ahead of the stimulus and the calls
// it leads to. The arguments are logged as given, so a caller has to mask secrets itself.
void VehiclePanel::record(const QString& what, const QJsonArray& args)
{
    if (m_log != nullptr)
        m_log->append(QStringLiteral("panel"), QStringLiteral("panel"), what,
                      QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact)));
}

int VehiclePanel::positionLight() const
{
    QJsonObject answer;
    vehicle("getPositionLight", {}, &answer);
    return answer.value(QStringLiteral("value")).toInt();
}

void VehiclePanel::setPositionLight(int light)
{
    record(QStringLiteral("position light"), {light});
    // Read before and after, so the signal follows a real change and not the request: the same
    // light again emits nothing. Any nonzero `light` is sent as 1, while the log row keeps the
    // number given.
    const int before = positionLight();
    const QString error = vehicle("positionLight", {light ? 1 : 0});
    if (before != positionLight())
        emit positionLightChanged();
    done(QStringLiteral("position light"), error);
}

QStringList VehiclePanel::pendingStarts() const
{
    QJsonObject answer;
    run(op("registered", {{QStringLiteral("service"), QStringLiteral("process")}}), &answer);
    QStringList names;
    for (const QJsonValue& v : answer.value(QStringLiteral("pending")).toArray())
        names << v.toString();
    return names;
}

// ---- Services ---------------------------------------------------------------------

bool VehiclePanel::automatic(const QString& name) const
{
    QJsonObject answer;
    // A failed query counts as not automatic. The left side of && runs first, so the answer is
    // filled before it is read.
    return run(op("registered", {{QStringLiteral("service"), name}}), &answer).isEmpty() &&
           answer.value(QStringLiteral("auto")).toBool();
}

QString VehiclePanel::setAutomatic(const QString& name, bool on)
{
    record(QStringLiteral("automatic"), {name, on});
    return done(QStringLiteral("automatic ") + name,
                run(op("mode", {{QStringLiteral("service"), name}, {QStringLiteral("auto"), on}})));
}

// Blank text stands for no arguments. Text that is no JSON array ends in done() with an error and
// nothing is sent. No panel row is written here, unlike in named actions such as speed().
QString VehiclePanel::inject(const QString& name, const QString& event, const QString& jsonArgs)
{
    QJsonParseError parse;
    const QJsonDocument doc =
        QJsonDocument::fromJson(jsonArgs.trimmed().isEmpty() ? QByteArray("[]") : jsonArgs.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isArray())
        return done(QStringLiteral("inject"), QStringLiteral("the arguments must be a JSON array"));
    return done(QStringLiteral("inject"), injectJson(name, event, doc.array()));
}

QString VehiclePanel::answer(const QString& name, const QString& fn, const QString& jsonValue)
{
    // A bare value is wrapped, so "9", "\"text\"" and "null" all work.
    QJsonParseError parse;
    // The size check refuses what the wrapping lets through: "1,2" parses as [1,2] with two values
    // and an empty text as [] with none.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + jsonValue.toUtf8() + "]", &parse);
    if (parse.error != QJsonParseError::NoError || doc.array().size() != 1)
        return done(QStringLiteral("answer"), QStringLiteral("the answer must be one JSON value"));
    return done(QStringLiteral("answer"), answerJson(name, fn, doc.array().at(0)));
}

// The "clear" flag stands in place of a value, so the stored answer is removed rather than set to
// something.
QString VehiclePanel::clearAnswer(const QString& name, const QString& fn)
{
    return done(QStringLiteral("clear answer"), run(op("answer", {{QStringLiteral("service"), name},
                                                                  {QStringLiteral("fn"), fn},
                                                                  {QStringLiteral("clear"), true}})));
}

QStringList VehiclePanel::functions(const QString& name) const
{
    QJsonObject answer;
    run(op("functions", {{QStringLiteral("service"), name}}), &answer);
    QStringList names;
    for (const QJsonValue& v : answer.value(QStringLiteral("functions")).toArray())
        names << v.toString();
    return names;
}

QString VehiclePanel::startProcess(const QString& name)
{
    record(QStringLiteral("start process"), {name});
    const QString error =
        run(op("process", {{QStringLiteral("name"), name}, {QStringLiteral("start"), true}}));
    // Sent even when the start failed, and without waiting for the poll, which signals again if it
    // finds the pending list changed.
    emit processesChanged();
    return done(QStringLiteral("start ") + name, error);
}

// ---- Lights and dimming ----------------------------------------------------------------

QString VehiclePanel::dimming(int vehicleDay, int vehicleNight, int ipcDay, int ipcNight, int hudDay,
                              int hudNight)
{
    record(QStringLiteral("dimming"), {vehicleDay, vehicleNight, ipcDay, ipcNight, hudDay, hudNight});
    return done(QStringLiteral("dimming"),
                vehicle("dimming", {vehicleDay, vehicleNight, ipcDay, ipcNight, hudDay, hudNight}));
}

QVariantList VehiclePanel::dimmingLevels() const
{
    QJsonObject answer;
    vehicle("getDimming", {}, &answer);
    return answer.value(QStringLiteral("value")).toArray().toVariantList();
}

// ---- Body and comfort ---------------------------------------------------------------------

QString VehiclePanel::lockReport(int door, int horn, int autoUnlock, int autoRelock, int speedLock)
{
    record(QStringLiteral("locks"), {door, horn, autoUnlock, autoRelock, speedLock});
    // The vehicle now holds these settings: the lock query answers them
    // (app_comm_lock_setting_t)...
    const QJsonObject setting{{QStringLiteral("lock_unlock_sts"), door},
                              {QStringLiteral("lock_unlock_feedback_sts"), horn},
                              {QStringLiteral("auto_unlock_sts"), autoUnlock},
                              {QStringLiteral("auto_relock_sts"), autoRelock},
                              {QStringLiteral("speed_lock_sts"), speedLock}};
    // ... and it reports them, every one changed (app_comm_get_lock_info_t).
    QJsonObject info = setting;
    // `info` is a copy, so the flags stay out of the stored answer.
    for (const char* flag : {"lock_unlock_chg_flag", "lock_unlock_feedback_chg_flag", "auto_unlock_chg_flag",
                             "auto_relock_chg_flag", "speed_lock_chg_flag"})
        info.insert(QLatin1String(flag), 1);
    // The answer is stored before event 18 goes out, so a query made in reaction to the event
    // already reads the new settings. When storing fails the event is not sent, so no report goes
    // out that the query would not match.
    QString error =
        answerJson(QStringLiteral("common"), QStringLiteral("app_common_get_lock_setting"), setting);
    if (error.isEmpty())
        error = common(QStringLiteral("18"), {info});
    return done(QStringLiteral("locks"), error);
}

// The event number travels as text and serves as the event's name: notify(14, 1) injects "14" with
// [1]. This suits events that take one bare number; 18, 24, 41 and 57 take a record and have
// methods of their own.
QString VehiclePanel::notify(int event, int value)
{
    record(QStringLiteral("notification"), {event, value});
    return done(QStringLiteral("notification %1").arg(event), common(QString::number(event), {value}));
}

QString VehiclePanel::notify2(int event, int first, int second)
{
    record(QStringLiteral("notification"), {event, first, second});
    return done(QStringLiteral("notification %1").arg(event),
                common(QString::number(event), {first, second}));
}

QString VehiclePanel::seatMemory(int value)
{
    record(QStringLiteral("seat memory"), {value});
    const QJsonObject info{{QStringLiteral("seat_memory_info"), value}};
    return done(QStringLiteral("seat memory"), common(QStringLiteral("41"), {info}));
}

QString VehiclePanel::speed(double kmh)
{
    // Event 17 takes the speed as a bare number with its fraction kept; it is passed on without a
    // conversion or a range check.
    record(QStringLiteral("speed"), {kmh});
    return done(QStringLiteral("speed"), common(QStringLiteral("17"), {kmh}));
}

// ---- Driver assistance ---------------------------------------------------------------------

QString VehiclePanel::bsdAnswer(int status)
{
    record(QStringLiteral("BSD answer"), {status});
    return done(QStringLiteral("BSD answer"), common(QStringLiteral("14"), {status}));
}

QString VehiclePanel::ebaFcwAnswer(bool ebaChanged, int eba, bool fcwChanged, int fcw, bool levelChanged,
                                   int level)
{
    record(QStringLiteral("EBA/FCW answer"), {ebaChanged, eba, fcwChanged, fcw, levelChanged, level});
    // The three values are sent whether they changed or not, and the flags mark which did. With
    // only fcwChanged set, the flags are 0 for EBA, 1 for FCW and 0 for the level.
    const QJsonObject info{{QStringLiteral("eba_sts"), eba},
                           {QStringLiteral("eba_chg_flag"), ebaChanged ? 1 : 0},
                           {QStringLiteral("fcw_sts"), fcw},
                           {QStringLiteral("fcw_chg_flag"), fcwChanged ? 1 : 0},
                           {QStringLiteral("fcw_adjust_sts"), level},
                           {QStringLiteral("fcw_adjust_chg_flag"), levelChanged ? 1 : 0}};
    return done(QStringLiteral("EBA/FCW answer"), common(QStringLiteral("24"), {info}));
}

// ---- Remote control ----------------------------------------------------------------------

QString VehiclePanel::remotePermission(int position, int state)
{
    record(QStringLiteral("remote permission"), {position, state});
    return done(QStringLiteral("remote permission"), vehicle("remotePermission", {position, state}));
}

// ---- Time -------------------------------------------------------------------------------------

QString VehiclePanel::ipcTime(int year, int month, int day, int hour, int minute, int second)
{
    // The parts are held in a number range, not checked as a date: month 13 passes, month 300
    // becomes 255. The log row shows them as given. The time is stored as an answer, so it is
    // delivered when asked for.
    record(QStringLiteral("cluster time"), {year, month, day, hour, minute, second});
    const QJsonObject t{{QStringLiteral("year"), qBound(0, year, 65535)},
                        {QStringLiteral("month"), byte(month)},
                        {QStringLiteral("day"), byte(day)},
                        {QStringLiteral("hour"), byte(hour)},
                        {QStringLiteral("minute"), byte(minute)},
                        {QStringLiteral("second"), byte(second)}};
    return done(QStringLiteral("IPC time"),
                answerJson(QStringLiteral("common"), QStringLiteral("app_common_get_ipc_time"), t));
}

QString VehiclePanel::vehicleNetworkTime(int year, int month, int day, int hour, int minute, int second,
                                         int form)
{
    // Unlike in ipcTime(), the time is sent as event 6, with request 34 first and the record
    // nested in the payload under its own name.
    record(QStringLiteral("vehicle-network time"), {year, month, day, hour, minute, second, form});
    // The field is called "mounth" in the record.
    const QJsonObject time{{QStringLiteral("year"), qBound(0, year, 65535)},
                           {QStringLiteral("mounth"), byte(month)},
                           {QStringLiteral("day"), byte(day)},
                           {QStringLiteral("hour"), byte(hour)},
                           {QStringLiteral("minute"), byte(minute)},
                           {QStringLiteral("second"), byte(second)},
                           {QStringLiteral("form"), byte(form)}};
    return done(
        QStringLiteral("vehicle-network time"),
        common(QStringLiteral("6"), {kLineTestTime, QJsonObject{{QStringLiteral("can_time_info"), time}}}));
}

QString VehiclePanel::navigationTime(int year, int month, int day, int hour, int minute, int second,
                                     bool valid)
{
    // Hour 9, minute 7 and second 30 give "090730"; day 5, month 3 and year 2031 give "050331".
    // Only the last two digits of the year survive, so 1931 gives the same text.
    record(QStringLiteral("navigation time"), {year, month, day, hour, minute, second, valid});
    // hhmmss and ddmmyy (a year of the 2000s); a status other than 0 is not valid.
    const QJsonObject t{{QStringLiteral("time"), twoDigits(hour) + twoDigits(minute) + twoDigits(second)},
                        {QStringLiteral("date"), twoDigits(day) + twoDigits(month) + twoDigits(year % 100)},
                        {QStringLiteral("status"), valid ? 0 : 1}};
    return done(QStringLiteral("navigation time"), common(QStringLiteral("57"), {t}));
}

// ---- Wi-Fi ------------------------------------------------------------------------------------------

QString VehiclePanel::addNetwork(const QString& ssid, const QString& bssid, int authType, int signalLevel,
                                 const QString& key)
{
    // The key is masked in the log row; the request carries the real one.
    record(QStringLiteral("network in range"), {ssid, bssid, authType, signalLevel, QStringLiteral("***")});
    return done(QStringLiteral("network"), vehicle("addNetwork", {ssid, bssid, authType, signalLevel, key}));
}

QString VehiclePanel::removeNetwork(const QString& bssid)
{
    record(QStringLiteral("network gone"), {bssid});
    return done(QStringLiteral("network"), vehicle("removeNetwork", {bssid}));
}

QString VehiclePanel::addHotspotClient(const QString& mac, const QString& name)
{
    record(QStringLiteral("hotspot client joins"), {mac, name});
    return done(QStringLiteral("hotspot client"), vehicle("addClient", {mac, name}));
}

QString VehiclePanel::removeHotspotClient(const QString& mac)
{
    record(QStringLiteral("hotspot client leaves"), {mac});
    return done(QStringLiteral("hotspot client"), vehicle("removeClient", {mac}));
}

QVariantMap VehiclePanel::wifiState() const
{
    QJsonObject answer;
    vehicle("wifiState", {}, &answer);
    // This answer comes under "state" as an object, not under "value" like the position light and
    // the dimming levels.
    return answer.value(QStringLiteral("state")).toObject().toVariantMap();
}

// ---- Telematics -------------------------------------------------------------------------------------

QString VehiclePanel::dataPlan(double usedMb, double totalMb)
{
    record(QStringLiteral("data plan"), {usedMb, totalMb});
    return done(QStringLiteral("data plan"), vehicle("netDataPlan", {usedMb, totalMb}));
}

QString VehiclePanel::accountPassword(const QString& password)
{
    record(QStringLiteral("account password"), {QStringLiteral("***")});
    return done(QStringLiteral("account password"), vehicle("netAccountPassword", {password}));
}

QString VehiclePanel::passwordCheckCode(int responseCode)
{
    record(QStringLiteral("password check"), {responseCode});
    return done(QStringLiteral("password check"), vehicle("netPasswordCheckCode", {responseCode}));
}

QString VehiclePanel::emergencyContact(const QString& text)
{
    record(QStringLiteral("emergency contact"), {text});
    return done(QStringLiteral("emergency contact"), vehicle("netEmergencyContact", {text}));
}

QString VehiclePanel::netAnswer(int messageId, int responseCode, const QString& text)
{
    // Logged before the local `record` is declared, because from there on that name hides the
    // method.
    record(QStringLiteral("telematics answer"), {messageId, responseCode, text});
    // The text is wrapped in a record and sent as the event's third argument; service and event
    // are both called "net".
    const QJsonObject record{{QStringLiteral("text"), text}};
    return done(QStringLiteral("telematics answer"),
                injectJson(QStringLiteral("net"), QStringLiteral("net"), {messageId, responseCode, record}));
}

// ---- Line tests and system ---------------------------------------------------------------------------

QString VehiclePanel::lineTest(int id, int word0, int word1)
{
    // Fills the payload as two whole words; lineTestText() and vehicleNetworkTime() send the same
    // event 6 with other readings of the payload.
    record(QStringLiteral("line test"), {id, word0, word1});
    const QJsonObject info{{QStringLiteral("words"), QJsonArray{word0, word1}}};
    return done(QStringLiteral("line test"), common(QStringLiteral("6"), {id, info}));
}

QString VehiclePanel::lineTestText(int id, const QString& text, int offset)
{
    // Request 10 is masked at either offset. The row is written before the offset is checked, so a
    // refused attempt shows in the log as well.
    record(QStringLiteral("line test"), {id, id == kLineTestWifiKey ? QStringLiteral("***") : text, offset});
    if (offset != 0 && offset != 1)
        return done(
            QStringLiteral("line test"),
            QStringLiteral("a line-test text starts at offset 0 (the payload's text) or 1 (a network's "
                           "name or key)"));
    // The reading of the payload that holds the text: from offset 1 the key
    // (request 10) or a network name, from 0 a pairing address.
    const QString union_ = QStringLiteral("app_comm_line_diag_t");
    const QString reading = offset == 0              ? QStringLiteral("device_pair_id_sts")
                            : id == kLineTestWifiKey ? QStringLiteral("psw_connect_wifi")
                                                     : QStringLiteral("assigned_wifi_name");
    // Reading and field have to be chosen by the same conditions, since textBytes() looks them up
    // as a pair. At offset 1, request 10 gives psw_connect_wifi.wifi_psw and another request
    // assigned_wifi_name.wifi_name; at offset 0 the request number plays no part.
    const QString field = offset == 0              ? QStringLiteral("mac_id")
                          : id == kLineTestWifiKey ? QStringLiteral("wifi_psw")
                                                   : QStringLiteral("wifi_name");
    // The text ends with the payload when it does not fit.
    const QString fitted = cutUtf8(text, textBytes(union_, reading, field));
    // Just the chosen reading is filled in. The offset itself is not sent; it has done its work in
    // picking the reading.
    const QJsonObject info{{reading, QJsonObject{{field, fitted}}}};
    return done(QStringLiteral("line test"), common(QStringLiteral("6"), {id, info}));
}

QString VehiclePanel::socHighTemperature(double celsius)
{
    record(QStringLiteral("SOC high temperature"), {celsius});
    // The temperature is stored first and event 63 follows without arguments, so a query made in
    // reaction to it reads this value. If storing fails, nothing is announced.
    QString error =
        answerJson(QStringLiteral("common"), QStringLiteral("app_diag_get_soc_temperature"), celsius);
    if (error.isEmpty())
        error = common(QStringLiteral("63"), {});
    return done(QStringLiteral("SOC temperature"), error);
}

QString VehiclePanel::displayTemperature(double celsius)
{
    record(QStringLiteral("display temperature"), {celsius});
    // Stored for the next query; no event announces it.
    return done(
        QStringLiteral("display temperature"),
        answerJson(QStringLiteral("common"), QStringLiteral("app_common_get_mdu_temperature"), celsius));
}

QString VehiclePanel::socTemperature(double celsius)
{
    // Stores under the same function name as socHighTemperature(), so the later call of the two
    // decides what a query reads; here no event follows.
    record(QStringLiteral("SOC temperature"), {celsius});
    return done(
        QStringLiteral("SOC temperature"),
        answerJson(QStringLiteral("common"), QStringLiteral("app_diag_get_soc_temperature"), celsius));
}

QString VehiclePanel::refuseFactoryReset(bool refuse)
{
    record(QStringLiteral("refuse factory reset"), {refuse});
    const QString fn = QStringLiteral("app_common_req_restore_factory_settings");
    if (refuse)
        return done(QStringLiteral("factory reset"), answerJson(QStringLiteral("common"), fn, 1));
    // Allowing the reset takes the stored answer back rather than storing 0, so the service
    // answers as it would without one.
    return done(QStringLiteral("factory reset"),
                run(op("answer", {{QStringLiteral("service"), QStringLiteral("common")},
                                  {QStringLiteral("fn"), fn},
                                  {QStringLiteral("clear"), true}})));
}

QString VehiclePanel::factoryResetFailedNow()
{
    record(QStringLiteral("factory reset failed"), {});
    // Event 60 has no arguments, and nothing here requires that a reset was asked for first.
    return done(QStringLiteral("factory reset"), common(QStringLiteral("60"), {}));
}

QString VehiclePanel::systemInfo(const QString& software, const QString& hardware, const QString& productId,
                                 int battery)
{
    record(QStringLiteral("system information"), {software, hardware, productId, battery});
    const struct
    {
        const char* fn;
        QJsonValue value;
    } answers[] = {
        {"app_common_get_software_version", software},
        {"app_common_get_hardware_version", hardware},
        {"app_common_get_korvane_product_id_number", productId},
        {"app_common_get_car_battery", battery},
    };
    // The answers are stored one at a time, in table order. The first failure ends the loop and is
    // reported; those stored before it stay in force.
    for (const auto& a : answers) {
        const QString error = answerJson(QStringLiteral("common"), QLatin1String(a.fn), a.value);
        if (!error.isEmpty())
            return done(QStringLiteral("system information"), error);
    }
    return done(QStringLiteral("system information"), QString());
}

} // namespace simwindow
