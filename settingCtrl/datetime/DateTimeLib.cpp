// Date and time: the bridge side of the clock, the cluster time request and
// the navigation/GPS time.
#include <cstring>

#include "../Calendar.h"
#include "../CommonCall.h"
#include "../HandOff.h"
#include "../IntMath.h"
#include "../SettingCallbacks.h"
#include "../SettingLib.h"
#include "hmi/HmiLog.h"

namespace {

// A zero-filled record with the fields truncated to their widths.
hmi_set_time_t timeRecord(int year, int month, int day, int hour, int minute, int second)
{
    hmi_set_time_t record;
    // Clearing the whole record first means a member not assigned below goes out as zero rather
    // than as stack contents.
    std::memset(&record, 0, sizeof(record));
    // The casts keep the low bits only, so a month of 258 would become 2. setCurrentGPSTime rules
    // such values out with its range checks before it calls this.
    record.year = static_cast<uint16_t>(year);
    record.month = static_cast<uint8_t>(month);
    record.day = static_cast<uint8_t>(day);
    record.hour = static_cast<uint8_t>(hour);
    record.minute = static_cast<uint8_t>(minute);
    record.second = static_cast<uint8_t>(second);
    return record;
}

// Shared last step of the clock setters, the cluster answer and the navigation time. The caller
// must have checked the handle. The source tells the service whether the time comes from the HMI
// or from the vehicle.
void sendTime(app_common_handle_t handle, const hmi_set_time_t& record, int source)
{
    servicecall::traced(
        {2003, "app_common_set_time()", "%s, %d-%d-%d %d:%d:%d,source = %d\n"},
        [&] { app_common_set_time(handle, record, source); }, record.year, record.month, record.day,
        record.hour, record.minute, record.second, source);
}

// One ASCII character as a decimal digit; anything else counts as 0.
int digit(char c)
{
    return (c >= '0' && c <= '9') ? c - '0' : 0;
}

} // namespace

// ---- Clock ---------------------------------------------------------------------------

void CSettingLib::setCurrentTime(int year, int month, int day, int hour, int minute)
{
    zel_debug_log(2003, 8, "%s, year = %d,month = %d,day = %d,hour = %d,minute = %d\n",
                  "CSettingLib::setCurrentTime()", year, month, day, hour, minute);
    // The handle is loaded once, so the check and the send below work on the same value even if
    // the member changes in between.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "CSettingLib::setCurrentTime()")) {
        return;
    }
    // The user sets hours and minutes only, so the clock starts at second 0 of the chosen minute.
    sendTime(handle, timeRecord(year, month, day, hour, minute, 0), APP_COMM_TIME_SRC_HMI);
}

void CSettingLib::requestIPCDateTime()
{
    static const char* const where = "CSettingLib::requestIPCDateTime()";
    app_comm_ipc_time_t ipc;
    // The zeros matter when no service is attached: the record then stays empty, its day of 0
    // meets the test below, and the method ends in ipcDateTimeError instead of using stack
    // contents.
    std::memset(&ipc, 0, sizeof(ipc));
    zel_debug_log(2003, 2, "%s, iIPCTime.year = %d\n", where, ipc.year);
    zel_debug_log(2003, 2, "%s, iIPCTime.month = %d\n", where, ipc.month);
    zel_debug_log(2003, 2, "%s, iIPCTime.day = %d\n", where, ipc.day);
    zel_debug_log(2003, 2, "%s, iIPCTime.hour = %d\n", where, ipc.hour);
    zel_debug_log(2003, 2, "%s, iIPCTime.minute = %d\n", where, ipc.minute);
    app_common_handle_t handle = m_AppCommon.load();
    if (servicecall::attached(handle, where)) {
        app_common_get_ipc_time(handle, &ipc);
    }
    zel_debug_log(2003, 4, "%s, iIPCTime.year = %d\n", where, ipc.year);
    zel_debug_log(2003, 4, "%s, iIPCTime.month = %d\n", where, ipc.month);
    zel_debug_log(2003, 4, "%s, iIPCTime.day = %d\n", where, ipc.day);
    zel_debug_log(2003, 4, "%s, iIPCTime.hour = %d\n", where, ipc.hour);
    zel_debug_log(2003, 4, "%s, iIPCTime.minute = %d\n", where, ipc.minute);

    // A cluster that has no time of its own reports these values.
    if (ipc.year == 2018 || ipc.month == 1 || ipc.day == 0 || ipc.hour == 0 || ipc.minute == 0) {
        zel_debug_log(2003, 8, "%s\n", "CSettingLib::setCurrentTime()  [ipcDateTimeError]");
        emit ipcDateTimeError();
        return;
    }

    zel_debug_log(2003, 2, "%s\n", "CSettingLib::setCurrentTime()  [ipcDateTimeRight]");
    // Only year to minute are taken from the cluster, so the second is set to 0.
    const hmi_set_time_t record = timeRecord(ipc.year, ipc.month, ipc.day, ipc.hour, ipc.minute, 0);
    if (handle) {
        sendTime(handle, record, APP_COMM_TIME_SRC_VEHICLE);
    }
    if (!m_PCurrTime) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, m_PCurrTime = %d\n", where, 0);
        return;
    }
    // The shared record is filled before the signal is emitted, because the signal carries just
    // the pointer and its receivers read the time through it.
    storeCurrTime(record);
    handoff::queued([&] { emit currentTimeChanged(static_cast<hmi_set_time_t*>(m_PCurrTime)); });
}

