// Telematics: data usage, thresholds, mobile data and the telematics answers.
#include <cmath>

#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

namespace {

// Usage figures and thresholds start as stored texts, are turned into display form once by
// computeUsageValues(), and are later replaced by updateUsage() when the service answers a query.
// Requests go out through the bridge and their answers return as numbered events to
// appnetInfoEvent(), which updates the members, writes these sections of the net file and emits
// the change signals. Thresholds are plain MB numbers without a unit, while the current and total
// usage carry "GB".
const char* const kUsageSection = "InternetUsage";
const char* const kWarningSection = "InternetWarning";
const char* const kDisconnectSection = "AutoDisconnect";
const char* const kMobileSection = "MobileData";

QString oneDecimal(double value)
{
    // One fixed decimal and no exponent: 8192 becomes "8192.0".
    return QString::number(value, 'f', 1);
}

// Field `index` of a comma-separated usage text as a number; 0 when it is
// missing or not a number.
double usageField(const QList<QByteArray>& fields, int index)
{
    // A text with too few commas gives a shorter list, and at() must not be called past its end.
    if (index >= fields.size()) {
        return 0.0;
    }
    bool ok = false;
    const double value = fields.at(index).trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

// A threshold text that is no finite number of MB is neither sent nor kept.
bool thresholdAccepted(const QString& value, const char* where)
{
    // The parsed number is dropped; only the verdict counts. The bridge parses the text with the
    // same thresholdMb(), so what passes here is not refused there.
    double mb = 0.0;
    if (CSettingLib::thresholdMb(value, &mb)) {
        return true;
    }
    app_errorlog_output("HMI", "LOG_ERR", "%s, value = %s\n", where, value.toUtf8().constData());
    return false;
}

bool isSuccess(const app_net_response_data* data)
{
    // The text must match exactly, case included. A missing record or text counts as no success.
    return data && data->pdata && qstrcmp(data->pdata, "success") == 0;
}

} // namespace

// ---- Usage figures of the stored texts (start-up) ---------------------------------

namespace {

// Target unit of usageIn(): thresholds are computed in MB, displayed figures in GB.
enum class Scale
{
    Mb, // the value in MB
    Gb, // the value in GB
};

// The number of a usage text is the text without its two-letter unit; the
// unit scales it to MB or GB. Any other unit yields 0 and `unitError`.
double usageIn(const QString& text, Scale scale, bool* unitError)
{
    // The unit is compared with its case. "1.5GB" splits into 1.5 and "GB" and gives 1536 in MB;
    // "512MB" gives 0.5 in GB. A number part that does not parse counts as 0.
    const QString unit = text.right(2);
    double number = text.left(text.size() - 2).toDouble();
    if (!std::isfinite(number)) {
        number = 0.0; // "nan" and "inf" are no usage figures
    }
    *unitError = false;
    if (unit == QLatin1String("KB")) {
        return scale == Scale::Mb ? number / 1024.0 : number / 1048576.0;
    }
    if (unit == QLatin1String("MB")) {
        return scale == Scale::Mb ? number : number / 1024.0;
    }
    if (unit == QLatin1String("GB")) {
        return scale == Scale::Mb ? number * 1024.0 : number;
    }
    *unitError = true;
    return 0.0;
}

// Truncates toward zero; values out of the int range (or not a number) clamp.
int truncatedInt(double value)
{
    // Only NaN differs from itself. It has to be caught first, because it would pass both range
    // checks and reach the cast.
    if (!(value == value)) {
        return 0;
    }
    // Casting a double outside the int range is undefined behaviour, hence the limits before the
    // cast.
    if (value >= 2147483647.0) {
        return 2147483647;
    }
    if (value <= -2147483648.0) {
        return -2147483647 - 1;
    }
    return static_cast<int>(value);
}

} // namespace

// Converts the stored texts in place, with "-1" standing for no value and "--" shown for it. It
// expects the raw texts and is not repeatable: on a second run "--" would be taken for a figure
// with an unknown unit and become "0.0GB".
void CSettingCtrl::computeUsageValues()
{
    const QString none = QStringLiteral("-1");
    const QString dashes = QStringLiteral("--");
    bool unitError = false;

    // Both thresholds are derived before m_totalUsage is rewritten below, since rounding would
    // shift them: "1500MB" gives a warning at 1200.0, but its display form "1.5GB" would give
    // 1228.8.
    if (m_warningUsage == none) {
        if (m_totalUsage == none) {
            m_warningUsage = dashes;
        } else {
            // Without a stored warning value the default is 80 percent of the plan: "10GB" is
            // 10240 MB, so "8192.0".
            const double warning = usageIn(m_totalUsage, Scale::Mb, &unitError) * 0.8;
            if (unitError) {
                zel_debug_log(2011, 16, "%s, m_totalUsage unit error \n", "getFileData()");
            }
            m_warningUsage = oneDecimal(warning);
            // The start-up variant keeps the value while the telematics service is not attached,
            // so that sendPendingThresholds() can send it later. A threshold that was already
            // stored is not sent from here.
            m_settingLib->setStartupWarningUsage(m_warningUsage);
        }
    }

    if (m_disConnUsage == none) {
        if (m_totalUsage == none) {
            m_disConnUsage = dashes;
        } else {
            // The default for disconnecting is the whole plan: "10GB" gives "10240.0".
            const double disconnect = usageIn(m_totalUsage, Scale::Mb, &unitError);
            if (unitError) {
                zel_debug_log(2011, 16, "%s, m_totalUsage unit error \n", "getFileData()");
            }
            m_disConnUsage = oneDecimal(disconnect);
            m_settingLib->setStartupDisConnUsage(m_disConnUsage);
        }
    }

    if (m_currUsage == none) {
        m_currUsage = dashes;
    } else {
        const double current = usageIn(m_currUsage, Scale::Gb, &unitError);
        if (unitError) {
            zel_debug_log(2011, 16, "%s, m_currUsage unit error \n", "getFileData()");
        }
        // "512MB" becomes "0.5GB".
        m_currUsage = oneDecimal(current) + QStringLiteral("GB");
    }

    if (m_totalUsage == none) {
        m_totalUsage = dashes;
        // Leaves m_totalUsageDate at its previous value, as there is no total to derive it from.
        return;
    }
    const double total = usageIn(m_totalUsage, Scale::Gb, &unitError);
    if (unitError) {
        zel_debug_log(2011, 16, "%s, m_totalUsage unit error \n", "getFileData()");
    }
    m_totalUsage = oneDecimal(total) + QStringLiteral("GB");
    // The plan in whole MB, taken from the unrounded total: "1500MB" gives 1500 although the text
    // shows "1.5GB".
    m_totalUsageDate = truncatedInt(total * 1024.0);
}

QString CSettingCtrl::getCurrUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getCurrUsage()");
    return m_currUsage;
}

