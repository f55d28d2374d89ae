// Date and time: the clock page, 12/24-hour format and AM/PM, GPS
// calibration, time zones, the picker models and the status-bar texts.
//
// The six current-time values are what the vehicle last reported, what QML
// wrote or what a time-zone shift left; they are not a running clock.
#include <QDateTime>

#include "../SettingCtrl.h"
#include "../SettingLib.h"
#include "../SettingStore.h"
#include "hmi/HmiLog.h"

using settingstore::kMiniFile;

namespace {

// Years the screens cannot show are taken for ones they can.
int substituteYear(int year)
{
    // Just these two years are replaced; 2009, for instance, passes unchanged. A negative year
    // passes too, so that fieldOrNow() can still recognise it afterwards.
    if (year == 2008) {
        return 2037;
    }
    if (year == 2014) {
        return 2018;
    }
    return year;
}

// A negative field of a clock setting keeps the current one.
int fieldOrNow(int field, int now)
{
    // 0 counts as a given value, which midnight and the full hour need.
    return field < 0 ? now : field;
}

// Two digits with a leading zero below 10.
QString twoDigits(int value)
{
    // Gives "07" for 7 and "12" for 12. Meant for values from 0 up: a minus sign would end up
    // behind the zero, so the status-bar texts return before they format an hour of -1.
    return value < 10 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// One row of texts, each pushed as a zero-terminated UTF-16 column.
void addRow(CListModel* model, std::initializer_list<QString> columns)
{
    auto* item = new CListItem;
    // Taken by value because the list's elements are constant and the non-const data() needs a
    // string of its own.
    for (QString text : columns) {
        // The length is in bytes and includes the terminating zero: "12" takes (2 + 1) * 2 = 6
        // bytes and an empty text 2.
        item->pushData(DATA_TYPE_STRING, text.data(), (text.size() + 1) * 2);
    }
    model->addItem(item);
}

} // namespace

// ---- Clock page properties -------------------------------------------------------

int CSettingCtrl::getCurrentYear()
{
    zel_debug_log(2003, 8, "%s, m_currYear = %d\n", "getCurrentYear()", m_currYear);
    return m_currYear;
}

// Like the five other setters of the clock fields, this changes the member and signals it, even
// for an equal value. It neither writes a file nor sets the vehicle's clock; that is done through
// setCurrentTime().
void CSettingCtrl::setCurrentYear(int iYear)
{
    zel_debug_log(2003, 8, "%s, iYear = %d\n", "setCurrentYear()", iYear);
    m_currYear = iYear;
    emit yearChanged();
}

int CSettingCtrl::getCurrentMonth()
{
    zel_debug_log(2003, 8, "%s, m_currMonth = %d\n", "getCurrentMonth()", m_currMonth);
    return m_currMonth;
}

void CSettingCtrl::setCurrentMonth(int iMonth)
{
    zel_debug_log(2003, 8, "%s, iMonth = %d\n", "setCurrentMonth()", iMonth);
    m_currMonth = iMonth;
    emit monthChanged();
}

int CSettingCtrl::getCurrentDay()
{
    zel_debug_log(2003, 8, "%s, m_currDay = %d\n", "getCurrentDay()", m_currDay);
    return m_currDay;
}

void CSettingCtrl::setCurrentDay(int iDay)
{
    zel_debug_log(2003, 8, "%s, iDay = %d\n", "setCurrentDay()", iDay);
    m_currDay = iDay;
    emit dayChanged();
}

// Kept in 24-hour form whatever m_hourMode says. clockText() converts for display, and
// setTimeZoneMin() relies on it for its arithmetic. The status-bar texts take -1 as "no time to
// show".
int CSettingCtrl::getCurrentHour()
{
    zel_debug_log(2003, 8, "%s, m_currHour = %d\n", "getCurrentHour()", m_currHour);
    return m_currHour;
}

void CSettingCtrl::setCurrentHour(int iHour)
{
    zel_debug_log(2003, 8, "%s, iHour = %d\n", "setCurrentHour()", iHour);
    m_currHour = iHour;
    emit hourChanged();
}

int CSettingCtrl::getCurrentMinute()
{
    zel_debug_log(2003, 8, "%s, m_currMinute = %d\n", "getCurrentMinute()", m_currMinute);
    return m_currMinute;
}

void CSettingCtrl::setCurrentMinute(int iMinute)
{
    zel_debug_log(2003, 8, "%s, iMinute = %d\n", "setCurrentMinute()", iMinute);
    m_currMinute = iMinute;
    emit minuteChanged();
}

int CSettingCtrl::getCurrentSecond()
{
    zel_debug_log(2003, 8, "%s, m_currSecond = %d\n", "getCurrentSecond()", m_currSecond);
    return m_currSecond;
}

void CSettingCtrl::setCurrentSecond(int iSecond)
{
    zel_debug_log(2003, 8, "%s, iSecond = %d\n", "setCurrentSecond()", iSecond);
    m_currSecond = iSecond;
    emit secondChanged();
}

int CSettingCtrl::getGpsCalibration()
{
    zel_debug_log(2003, 8, "%s, m_gpsCalibration = %d\n", "getGpsCalibration()", m_gpsCalibration);
    return m_gpsCalibration;
}

// Stores the value, updates memory, then signals and informs the bridge. Since memory is already
// up to date, a slot that answers reqGetGPSTime with setCurrentGPSTime() gets past the check
// there. Exactly 1 starts the request and other values stop the timer, while setCurrentTime()
// opens up at exactly 0. The switch is therefore to be used with 0 and 1.
void CSettingCtrl::setGpsCalibration(int iGpsCalibration)
{
    zel_debug_log(2003, 8, "%s, iGpsCalibration = %d\n", "setGpsCalibration()", iGpsCalibration);
    storeSetting("m_gpsCalibration", iGpsCalibration);
    m_gpsCalibration = iGpsCalibration;
    emit gpsCalibrationChanged();
    if (iGpsCalibration == 1) {
        emit reqGetGPSTime();
    } else {
        emit stopGPSTimer();
    }
    m_settingLib->setGpsCalibration(iGpsCalibration);
}

int CSettingCtrl::getAMPM()
{
    zel_debug_log(2003, 8, "%s, m_ampm = %d\n", "getAMPM()", m_ampm);
    return m_ampm;
}

void CSettingCtrl::setAMPM(int iAMPM)
{
    zel_debug_log(2003, 8, "%s, iAMPM = %d\n", "setAMPM()", iAMPM);
    // Written only when it differs from the value in memory. Files left
    // apart by a power cut between the two writes show the clock file's
    // value, which wins at start-up.
    if (iAMPM != m_ampm) {
        storeSetting("m_ampm", iAMPM);
        storeSetting(kMiniFile, kMiniFile, "m_ampm", iAMPM);
    }
    // Has to follow the comparison above, which needs the old value. The signal below goes out
    // even if nothing changed.
    m_ampm = iAMPM;
    emit ampmChanged();
}

int CSettingCtrl::getHourMode()
{
    zel_debug_log(2003, 8, "%s, m_hourMode = %d\n", "getHourMode()", m_hourMode);
    return m_hourMode;
}

// Writes both files without comparing first, unlike setAMPM(), so setting the current mode again
// also brings two differing files back in line. The member is set before the bridge is told and
// before the signal, so a slot that asks for clockText() already gets the new format.
void CSettingCtrl::setHourMode(int iHourMode)
{
    zel_debug_log(2003, 8, "%s, iHourMode = %d\n", "setHourMode()", iHourMode);
    storeSetting("m_hourMode", iHourMode);
    storeSetting(kMiniFile, kMiniFile, "m_hourMode", iHourMode);
    m_hourMode = iHourMode;
    m_settingLib->setHourMode(iHourMode);
    emit hourModeChanged();
}

int CSettingCtrl::getHourModeFlag()
{
    zel_debug_log(2003, 8, "%s, m_hourModeFlag = %d\n", "getHourModeFlag()", m_hourModeFlag);
    return m_hourModeFlag;
}

// Changes memory and signals it; the key of the same name in the setup file is not written here.
void CSettingCtrl::setHourModeFlag(int iHourModeFlag)
{
    zel_debug_log(2003, 8, "%s, iHourModeFlag = %d\n", "setHourModeFlag()", iHourModeFlag);
    m_hourModeFlag = iHourModeFlag;
    emit hourModeFlagChanged();
}

int CSettingCtrl::getIpcTimeState()
{
    zel_debug_log(2003, 8, "%s, m_ipcTimeState = %d\n", "getIpcTimeState()", m_ipcTimeState);
    return m_ipcTimeState;
}

bool CSettingCtrl::getTimeBack()
{
    zel_debug_log(2003, 8, "%s, m_timeBackVisible = %d\n", "getTimeBack()", int(m_timeBackVisible));
    return m_timeBackVisible;
}

void CSettingCtrl::setTimeBack(bool bTimeBackVisible)
{
    zel_debug_log(2003, 8, "%s, bTimeBackVisible = %d\n", "setTimeBack()", int(bTimeBackVisible));
    m_timeBackVisible = bTimeBackVisible;
    emit timeBackChanged();
}

// ---- Calendar page properties -------------------------------------------------------

bool CSettingCtrl::getCalendarBack()
{
    zel_debug_log(2011, 8, "%s, m_calendarBackVisible = %d\n", "getCalendarBack()",
                  int(m_calendarBackVisible));
    return m_calendarBackVisible;
}

void CSettingCtrl::setCalendarBack(bool bCalendarBackVisible)
{
    zel_debug_log(2011, 8, "%s, bCalendarBackVisible = %d\n", "setCalendarBack()", int(bCalendarBackVisible));
    m_calendarBackVisible = bCalendarBackVisible;
    emit calendarBackChanged();
}

int CSettingCtrl::getCurrentMon()
{
    zel_debug_log(2011, 8, "%s, m_month = %d\n", "getCurrentMon()", m_month);
    return m_month;
}

// Belongs to the calendar page and is stored in the setup file. It is separate from m_currMonth,
// the month of the clock, which setCurrentMonth() changes without storing it.
void CSettingCtrl::setCurrentMon(int iMon)
{
    zel_debug_log(2011, 8, "%s, iMon = %d\n", "setCurrentMon()", iMon);
    storeSetting("m_month", iMon);
    m_month = iMon;
    emit monChanged();
}

int CSettingCtrl::getAlertofDefaultTime()
{
    zel_debug_log(2011, 8, "%s, m_minute = %d\n", "getAlertofDefaultTime()", m_minute);
    return m_minute;
}

// Despite the member's name this is a stored calendar setting, not the minute of the clock, which
// is m_currMinute.
void CSettingCtrl::setAlertofDefaultTime(int nAlertofDefaultTime)
{
    zel_debug_log(2011, 8, "%s, nAlertofDefaultTime = %d\n", "setAlertofDefaultTime()", nAlertofDefaultTime);
    storeSetting("m_minute", nAlertofDefaultTime);
    m_minute = nAlertofDefaultTime;
    emit alertofDefaultTimeChanged();
}

// ---- Picker models --------------------------------------------------------------------

QObject* CSettingCtrl::get_year_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_year_ListModel()");
    return m_yearListModel;
}

