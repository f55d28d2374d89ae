#include "window/VehiclePanel.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTimer>
#include <cstring>

#include "console/SimForms.h"
#include "services/app_common.h"
#include "simsvc/SimControl.h"

namespace simwindow {

namespace {

template <class T> QByteArray bytesOf(const T& value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), int(sizeof(T)));
}

bool service(const QString& name, simsvc::Service* out, QString* error)
{
    if (simsvc::serviceFromName(name, out))
        return true;
    *error = QStringLiteral("unknown service \"%1\"").arg(name.left(40));
    return false;
}

QString twoDigits(int v)
{
    return QStringLiteral("%1").arg(qBound(0, v, 99), 2, 10, QLatin1Char('0'));
}

QString common(const QString& event, const QVariantList& args)
{
    return simsvc::inject(simsvc::Service::Common, event, args);
}

app_comm_line_diag_t emptyDiag()
{
    app_comm_line_diag_t info;
    std::memset(&info, 0, sizeof info);
    return info;
}

} // namespace

VehiclePanel::VehiclePanel(QObject* parent) : QObject(parent)
{
    // A process that starts late shows its pending start as soon as the
    // plug-in asked for it.
    auto* poll = new QTimer(this);
    poll->setInterval(300);
    connect(poll, &QTimer::timeout, this, [this, last = QStringList()]() mutable {
        const QStringList now = simsvc::pendingStarts();
        if (now != last) {
            last = now;
            emit processesChanged();
        }
    });
    poll->start();
}

QString VehiclePanel::done(const QString& what, const QString& error)
{
    if (error != m_lastError) {
        m_lastError = error;
        emit lastErrorChanged();
    }
    emit acted(what, error);
    return error;
}

int VehiclePanel::positionLight() const
{
    return simsvc::positionLight();
}

void VehiclePanel::setPositionLight(int light)
{
    const int before = simsvc::positionLight();
    simsvc::setPositionLight(light ? 1 : 0);
    if (before != simsvc::positionLight())
        emit positionLightChanged();
    done(QStringLiteral("position light"), QString());
}

QStringList VehiclePanel::pendingStarts() const
{
    return simsvc::pendingStarts();
}

// ---- Services ---------------------------------------------------------------------

bool VehiclePanel::automatic(const QString& name) const
{
    simsvc::Service s;
    return simsvc::serviceFromName(name, &s) && simsvc::autoMode(s);
}

QString VehiclePanel::setAutomatic(const QString& name, bool on)
{
    simsvc::Service s;
    QString error;
    if (service(name, &s, &error))
        simsvc::setAutoMode(s, on);
    return done(QStringLiteral("automatic ") + name, error);
}

QString VehiclePanel::inject(const QString& name, const QString& event, const QString& jsonArgs)
{
    simsvc::Service s;
    QString error;
    if (!service(name, &s, &error))
        return done(QStringLiteral("inject"), error);
    QJsonParseError parse;
    const QJsonDocument doc =
        QJsonDocument::fromJson(jsonArgs.trimmed().isEmpty() ? QByteArray("[]") : jsonArgs.toUtf8(), &parse);
    if (parse.error != QJsonParseError::NoError || !doc.isArray())
        return done(QStringLiteral("inject"), QStringLiteral("the arguments must be a JSON array"));
    QVariantList args;
    error = console::injectArgs(s, event, doc.array(), &args);
    if (error.isEmpty())
        error = simsvc::inject(s, event, args);
    return done(QStringLiteral("inject"), error);
}

QString VehiclePanel::answer(const QString& name, const QString& fn, const QString& jsonValue)
{
    simsvc::Service s;
    QString error;
    if (!service(name, &s, &error))
        return done(QStringLiteral("answer"), error);
    // A bare value is wrapped, so "9", "\"text\"" and "null" all work.
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson("[" + jsonValue.toUtf8() + "]", &parse);
    if (parse.error != QJsonParseError::NoError || doc.array().size() != 1)
        return done(QStringLiteral("answer"), QStringLiteral("the answer must be one JSON value"));
    QVariant value;
    error = console::answerValue(s, fn, doc.array().at(0), &value);
    if (error.isEmpty())
        error = simsvc::setAnswer(s, fn, value);
    return done(QStringLiteral("answer"), error);
}