// Writer side of the shared time record. It takes the same mutex as copyCurrTime, so a reader
// cannot see the year of one time with the minute of another. Without a record it does nothing.
void CSettingLib::storeCurrTime(const hmi_set_time_t& time)
{
    std::lock_guard<std::mutex> lock(m_currTimeMutex);
    if (m_PCurrTime) {
        std::memcpy(m_PCurrTime, &time, sizeof(time));
    }
}

// Reader side for whoever receives the pointer of currentTimeChanged. The copy is made under the
// mutex and returned by value, so the caller can use it without holding the lock. A null pointer
// gives an all-zero time.
hmi_set_time_t CSettingLib::copyCurrTime(const hmi_set_time_t* record)
{
    hmi_set_time_t copy;
    std::memset(&copy, 0, sizeof(copy));
    if (record) {
        std::lock_guard<std::mutex> lock(m_currTimeMutex);
        std::memcpy(&copy, record, sizeof(copy));
    }
    return copy;
}

void CSettingLib::setHourMode(int mode)
{
    zel_debug_log(2003, 8, "%s, mode = %d\n", "CSettingLib::setHourMode()", mode);
    servicecall::send(m_AppCommon.load(), "CSettingLib::setHourMode()",
                      {2003, "app_common_set_time_form()", "%s, hour_mode = %d\n"}, app_common_set_time_form,
                      mode);
}

// ---- Navigation/GPS time -------------------------------------------------------------

void CSettingLib::setCurrentGPSTime(int year, int month, int day, int hour, int minute, int second)
{
    zel_debug_log(2003, 8, "%s, year = %d,month = %d,day = %d,hour = %d,minute = %d,second = %d\n",
                  "CSettingLib::setCurrentGPSTime()", year, month, day, hour, minute, second);
    // The first field out of range is reported, and nothing is sent.
    if (year < 2018 || year > 2037) {
        emit gpsyeartime();
        return;
    }
    if (month < 1 || month > 12) {
        emit gpsmouthtime();
        return;
    }
    if (day < 1 || day > 31) {
        emit gpsdaytime();
        return;
    }
    if (hour < 0 || hour > 23) {
        emit gpsthourime();
        return;
    }
    if (minute < 0 || minute > 59) {
        emit gpstminime();
        return;
    }
    if (second < 0 || second > 59) {
        emit gpstsecime();
        return;
    }
    // From here on each field is in range, so the narrowing in timeRecord loses nothing. With
    // month 13 and minute 60, for example, only gpsmouthtime would have been emitted, as the month
    // is tested first.
    app_common_handle_t handle = m_AppCommon.load();
    if (!servicecall::attached(handle, "CSettingLib::setCurrentGPSTime()")) {
        return;
    }
    sendTime(handle, timeRecord(year, month, day, hour, minute, second), APP_COMM_TIME_SRC_HMI);
}

void CSettingLib::reqGetTimeFromNAVI(int value)
{
    if (!servicecall::attached(m_AppCommon.load(), "CSettingLib::reqGetTimeFromNAVI()")) {
        return;
    }
    // The exchange raises the flag only if it is still 0, in one atomic step. A repeated request
    // while it is 1 changes nothing and is not logged, and a value of 0 never raises it. The flag
    // drops again when a usable navigation time arrives.
    int idle = 0;
    if (value != 0 && m_gpsTimeFlag.compare_exchange_strong(idle, 1)) {
        zel_debug_log(2003, 8, "%s, m_gpsTimeFlag = %d\n", "CSettingLib::reqGetTimeFromNAVI()", 1);
    }
}