QObject* CSettingCtrl::get_month_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_month_ListModel()");
    return m_monthListModel;
}

QObject* CSettingCtrl::get_day_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_day_ListModel()");
    return m_dayListModel;
}

QObject* CSettingCtrl::get_hour12_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_hour12_ListModel()");
    return m_hour12ListModel;
}

QObject* CSettingCtrl::get_hour24_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_hour24_ListModel()");
    return m_hour24ListModel;
}

QObject* CSettingCtrl::get_minute_ListModel()
{
    zel_debug_log(2003, 8, "%s\n", "get_minute_ListModel()");
    return m_minuteListModel;
}

// Like the other list builders, this appends without clearing, so it expects an empty model; a
// second call would double the rows. The row index is the year minus 2018: 2018 is row 0, 2037 is
// row 19, and the empty rows make 30 in total.
void CSettingCtrl::setting_get_year_list()
{
    // 2018 to 2037, then ten empty rows that let the wheel end on 2037.
    for (int year = 2018; year <= 2037; ++year) {
        addRow(m_yearListModel, {QString::number(year)});
    }
    for (int i = 0; i < 10; ++i) {
        addRow(m_yearListModel, {QString()});
    }
}

// Month and day rows carry no leading zero, and their index is the value minus 1.
void CSettingCtrl::setting_get_month_list()
{
    for (int month = 1; month <= 12; ++month) {
        addRow(m_monthListModel, {QString::number(month)});
    }
}