QString CSettingCtrl::getTotalUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getTotalUsage()");
    return m_totalUsage;
}

QString CSettingCtrl::getEmergencyInfo()
{
    zel_debug_log(2011, 8, "%s\n", "getEmergencyInfo()");
    return m_emergencyInfo;
}

QString CSettingCtrl::getWarningUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getWarningUsage()");
    return m_warningUsage;
}

// Stored and announced when the service confirms it (event 2).
void CSettingCtrl::setWarningUsage(QString value)
{
    zel_debug_log(2011, 8, "%s\n", "setWarningUsage()");
    if (!thresholdAccepted(value, "setWarningUsage()")) {
        return;
    }
    m_settingLib->setWarningUsage(value);
    // Event 2 carries no threshold, so the value is kept here for the handler to store.
    // getWarningUsage() therefore returns it before the confirmation.
    m_warningUsage = value;
}

QString CSettingCtrl::getDisConnUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getDisConnUsage()");
    return m_disConnUsage;
}

// Stored and announced when the service confirms it (event 3).
void CSettingCtrl::setDisConnUsage(QString value)
{
    zel_debug_log(2011, 8, "%s\n", "setDisConnUsage()");
    if (!thresholdAccepted(value, "setDisConnUsage()")) {
        return;
    }
    m_settingLib->setDisConnUsage(value);
    // Kept for event 3 in the same way.
    m_disConnUsage = value;
}