void CSettingLib::setGpsCalibration(int value)
{
    zel_debug_log(2003, 8, "%s, m_gpsTimeFlag = %d\n", "CSettingLib::setGpsCalibration()",
                  m_gpsTimeFlag.load());
    // Unlike reqGetTimeFromNAVI, this overwrites the flag whatever it held before, and needs no
    // attached service.
    m_gpsTimeFlag.store(intmath::inverted(value));
    zel_debug_log(2003, 8, "%s, m_gpsTimeFlag = %d\n", "CSettingLib::setGpsCalibration()",
                  m_gpsTimeFlag.load());
}

// ---- Service events (common service thread) ----------------------------------------------

void CSettingLib::notifyAppCommonSystimeCallBack(void*)
{
    zel_debug_log(2003, 8, "%s\n", "CSettingLib::notifyAppCommonSystimeCallBack()");
    emit systimeChanged();
}

// Turns the navigation unit's digit characters into numbers, moves them to local time, sets the
// clock if the time is usable, and reports the result to the listeners in either case.
void CSettingLib::notifyAppCommonNAVITimeCallBack(app_comm_gps_date_time_t* gps_time, void*)
{
    static const char* const where = "CSettingLib::notifyAppCommonNAVITimeCallBack()";
    if (!gps_time) {
        app_errorlog_output("HMI", "LOG_ERR", "%s, gps_time = %d\n", where, 0);
        return;
    }
    char date[6];
    char time[6];
    // Exactly six characters are copied from each field, with no terminator, so these buffers must
    // not be treated as C strings.
    std::memcpy(date, gps_time->date, sizeof(date));
    std::memcpy(time, gps_time->time, sizeof(time));
    const int status = gps_time->status;

    // The date is read as day, month, year and the time as hour, minute, second, two characters
    // each. The date 311224 gives day 31, month 12 and year 2000 + 24 = 2024.
    int day = 10 * digit(date[0]) + digit(date[1]);
    int month = 10 * digit(date[2]) + digit(date[3]);
    int year = 2000 + 10 * digit(date[4]) + digit(date[5]);
    int hour = 10 * digit(time[0]) + digit(time[1]);
    const int minute = 10 * digit(time[2]) + digit(time[3]);
    const int second = 10 * digit(time[4]) + digit(time[5]);
    // A status of 0 gives 1, the only result that sets the clock below; a status of 1 gives 0.
    const int gpsResult = 1 - status;
    zel_debug_log(2003, 8, "%s, %d-%d-%d %d:%d:%d UTC,gpsResult = %d\n", where, year, month, day, hour,
                  minute, second, gpsResult);

    // Universal time to local time at +8 hours, with a day roll-over.
    hour += 8;
    if (hour > 23) {
        // Hour 20 becomes 28 and then 4 on the next day. Valid hours reach at most 31 after the
        // shift, so one day step is enough.
        hour %= 24;
        calendar::nextDay(year, month, day);
    }

    if (gpsResult == 1) {
        // The awaited time has arrived, so the flag is dropped before the clock is set, and a new
        // request can raise it again.
        m_gpsTimeFlag.store(0);
        reqGetTimeFromNAVI(0);
        app_common_handle_t handle = m_AppCommon.load();
        if (servicecall::attached(handle, where)) {
            sendTime(handle, timeRecord(year, month, day, hour, minute, second), APP_COMM_TIME_SRC_HMI);
        }
    }
    // Also emitted when the time was not usable; listeners must look at gpsResult before they
    // trust the fields.
    emit gpsTimeDateChanged(year, month, day, hour, minute, second, gpsResult);
}

// ---- C callbacks --------------------------------------------------------------------------

void setting_commom_systime_callback(void* user)
{
    zel_debug_log(2003, 8, "%s\n", "setting_commom_systime_callback()");
    // The lambda captures by reference, so it has to run before this callback returns. The user
    // pointer is passed on, but the method ignores it.
    CSettingLib::deliver([&](CSettingLib* bridge) { bridge->notifyAppCommonSystimeCallBack(user); });
}

void setting_commom_naviTime_callback(app_comm_gps_date_time_t* gps_time, void* user)
{
    zel_debug_log(2011, 8, "%s\n", "setting_commom_naviTime_callback()");
    CSettingLib::deliver(
        [&](CSettingLib* bridge) { bridge->notifyAppCommonNAVITimeCallBack(gps_time, user); });
}