void CSettingCtrl::setting_get_day_list()
{
    // Always 31 rows: impossible dates are refused by the screens and the service.
    for (int day = 1; day <= 31; ++day) {
        addRow(m_dayListModel, {QString::number(day)});
    }
}

// Twelve hours twice over, so that the row index is still the hour of the day: rows 0 and 12 show
// "12", row 1 and row 13 both show "01", and row 23 shows "11".
void CSettingCtrl::setting_get_hour12_list()
{
    for (int row = 0; row < 24; ++row) {
        const int hour = row % 12;
        addRow(m_hour12ListModel, {hour == 0 ? QStringLiteral("12") : twoDigits(hour)});
    }
}

// Two columns for the same hour, the 24-hour text first and the 12-hour text second: row 0 holds
// "00" and "12", row 15 holds "15" and "03".
void CSettingCtrl::setting_get_hour24_list()
{
    for (int row = 0; row < 24; ++row) {
        const int hour12 = row % 12;
        addRow(m_hour24ListModel, {twoDigits(row), hour12 == 0 ? QStringLiteral("12") : twoDigits(hour12)});
    }
}

void CSettingCtrl::setting_get_minute_list()
{
    for (int minute = 0; minute < 60; ++minute) {
        addRow(m_minuteListModel, {twoDigits(minute)});
    }
}