int CSettingCtrl::getDisConnUsageSwitch()
{
    zel_debug_log(2011, 8, "%s\n", "getDisConnUsageSwitch()");
    return m_disconnUsageSwitch;
}

void CSettingCtrl::setDisConnUsageSwitch(int disConnUsageSwitch)
{
    zel_debug_log(2011, 8, "%s,disConnUsageSwitch = %d\n", "setDisConnUsageSwitch()", disConnUsageSwitch);
    // Saves the user's choice locally; no request goes to the telematics service.
    storeSetting(settingstore::kNetFile, kDisconnectSection, "status", disConnUsageSwitch);
    m_disconnUsageSwitch = disConnUsageSwitch;
    emit disconnUsageSwitchChanged();
}

int CSettingCtrl::getMobileDataSwitch()
{
    zel_debug_log(2011, 8, "%s\n", "getMobileDataSwitch()");
    return m_mobileDataSwitch;
}

// Kept in memory only; getMobileSwitch() reads the stored value again.
void CSettingCtrl::setMobileDataSwitch(int mobileDataSwitch)
{
    zel_debug_log(2011, 8, "%s,mobileDataSwitch = %d\n", "setMobileDataSwitch()", mobileDataSwitch);
    m_mobileDataSwitch = mobileDataSwitch;
    emit mobileDataSwitchChanged();
}

// Returns at once. The figures arrive later as event 0, or event 5 if the query failed.
void CSettingCtrl::getInternetUsage()
{
    zel_debug_log(2011, 8, "%s\n", "getInternetUsage()");
    m_settingLib->getInternetUsage();
}

// The answer arrives as event 1, which fills m_emergencyInfo.
void CSettingCtrl::getEmergencyData()
{
    zel_debug_log(2011, 8, "%s\n", "getEmergencyData()");
    m_settingLib->getEmergencyData();
}

int CSettingCtrl::getotalUsageDate()
{
    zel_debug_log(2011, 8, "%s, m_totalUsageDate = %d\n", "getotalUsageDate()", m_totalUsageDate);
    return m_totalUsageDate;
}

// Returns nothing despite its name: it reloads the member from the file, and the signal tells
// listeners to fetch it with getDisConnUsageSwitch().
void CSettingCtrl::getDisConnSwitch()
{
    m_disconnUsageSwitch =
        readSetting(settingstore::kNetFile, kDisconnectSection, "status", m_disconnUsageSwitch);
    zel_debug_log(2011, 8, "%s, m_disconnUsageSwitch = %d\n", "getDisConnSwitch()", m_disconnUsageSwitch);
    emit disconnUsageSwitchChanged();
}

void CSettingCtrl::getMobileSwitch()
{
    m_mobileDataSwitch =
        readSetting(settingstore::kNetFile, kMobileSection, "mobileDatastatus", m_mobileDataSwitch);
    zel_debug_log(2011, 8, "%s, m_mobileDataSwitch = %d\n", "getMobileSwitch()", m_mobileDataSwitch);
    emit mobileDataSwitchChanged();
}

// ---- Telematics answers (GUI thread) ------------------------------------------