QString VehiclePanel::clearAnswer(const QString& name, const QString& fn)
{
    simsvc::Service s;
    QString error;
    if (service(name, &s, &error))
        simsvc::clearAnswer(s, fn);
    return done(QStringLiteral("clear answer"), error);
}

QStringList VehiclePanel::functions(const QString& name) const
{
    simsvc::Service s;
    return simsvc::serviceFromName(name, &s) ? simsvc::functions(s) : QStringList();
}

QString VehiclePanel::startProcess(const QString& name)
{
    const QString error = simsvc::startProcess(name);
    emit processesChanged();
    return done(QStringLiteral("start ") + name, error);
}

// ---- Lights and dimming ----------------------------------------------------------------

QString VehiclePanel::dimming(int vehicleDay, int vehicleNight, int ipcDay, int ipcNight, int hudDay,
                              int hudNight)
{
    return done(QStringLiteral("dimming"),
                simsvc::setVehicleDimming(vehicleDay, vehicleNight, ipcDay, ipcNight, hudDay, hudNight));
}

QVariantList VehiclePanel::dimmingLevels() const
{
    QVariantList out;
    for (int v : simsvc::vehicleDimming())
        out << v;
    return out;
}

// ---- Body and comfort ---------------------------------------------------------------------

QString VehiclePanel::lockReport(int door, int horn, int autoUnlock, int autoRelock, int speedLock)
{
    app_comm_get_lock_info_t info;
    std::memset(&info, 0, sizeof info);
    info.lock_unlock_sts = door;
    info.lock_unlock_feedback_sts = horn;
    info.auto_unlock_sts = autoUnlock;
    info.auto_relock_sts = autoRelock;
    info.speed_lock_sts = speedLock;
    info.lock_unlock_chg_flag = 1;
    info.lock_unlock_feedback_chg_flag = 1;
    info.auto_unlock_chg_flag = 1;
    info.auto_relock_chg_flag = 1;
    info.speed_lock_chg_flag = 1;
    // The vehicle now holds these settings: the lock query answers them.
    app_comm_lock_setting_t setting;
    std::memset(&setting, 0, sizeof setting);
    setting.lock_unlock_sts = door;
    setting.lock_unlock_feedback_sts = horn;
    setting.auto_unlock_sts = autoUnlock;
    setting.auto_relock_sts = autoRelock;
    setting.speed_lock_sts = speedLock;
    QString error = simsvc::setAnswer(simsvc::Service::Common, QStringLiteral("app_common_get_lock_setting"),
                                      bytesOf(setting));
    if (error.isEmpty())
        error = common(QStringLiteral("18"), {bytesOf(info)});
    return done(QStringLiteral("locks"), error);
}

QString VehiclePanel::notify(int event, int value)
{
    return done(QStringLiteral("notification %1").arg(event), common(QString::number(event), {value}));
}

QString VehiclePanel::notify2(int event, int first, int second)
{
    return done(QStringLiteral("notification %1").arg(event),
                common(QString::number(event), {first, second}));
}

QString VehiclePanel::seatMemory(int value)
{
    app_comm_seat_memory_chg_sts_callback_t info;
    std::memset(&info, 0, sizeof info);
    info.seat_memory_info = value;
    return done(QStringLiteral("seat memory"), common(QStringLiteral("41"), {bytesOf(info)}));
}

QString VehiclePanel::speed(double kmh)
{
    return done(QStringLiteral("speed"), common(QStringLiteral("17"), {kmh}));
}

// ---- Driver assistance ---------------------------------------------------------------------

QString VehiclePanel::bsdAnswer(int status)
{
    return done(QStringLiteral("BSD answer"), common(QStringLiteral("14"), {status}));
}