// ---- Clock setting ----------------------------------------------------------------------

void CSettingCtrl::setCurrentTime(int Y, int M, int D, int H, int Min)
{
    zel_debug_log(2003, 8, "%s, Y = %d,M = %d,D = %d,H = %d,Min = %d\n", "setCurrentTime()", Y, M, D, H, Min);
    // One reading of the clock serves all the missing fields. With separate readings, a call
    // around midnight could combine the old date with the new time.
    const QDateTime now = QDateTime::currentDateTime();
    // The year is replaced first and then checked for being negative: 2014 becomes 2018, while -1
    // passes the replacement and becomes the current year.
    Y = fieldOrNow(substituteYear(Y), now.date().year());
    M = fieldOrNow(M, now.date().month());
    D = fieldOrNow(D, now.date().day());
    H = fieldOrNow(H, now.time().hour());
    Min = fieldOrNow(Min, now.time().minute());
    // While GPS calibration is on, the clock follows the navigation time only.
    if (m_gpsCalibration == 0) {
        // The m_curr members are not touched here; they take a new time when currentTimeEvent()
        // reports one.
        m_settingLib->setCurrentTime(Y, M, D, H, Min);
    }
}

void CSettingCtrl::requestIPCDateTime()
{
    zel_debug_log(2003, 8, "%s\n", "requestIPCDateTime()");
    m_settingLib->requestIPCDateTime();
}

void CSettingCtrl::setCurrentGPSTime(int Y, int M, int D, int H, int Min, int Sec)
{
    zel_debug_log(2003, 8, "%s, Y = %d,M = %d,D = %d,H = %d,Min = %d,Sec = %d\n", "setCurrentGPSTime()", Y, M,
                  D, H, Min, Sec);
    // Fills missing fields in the same way as setCurrentTime(), plus the seconds. The check below
    // is its counterpart: this path is open while calibration is exactly 1 and the manual one
    // while it is 0, so the two do not both set the clock under the same setting.
    const QDateTime now = QDateTime::currentDateTime();
    Y = fieldOrNow(substituteYear(Y), now.date().year());
    M = fieldOrNow(M, now.date().month());
    D = fieldOrNow(D, now.date().day());
    H = fieldOrNow(H, now.time().hour());
    Min = fieldOrNow(Min, now.time().minute());
    Sec = fieldOrNow(Sec, now.time().second());
    if (m_gpsCalibration == 1) {
        m_settingLib->setCurrentGPSTime(Y, M, D, H, Min, Sec);
    }
}

void CSettingCtrl::reqGetTimeFromNAVI(int value)
{
    zel_debug_log(2003, 8, "%s, value = %d\n", "reqGetTimeFromNAVI()", value);
    m_settingLib->reqGetTimeFromNAVI(value);
}