void CSettingCtrl::appnetInfoEvent(int eventid, app_net_response_data* data)
{
    static const char* const where = "appnetInfoEvent()";
    zel_debug_log(2011, 8, "%s, eventid = %d \n", where, eventid);
    // The bridge's copy of the answer is taken over before anything of it is
    // read; what follows reads this thread's own record.
    QByteArray text;
    // Points into text, so both must stay alive until the switch is done. With null data nothing
    // is taken over and data stays null, which the cases below check for.
    app_net_response_data own{};
    if (m_settingLib->takeAppnetData(data, &text)) {
        own.pdata = text.data();
        own.data_len = text.size();
        data = &own;
    }
    // The ids come from appnetEventId() in the bridge. Its 255, for a rejected threshold or
    // contact request or an unknown message, ends in the default branch.
    switch (eventid) {
    case 0:
        updateUsage(data);
        break;
    case 1:
        if (data && data->pdata) {
            m_emergencyInfo = QString::fromUtf8(data->pdata);
            emit emergencyInfoChanged();
        } else {
            app_errorlog_output("HMI", "LOG_ERR", "%s, data = %d\n", where, 0);
        }
        break;
    case 2:
        // The event only says that the HTTP request went through; the text must also report
        // success before the pending threshold is written.
        if (isSuccess(data)) {
            settingstore::writeText(m_confInst, settingstore::kNetFile, kWarningSection, "warningvalue",
                                    m_warningUsage);
            emit warningUsageChanged();
        }
        break;
    case 3:
        if (isSuccess(data)) {
            settingstore::writeText(m_confInst, settingstore::kNetFile, kDisconnectSection, "disconnectvalue",
                                    m_disConnUsage);
            emit disconnUsageChanged();
        }
        break;
    // The server was reached here, so any text other than "success" counts as a failed password
    // check.
    case 4:
        if (isSuccess(data)) {
            emit netPasswdCheckSuccess();
        } else {
            m_passwdOrNetFail = true;
            emit netPasswdCheckFailed();
        }
        break;
    // The previous figures stay in place and no change signal is sent.
    case 5:
        zel_debug_log(2011, 8, "%s, usage query failed \n", where);
        break;
    case 6:
        m_ServerAccessStatus = false;
        emit netServerAccessError();
        break;
    case 7:
        m_passwdOrNetFail = false;
        emit netPasswdCheckNetFailed();
        break;
    default:
        app_errorlog_output("HMI", "LOG_ERR", "%s, eventid = %d\n", where, eventid);
        break;
    }
}

// Takes the used and total amounts in MB from the first and third fields. For "512,1536,2048" the
// usage becomes "0.5GB", the total "2.0GB", and the thresholds 1638.4 and 2048.0 if the total is
// new.
void CSettingCtrl::updateUsage(const app_net_response_data* data)
{
    static const char* const where = "appnetInfoEvent()";
    double used = 0.0;
    double total = 0.0;
    zel_debug_log(2011, 8, "%s, current_f = %f \n", where, used);
    zel_debug_log(2011, 8, "%s, total_f = %f \n", where, total);
    if (data && data->pdata) {
        const QList<QByteArray> fields = QByteArray(data->pdata).split(',');
        used = usageField(fields, 0);
        total = usageField(fields, 2);
    } else {
        app_errorlog_output("HMI", "LOG_ERR", "%s, data = %d\n", where, 0);
    }
    zel_debug_log(2011, 8, "%s, current_f = %f \n", where, used);
    zel_debug_log(2011, 8, "%s, total_f = %f \n", where, total);

    m_currUsage = oneDecimal(used / 1024.0) + QStringLiteral("GB");
    // Saved before the overwrite for the comparison below, which works on the rounded texts: going
    // from 2048 to 2060 MB still reads "2.0GB" and leaves the thresholds alone.
    // computeUsageValues() uses the same format, so an unchanged plan does not replace the user's
    // thresholds after a start.
    const QString previousTotal = m_totalUsage;
    m_totalUsage = oneDecimal(total / 1024.0) + QStringLiteral("GB");

    // A new plan total brings new thresholds; they are stored and announced
    // when the service confirms them.
    if (m_totalUsage != previousTotal && total >= 0.0) {
        // Goes through the public setters, so these values are checked, sent and confirmed by
        // events 2 and 3 like ones the user enters.
        setWarningUsage(oneDecimal(total * 0.8));
        setDisConnUsage(oneDecimal(total));
    }

    // Written with the unit attached, the form that usageIn() can parse again.
    settingstore::write(
        m_confInst, settingstore::kNetFile,
        {{kUsageSection, "currentflow", m_currUsage}, {kUsageSection, "totalflow", m_totalUsage}});
    // Both signals follow each answer, whether or not the texts changed.
    emit currUsageChanged();
    emit totalUsageChanged();
}