QString VehiclePanel::ebaFcwAnswer(bool ebaChanged, int eba, bool fcwChanged, int fcw, bool levelChanged,
                                   int level)
{
    app_comm_eba_fcw_chg_sts_callback_t info;
    std::memset(&info, 0, sizeof info);
    info.eba_sts = eba;
    info.eba_chg_flag = ebaChanged ? 1 : 0;
    info.fcw_sts = fcw;
    info.fcw_chg_flag = fcwChanged ? 1 : 0;
    info.fcw_adjust_sts = level;
    info.fcw_adjust_chg_flag = levelChanged ? 1 : 0;
    return done(QStringLiteral("EBA/FCW answer"), common(QStringLiteral("24"), {bytesOf(info)}));
}

// ---- Time -------------------------------------------------------------------------------------

QString VehiclePanel::ipcTime(int year, int month, int day, int hour, int minute, int second)
{
    app_comm_ipc_time_t t;
    std::memset(&t, 0, sizeof t);
    t.year = uint16_t(qBound(0, year, 65535));
    t.month = uint8_t(qBound(0, month, 255));
    t.day = uint8_t(qBound(0, day, 255));
    t.hour = uint8_t(qBound(0, hour, 255));
    t.minute = uint8_t(qBound(0, minute, 255));
    t.second = uint8_t(qBound(0, second, 255));
    return done(
        QStringLiteral("IPC time"),
        simsvc::setAnswer(simsvc::Service::Common, QStringLiteral("app_common_get_ipc_time"), bytesOf(t)));
}

QString VehiclePanel::vehicleNetworkTime(int year, int month, int day, int hour, int minute, int second,
                                         int form)
{
    app_comm_line_diag_t info = emptyDiag();
    info.can_time_info.year = uint16_t(qBound(0, year, 65535));
    info.can_time_info.mounth = uint8_t(qBound(0, month, 255));
    info.can_time_info.day = uint8_t(qBound(0, day, 255));
    info.can_time_info.hour = uint8_t(qBound(0, hour, 255));
    info.can_time_info.minute = uint8_t(qBound(0, minute, 255));
    info.can_time_info.second = uint8_t(qBound(0, second, 255));
    info.can_time_info.form = uint8_t(qBound(0, form, 255));
    return done(QStringLiteral("vehicle-network time"), common(QStringLiteral("6"), {34, bytesOf(info)}));
}

QString VehiclePanel::navigationTime(int year, int month, int day, int hour, int minute, int second,
                                     bool valid)
{
    app_comm_gps_date_time_t t;
    std::memset(&t, 0, sizeof t);
    const QByteArray time = (twoDigits(hour) + twoDigits(minute) + twoDigits(second)).toLatin1();
    const QByteArray date = (twoDigits(day) + twoDigits(month) + twoDigits(year % 100)).toLatin1();
    std::memcpy(t.time, time.constData(), sizeof t.time);
    std::memcpy(t.date, date.constData(), sizeof t.date);
    t.status = valid ? 0 : 1;
    return done(QStringLiteral("navigation time"), common(QStringLiteral("57"), {bytesOf(t)}));
}

// ---- Wi-Fi ------------------------------------------------------------------------------------------

QString VehiclePanel::addNetwork(const QString& ssid, const QString& bssid, int authType, int signalLevel,
                                 const QString& key)
{
    simsvc::WifiNetwork n;
    n.ssid = ssid;
    n.bssid = bssid;
    n.authType = authType;
    n.signalLevel = signalLevel;
    n.key = key;
    return done(QStringLiteral("network"), simsvc::addVisibleNetwork(n));
}

QString VehiclePanel::removeNetwork(const QString& bssid)
{
    return done(QStringLiteral("network"), simsvc::removeVisibleNetwork(bssid));
}

QString VehiclePanel::addHotspotClient(const QString& mac, const QString& name)
{
    return done(QStringLiteral("hotspot client"), simsvc::addHotspotClient(mac, name));
}

QString VehiclePanel::removeHotspotClient(const QString& mac)
{
    return done(QStringLiteral("hotspot client"), simsvc::removeHotspotClient(mac));
}