// Takes the present offset and then the new one, in hours and minutes. The parts are added with
// their own signs, so an offset of minus three and a half hours has to be given as -3 and -30; -3
// and 30 would count as minus two and a half. The result goes straight to the bridge, without the
// calibration check of setCurrentTime().
void CSettingCtrl::setTimeZoneMin(int czone_h, int czone_m, int setzone_h, int setzone_m)
{
    zel_debug_log(2003, 8, "%s, czone_h = %d,czone_m = %d,setzone_h = %d,setzone_m = %d\n",
                  "setTimeZoneMin()", czone_h, czone_m, setzone_h, setzone_m);
    // In 64 bits no pair of offsets overflows. The page's time of day moves
    // by the difference of the zones; whole days beyond it move the date.
    constexpr qint64 kMinutesPerDay = 24 * 60;
    // From +1:00 to +5:30 this gives (5 - 1) * 60 + (30 - 0) = 270 minutes.
    const qint64 shift = (qint64(setzone_h) - czone_h) * 60 + (qint64(setzone_m) - czone_m);
    const qint64 minutes = qint64(m_currHour) * 60 + m_currMinute + shift;
    // With that shift, 22:15 becomes 1335 + 270 = 1605 minutes: one day and 165 minutes, that is
    // 02:45 on the next day.
    qint64 days = minutes / kMinutesPerDay;
    qint64 minuteOfDay = minutes % kMinutesPerDay;
    // C++ division rounds towards zero and leaves a negative remainder for times before midnight.
    // 01:00 shifted by -120 gives -60 minutes: 0 days and -60 become -1 day and 1380, that is
    // 23:00 on the day before.
    if (minuteOfDay < 0) {
        minuteOfDay += kMinutesPerDay;
        --days;
    }
    const int hour = int(minuteOfDay / 60);
    const int minute = int(minuteOfDay % 60);
    // Adding days to an invalid date yields an invalid one, so a page that holds no proper date is
    // caught by the check below.
    const QDate date = QDate(m_currYear, m_currMonth, m_currDay).addDays(days);
    // A time the service gets always has valid fields.
    if (!date.isValid() || date.year() < 1 || date.year() > 0xFFFF) {
        // Leaves before any member is changed, so the page keeps its time and the bridge is not
        // called.
        app_errorlog_output("HMI", "LOG_ERR", "%s, year = %d,month = %d,day = %d\n", "setTimeZoneMin()",
                            m_currYear, m_currMonth, m_currDay);
        return;
    }

    // The page keeps its date; only the time of day follows the zone.
    m_currHour = hour;
    m_currMinute = minute;
    // In the first example the service gets the following day with 02:45, while m_currDay still
    // holds the old day.
    m_settingLib->setCurrentTime(date.year(), date.month(), date.day(), hour, minute);
}

void CSettingCtrl::setZoneIndex(int index)
{
    zel_debug_log(2003, 8, "%s, index = %d\n", "setZoneIndex()", index);
    m_currentZone = index;
    storeSetting("m_currentZone", index);
}

int CSettingCtrl::getZoneIndex()
{
    // The start-up loader does not read this key, so the stored index reaches the member here, and
    // the file is asked again at each call. The getter therefore changes state, unlike the plain
    // ones above.
    m_currentZone = readSetting("m_currentZone", m_currentZone);
    zel_debug_log(2003, 8, "%s, m_currentZone = %d\n", "getZoneIndex()", m_currentZone);
    return m_currentZone;
}

void CSettingCtrl::setZonegoalIndex(int index)
{
    zel_debug_log(2003, 8, "%s, index = %d\n", "setZonegoalIndex()", index);
    m_currentgoalZone = index;
    storeSetting("m_currentgoalZone", index);
}

int CSettingCtrl::getZonegoalIndex()
{
    // Handled like the zone index above: the loader leaves this key out and each call goes back to
    // the file.
    m_currentgoalZone = readSetting("m_currentgoalZone", m_currentgoalZone);
    zel_debug_log(2003, 8, "%s, m_currentgoalZone = %d\n", "getZonegoalIndex()", m_currentgoalZone);
    return m_currentgoalZone;
}

// ---- Status-bar texts -----------------------------------------------------------------

// hh:mm, with the 12-hour rules when m_hourMode is 1. No AM/PM marker.
QString CSettingCtrl::clockText(int hour, int minute)
{
    // In 12-hour mode 00:05 becomes "12:05", 09:05 and 12:05 stay as they are, 13:05 becomes
    // "01:05" and 22:05 becomes "10:05". The hour is expected in the range 0 to 23.
    const QString hh = twoDigits(hour);
    const QString mm = twoDigits(minute);
    if (m_hourMode != 1) {
        return hh + QStringLiteral(":") + mm;
    }
    // Split from the branch below because 13 to 21 minus 12 leaves one digit, which needs a
    // leading zero, while 22 and 23 leave two.
    if (hour >= 13 && hour <= 21) {
        return QStringLiteral("0") + QString::number(hour - 12) + QStringLiteral(":") + mm;
    }
    if (hour > 21) {
        return QString::number(hour - 12) + QStringLiteral(":") + mm;
    }
    if (hh == QLatin1String("00")) {
        return QStringLiteral("12:") + mm;
    }
    // Reached in 12-hour mode by the hours 1 to 12, whose text is the same in both formats.
    return hh + QStringLiteral(":") + mm;
}

// An empty text tells the status bar to show no time. That happens for years past 2037, the last
// one the year picker offers, and for an hour of -1; the year has no lower limit here.
QString CSettingCtrl::homestatebartimechangeset()
{
    const int year = getCurrentYear();
    const int hour = getCurrentHour();
    const int minute = getCurrentMinute();
    if (year > 2037 || hour == -1) {
        return QString();
    }
    return clockText(hour, minute);
}

QString CSettingCtrl::highTimeChange()
{
    const int year = getCurrentYear();
    const int month = getCurrentMonth();
    const int day = getCurrentDay();
    const int hour = getCurrentHour();
    const int minute = getCurrentMinute();
    // The same conditions as in homestatebartimechangeset(); a change to one of them belongs in
    // both, or the two texts will disagree about when there is a time.
    if (year > 2037 || hour == -1) {
        return QString();
    }
    // Month and day are not padded, hour and minute are: 5 March 2024, 14:07 gives
    // "2024:3:5:14:07", or "2024:3:5:02:07" in 12-hour mode. The parts therefore have to be split
    // at the colons, not at fixed positions.
    return QString::number(year) + QStringLiteral(":") + QString::number(month) + QStringLiteral(":") +
           QString::number(day) + QStringLiteral(":") + clockText(hour, minute);
}

// ---- Bridge events (GUI thread) -------------------------------------------------------------

void CSettingCtrl::systimeVent()
{
    zel_debug_log(2003, 8, "%s\n", "systimeVent()");
    emit timeChanged();
}

void CSettingCtrl::ipcDateTimeErrorEvent()
{
    zel_debug_log(2011, 8, "%s\n", "ipcDateTimeErrorEvent()");
    // Set before both signals, so a directly connected slot that calls getIpcTimeState() already
    // gets 1.
    m_ipcTimeState = 1;
    emit ipcTimeStateChanged();
    emit ipcDateTimeError();
}

void CSettingCtrl::currentTimeEvent(hmi_set_time_t* currTime)
{
    if (!currTime) {
        // Keeps the previously reported time and emits no signal.
        app_errorlog_output("HMI", "LOG_ERR", "%s, currTime = %d\n", "currentTimeEvent()", 0);
        return;
    }
    // The bridge may be refilling its record on a service thread: take a copy
    // under the record's lock and work on that.
    const hmi_set_time_t time = m_settingLib->copyCurrTime(currTime);
    zel_debug_log(2003, 8, "%s, currTime->year = %d \n", "currentTimeEvent()", time.year);
    zel_debug_log(2003, 8, "%s, currTime->month = %d \n", "currentTimeEvent()", time.month);
    zel_debug_log(2003, 8, "%s, currTime->day = %d \n", "currentTimeEvent()", time.day);
    zel_debug_log(2003, 8, "%s, currTime->hour = %d \n", "currentTimeEvent()", time.hour);
    zel_debug_log(2003, 8, "%s, currTime->minute = %d \n", "currentTimeEvent()", time.minute);
    zel_debug_log(2003, 8, "%s, currTime->second = %d \n", "currentTimeEvent()", time.second);
    // All six members are set before the first signal. If each were signalled at once, a slot on
    // hourChanged could combine the new hour with the old minute, for instance at the step from
    // 09:59 to 10:00.
    m_currYear = time.year;
    m_currMonth = time.month;
    m_currDay = time.day;
    m_currHour = time.hour;
    m_currMinute = time.minute;
    m_currSecond = time.second;
    emit yearChanged();
    emit monthChanged();
    emit dayChanged();
    emit hourChanged();
    emit minuteChanged();
    emit secondChanged();
    // Follows the six single signals, so a listener that wants the time as a whole can use this
    // one and be called once per report.
    emit ipcTimeChanged();
    // Carries the fields of the local copy, so its listeners get the time as reported, even if a
    // slot called by one of the signals above has changed a member since.
    emit diagIpcTimeChanged(time.year, time.month, time.day, time.hour, time.minute, time.second);
}