QVariantMap VehiclePanel::wifiState() const
{
    return simsvc::wifiState();
}

// ---- Telematics -------------------------------------------------------------------------------------

QString VehiclePanel::dataPlan(double usedMb, double totalMb)
{
    simsvc::setNetDataPlan(usedMb, totalMb);
    return done(QStringLiteral("data plan"), QString());
}

QString VehiclePanel::accountPassword(const QString& password)
{
    simsvc::setNetAccountPassword(password);
    return done(QStringLiteral("account password"), QString());
}

QString VehiclePanel::passwordCheckCode(int responseCode)
{
    simsvc::setNetPasswordCheckCode(responseCode);
    return done(QStringLiteral("password check"), QString());
}

QString VehiclePanel::emergencyContact(const QString& text)
{
    simsvc::setNetEmergencyContact(text);
    return done(QStringLiteral("emergency contact"), QString());
}

QString VehiclePanel::netAnswer(int messageId, int responseCode, const QString& text)
{
    const QVariantMap record{{QStringLiteral("text"), text}};
    return done(
        QStringLiteral("telematics answer"),
        simsvc::inject(simsvc::Service::Net, QStringLiteral("net"), {messageId, responseCode, record}));
}

// ---- Line tests and system ---------------------------------------------------------------------------

QString VehiclePanel::lineTest(int id, int word0, int word1)
{
    app_comm_line_diag_t info = emptyDiag();
    info.words[0] = word0;
    info.words[1] = word1;
    return done(QStringLiteral("line test"), common(QStringLiteral("6"), {id, bytesOf(info)}));
}

QString VehiclePanel::lineTestText(int id, const QString& text, int offset)
{
    app_comm_line_diag_t info = emptyDiag();
    const int at = qBound(0, offset, int(sizeof info.data) - 1);
    const QByteArray utf8 = text.toUtf8();
    // The text ends with the union when it does not fit; the rest stays zero.
    std::memcpy(info.data + at, utf8.constData(), size_t(qMin(utf8.size(), int(sizeof info.data) - at)));
    return done(QStringLiteral("line test"), common(QStringLiteral("6"), {id, bytesOf(info)}));
}

QString VehiclePanel::socHighTemperature(double celsius)
{
    QString error =
        simsvc::setAnswer(simsvc::Service::Common, QStringLiteral("app_diag_get_soc_temperature"), celsius);
    if (error.isEmpty())
        error = common(QStringLiteral("63"), {});
    return done(QStringLiteral("SOC temperature"), error);
}

QString VehiclePanel::displayTemperature(double celsius)
{
    return done(QStringLiteral("display temperature"),
                simsvc::setAnswer(simsvc::Service::Common, QStringLiteral("app_common_get_mdu_temperature"),
                                  celsius));
}

QString VehiclePanel::refuseFactoryReset(bool refuse)
{
    const QString fn = QStringLiteral("app_common_req_restore_factory_settings");
    QString error;
    if (refuse)
        error = simsvc::setAnswer(simsvc::Service::Common, fn, 1);
    else
        simsvc::clearAnswer(simsvc::Service::Common, fn);
    return done(QStringLiteral("factory reset"), error);
}

QString VehiclePanel::factoryResetFailedNow()
{
    return done(QStringLiteral("factory reset"), common(QStringLiteral("60"), {}));
}

QString VehiclePanel::systemInfo(const QString& software, const QString& hardware, const QString& productId,
                                 int battery)
{
    const struct
    {
        const char* fn;
        QVariant value;
    } answers[] = {
        {"app_common_get_software_version", software.toLatin1()},
        {"app_common_get_hardware_version", hardware.toLatin1()},
        {"app_common_get_korvane_product_id_number", productId.toLatin1()},
        {"app_common_get_car_battery", battery},
    };
    for (const auto& a : answers) {
        const QString error = simsvc::setAnswer(simsvc::Service::Common, QLatin1String(a.fn), a.value);
        if (!error.isEmpty())
            return done(QStringLiteral("system information"), error);
    }
    return done(QStringLiteral("system information"), QString());
}

} // namespace simwindow
