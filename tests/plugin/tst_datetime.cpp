// Date and time: clock setting, the cluster time request, formats, the
// navigation time, time zones, the picker models and the status-bar texts,
// end to end through the simulated common service. One controller per
// process: CTest runs every test function in a process of its own.
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <limits>
#include <sys/stat.h>
#include <thread>

#include "DisplayTimeFixture.h"

using namespace displaytime;
using simsvc::Service;

namespace {

// Packs a navigation record the way the service delivers it, with time and date as six raw
// characters each. Exactly six bytes are copied, without the terminator, so both texts must have
// at least six characters. They are not checked for digits, which lets a row pass garbage on
// purpose.
QByteArray gpsRecord(const char* hhmmss, const char* ddmmyy, int status)
{
    // The braces zero the record first, so a field that is not filled below has a known value.
    app_comm_gps_date_time_t r{};
    std::memcpy(r.time, hhmmss, 6);
    std::memcpy(r.date, ddmmyy, 6);
    r.status = uint8_t(status);
    return bytesOf(r);
}

// Packs a cluster time record. The values are narrowed to the field widths, 16 bits for the year
// and 8 for the rest, so they must fit. No second is given, and the accepted row of clusterTime()
// expects second 0.
QByteArray ipcRecord(int year, int month, int day, int hour, int minute)
{
    app_comm_ipc_time_t r{};
    r.year = uint16_t(year);
    r.month = uint8_t(month);
    r.day = uint8_t(day);
    r.hour = uint8_t(hour);
    r.minute = uint8_t(minute);
    return bytesOf(r);
}

// The records app_common_set_time received, with their source flags.
QList<QPair<QDateTime, int>> timesSent(const QList<simsvc::Call>& calls)
{
    // Keeps the order of the calls, so a test can compare the whole list and catch a missing,
    // extra or swapped call in one step.
    QList<QPair<QDateTime, int>> out;
    for (const QVariantList& args : callsOf(calls, "app_common_set_time")) {
        // value() gives a default QVariant for a missing argument, where an index would assert.
        const hmi_set_time_t t = timeOf(args.value(0));
        // A date or time that does not exist makes an invalid QDateTime, which then differs from
        // the valid one a test expects.
        out << qMakePair(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second)),
                         args.value(1).toInt());
    }
    return out;
}

// Builds the time in local time, as timesSent() does, so expected and sent times compare field by
// field.
QDateTime at(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
}

} // namespace

using TimesSent = QList<QPair<QDateTime, int>>;
using Samples = QList<QPair<int, QStringList>>; // row, column texts
// addColumn() and QFETCH carry their values as metatypes, so the type must be declared before a
// data function uses it. The alias also hides the commas of the template, which the macro would
// take for separate arguments.
Q_DECLARE_METATYPE(Samples)

class DateTimeTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and again before every data row. A failed
    // check here keeps that function from running, so no test works on a controller that did not
    // start.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_app.start(m_dir.path()));
    }

    // ---- Status-bar clock text and time stamp.
    void statusBarTexts_data()
    {
        // Each row below must stream its values in the order and with the exact types of these
        // columns.
        QTest::addColumn<int>("hourMode");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("stamp");
        // The stamp pads only the hour and minute: month 3 and day 7 stay one digit, while 9:05
        // becomes 09:05.
        QTest::newRow("24h 9:05") << 0 << at(2019, 3, 7, 9, 5) << "09:05"
                                  << "2019:3:7:09:05";
        QTest::newRow("24h 0:00") << 0 << at(2019, 3, 7, 0, 0) << "00:00"
                                  << "2019:3:7:00:00";
        // 2037 is the last year that gives a text; statusBarTextsEmpty() shows that 2038 gives
        // none.
        QTest::newRow("24h 23:59") << 0 << at(2037, 12, 31, 23, 59) << "23:59"
                                   << "2037:12:31:23:59";
        // In 12-hour mode hour 0 is shown as 12, not as 00.
        QTest::newRow("12h 0:07") << 1 << at(2019, 1, 1, 0, 7) << "12:07"
                                  << "2019:1:1:12:07";
        QTest::newRow("12h 9:07") << 1 << at(2019, 1, 1, 9, 7) << "09:07"
                                  << "2019:1:1:09:07";
        QTest::newRow("12h 12:07") << 1 << at(2019, 1, 1, 12, 7) << "12:07"
                                   << "2019:1:1:12:07";
        // 13 - 12 = 1, padded to 01. The texts carry no AM/PM mark, so 9:07 and 21:07 read the
        // same.
        QTest::newRow("12h 13:07") << 1 << at(2019, 1, 1, 13, 7) << "01:07"
                                   << "2019:1:1:01:07";
        QTest::newRow("12h 21:07") << 1 << at(2019, 1, 1, 21, 7) << "09:07"
                                   << "2019:1:1:09:07";
        QTest::newRow("12h 22:05") << 1 << at(2019, 1, 1, 22, 5) << "10:05"
                                   << "2019:1:1:10:05";
        QTest::newRow("12h 23:59") << 1 << at(2020, 12, 31, 23, 59) << "11:59"
                                   << "2020:12:31:11:59";
        // 12-hour text belongs to mode 1 alone here; mode 2 leaves hour 13 as it is.
        QTest::newRow("hour mode 2 is 24h") << 2 << at(2019, 1, 1, 13, 7) << "13:07"
                                            << "2019:1:1:13:07";
    }

    void statusBarTexts()
    {
        QFETCH(int, hourMode);
        QFETCH(QDateTime, time);
        QFETCH(QString, clock);
        QFETCH(QString, stamp);
        // Both texts are computed from the hour mode and the page fields, so these are set before
        // either text is read.
        m_app.ctrl()->setHourMode(hourMode);
        setClockPage(time);
        QCOMPARE(m_app.ctrl()->homestatebartimechangeset(), clock);
        QCOMPARE(m_app.ctrl()->highTimeChange(), stamp);
    }

    void statusBarTextsEmpty_data()
    {
        // Plain ints instead of a QDateTime, because a QDateTime cannot hold hour -1 next to a
        // valid date.
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("hour");
        QTest::newRow("year 2038") << 2038 << 10;
        QTest::newRow("year 9999") << 9999 << 10;
        QTest::newRow("hour -1") << 2020 << -1;
    }

    void statusBarTextsEmpty()
    {
        QFETCH(int, year);
        QFETCH(int, hour);
        // The range check has to hold in both hour modes. The other page fields keep the values
        // they had, as only year and hour decide here.
        for (int mode : {0, 1}) {
            m_app.ctrl()->setHourMode(mode);
            m_app.ctrl()->setProperty("iYear", year);
            m_app.ctrl()->setProperty("iHour", hour);
            // QString() also compares equal to a text that is empty but not null.
            QCOMPARE(m_app.ctrl()->homestatebartimechangeset(), QString());
            QCOMPARE(m_app.ctrl()->highTimeChange(), QString());
        }
    }

    // ---- Navigation time: digits, +8 hours and the day roll-over.
    void navigationTime_data()
    {
        QTest::addColumn<QByteArray>("record");
        // Year, month, day, hour, minute, second and a validity number. In these rows the last one
        // is 1 - status: status 0 gives 1, status 1 gives 0 and status 3 gives -2.
        QTest::addColumn<QVariantList>("reported");
        QTest::addColumn<bool>("clockSet");

        // 16:30 + 8 hours is 24:30, so the hour becomes 0 and the day moves on; 31 December
        // carries into month and year. The two-digit year 19 is read as 2019.
        QTest::newRow("new year") << gpsRecord("163000", "311219", 0) << ints({2020, 1, 1, 0, 30, 0, 1})
                                  << true;
        // 15:30 + 8 hours is 23:30, still below 24, so the date stays.
        QTest::newRow("same day") << gpsRecord("153000", "311219", 0) << ints({2019, 12, 31, 23, 30, 0, 1})
                                  << true;
        // 16 + 8 is exactly 24, the smallest hour that rolls over. 2024 is a leap year, so the
        // next day is the 29th.
        QTest::newRow("28 Feb of a leap year")
            << gpsRecord("160000", "280224", 0) << ints({2024, 2, 29, 0, 0, 0, 1}) << true;
        QTest::newRow("28 Feb of a common year")
            << gpsRecord("160000", "280223", 0) << ints({2023, 3, 1, 0, 0, 0, 1}) << true;
        QTest::newRow("29 Feb") << gpsRecord("160000", "290224", 0) << ints({2024, 3, 1, 0, 0, 0, 1}) << true;
        QTest::newRow("30 April, no change")
            << gpsRecord("120000", "300419", 0) << ints({2019, 4, 30, 20, 0, 0, 1}) << true;
        QTest::newRow("30 April rolls")
            << gpsRecord("170000", "300419", 0) << ints({2019, 5, 1, 1, 0, 0, 1}) << true;
        // 23 + 8 = 31, and 31 - 24 = 7. Minutes and seconds pass through unchanged.
        QTest::newRow("31 July rolls")
            << gpsRecord("235959", "310721", 0) << ints({2021, 8, 1, 7, 59, 59, 1}) << true;
        QTest::newRow("15 Jan rolls")
            << gpsRecord("200000", "150121", 0) << ints({2021, 1, 16, 4, 0, 0, 1}) << true;
        // The hour still wraps, 20 + 8 = 28 to 4, but with no month length to go by the day stays
        // 15.
        QTest::newRow("month 13: date unchanged")
            << gpsRecord("200000", "151321", 0) << ints({2021, 13, 15, 4, 0, 0, 1}) << true;
        // Dates that do not exist: past the month's end goes to the 1st of the
        // next month, except in February, where a day after the 29th counts on.
        QTest::newRow("31 April rolls to 1 May")
            << gpsRecord("170000", "310419", 0) << ints({2019, 5, 1, 1, 0, 0, 1}) << true;
        QTest::newRow("day 45 rolls to 1 Feb")
            << gpsRecord("170000", "450121", 0) << ints({2021, 2, 1, 1, 0, 0, 1}) << true;
        QTest::newRow("29 Feb of a common year rolls")
            << gpsRecord("170000", "290223", 0) << ints({2023, 3, 1, 1, 0, 0, 1}) << true;
        // The 30th is past even the leap-year limit of 29, so it becomes 31 rather than 1 March.
        QTest::newRow("30 Feb counts on")
            << gpsRecord("170000", "300224", 0) << ints({2024, 2, 31, 1, 0, 0, 1}) << true;
        QTest::newRow("day 0 counts on")
            << gpsRecord("170000", "000121", 0) << ints({2021, 1, 1, 1, 0, 0, 1}) << true;
        QTest::newRow("month 0: date unchanged")
            << gpsRecord("170000", "310021", 0) << ints({2021, 0, 31, 1, 0, 0, 1}) << true;
        // Each character is judged alone: "1a" gives 10, ":b" gives 0 and "30" stays 30, so the
        // hour is 10 + 8 = 18. In the date "3x" gives 30 and "?9" gives 9, hence 2009.
        QTest::newRow("non-digits count as 0")
            << gpsRecord("1a:b30", "3x12?9", 0) << ints({2009, 12, 30, 18, 0, 30, 1}) << true;
        QTest::newRow("invalid status 1")
            << gpsRecord("163000", "311219", 1) << ints({2020, 1, 1, 0, 30, 0, 0}) << false;
        // The shifted time, 10 + 8 = 18, is still reported with an invalid status; only the clock
        // is left alone.
        QTest::newRow("invalid status 3")
            << gpsRecord("100000", "010120", 3) << ints({2020, 1, 1, 18, 0, 0, -2}) << false;
    }

    // Requests the time, injects one record and follows it both ways: to the signal for QML and to
    // the service call that sets the clock. A record with status 0 does both, any other status
    // here only the first.
    void navigationTime()
    {
        QFETCH(QByteArray, record);
        QFETCH(QVariantList, reported);
        QFETCH(bool, clockSet);
        QSignalSpy gps(m_app.ctrl(), SIGNAL(gpsTimeDateChanged(int, int, int, int, int, int, int)));
        // The request raises the flag to 1. Without it the check for 0 after a valid record would
        // not prove that the record cleared it.
        m_app.lib()->reqGetTimeFromNAVI(1);
        m_app.inject(APP_COMM_EVT_NAVI_TIME, {record});
        // The count is checked first because takeFirst() must not be called on an empty list.
        QCOMPARE(gps.count(), 1);
        QCOMPARE(argsAsInts(gps.takeFirst()), reported);
        const QList<QVariantList> sent = callsOf(m_app.commonCalls(), "app_common_set_time");
        if (clockSet) {
            QCOMPARE(sent.size(), 1);
            const hmi_set_time_t t = timeOf(sent.first().value(0));
            // The sent record has no validity number, so the 1 of a valid report is added to
            // compare all fields at once.
            QCOMPARE(ints({t.year, t.month, t.day, t.hour, t.minute, t.second, 1}), reported);
            // Navigation time goes out with source flag 0, while clusterTime() expects 1.
            QCOMPARE(sent.first().value(1).toInt(), 0);
            QCOMPARE(m_app.lib()->gpsTimeFlag(), 0);
        } else {
            QCOMPARE(sent.size(), 0);
            // After an invalid record the request stays open: the flag keeps its 1.
            QCOMPARE(m_app.lib()->gpsTimeFlag(), 1);
        }
    }

    void navigationTimeNullRecord()
    {
        // Errors logged before the event are counted here and skipped by mid(), so only new ones
        // are compared.
        const int before = m_app.log().errors().size();
        QSignalSpy gps(m_app.ctrl(), SIGNAL(gpsTimeDateChanged(int, int, int, int, int, int, int)));
        // An invalid QVariant stands for an event that comes without a record.
        m_app.inject(APP_COMM_EVT_NAVI_TIME, {QVariant()});
        QCOMPARE(gps.count(), 0);
        QCOMPARE(m_app.log().errors().mid(before),
                 QStringList{"CSettingLib::notifyAppCommonNAVITimeCallBack(), gps_time = 0"});
    }

    // ---- Time zone shift of the clock page.
    void timeZoneShift_data()
    {
        QTest::addColumn<QDateTime>("page");
        // Old zone hour and minute, then new zone hour and minute. The page time moves by new
        // minus old.
        QTest::addColumn<QVariantList>("zones");
        QTest::addColumn<QDateTime>("sent");
        // 9 - 8 is one hour forward: 23:20 becomes 0:20, which takes day, month and year with it.
        QTest::newRow("forward into the new year")
            << at(2021, 12, 31, 23, 20) << ints({8, 0, 9, 0}) << at(2022, 1, 1, 0, 20);
        QTest::newRow("back into the day before")
            << at(2021, 1, 15, 0, 20) << ints({8, 0, 7, 0}) << at(2021, 1, 14, 23, 20);
        // 10:30 + 30 minutes is 10:60, so the minutes return to 0 and the hour goes up to 11.
        QTest::newRow("half an hour carries")
            << at(2021, 6, 1, 10, 30) << ints({0, 0, 0, 30}) << at(2021, 6, 1, 11, 0);
        // 0 - 30 minutes: 10:10 has too few minutes, so one hour is borrowed and 9:40 remains.
        QTest::newRow("minutes borrow")
            << at(2021, 6, 1, 10, 10) << ints({0, 30, 0, 0}) << at(2021, 6, 1, 9, 40);
        // Stepping back over 1 March has to find the length of February: the 29th in 2024, the
        // 28th in the next row for 2023.
        QTest::newRow("back into 29 Feb")
            << at(2024, 3, 1, 0, 10) << ints({1, 0, 0, 0}) << at(2024, 2, 29, 23, 10);
        QTest::newRow("back into 28 Feb")
            << at(2023, 3, 1, 0, 10) << ints({1, 0, 0, 0}) << at(2023, 2, 28, 23, 10);
        QTest::newRow("back into 30 April")
            << at(2021, 5, 1, 0, 10) << ints({1, 0, 0, 0}) << at(2021, 4, 30, 23, 10);
        QTest::newRow("back into 31 March")
            << at(2021, 4, 1, 0, 10) << ints({1, 0, 0, 0}) << at(2021, 3, 31, 23, 10);
        QTest::newRow("back into 31 December")
            << at(2021, 1, 1, 0, 10) << ints({1, 0, 0, 0}) << at(2020, 12, 31, 23, 10);
        QTest::newRow("forward from 28 Feb of a leap year")
            << at(2024, 2, 28, 23, 0) << ints({0, 0, 1, 0}) << at(2024, 2, 29, 0, 0);
        QTest::newRow("forward from 29 Feb")
            << at(2024, 2, 29, 23, 0) << ints({0, 0, 1, 0}) << at(2024, 3, 1, 0, 0);
        QTest::newRow("forward from 28 Feb")
            << at(2023, 2, 28, 23, 0) << ints({0, 0, 1, 0}) << at(2023, 3, 1, 0, 0);
        QTest::newRow("forward from 30 June")
            << at(2021, 6, 30, 23, 0) << ints({0, 0, 1, 0}) << at(2021, 7, 1, 0, 0);
        // May has 31 days, so unlike 30 June in the row above, the 30th is not the end of the
        // month.
        QTest::newRow("forward from 30 May stays in May")
            << at(2021, 5, 30, 23, 0) << ints({0, 0, 1, 0}) << at(2021, 5, 31, 0, 0);
        // Two carries in a row: 23:45 + 30 minutes is 24:15, then the day passes the end of
        // August.
        QTest::newRow("minutes carry into the next day")
            << at(2021, 8, 31, 23, 45) << ints({0, 0, 0, 30}) << at(2021, 9, 1, 0, 15);
    }

    void timeZoneShift()
    {
        QFETCH(QDateTime, page);
        QFETCH(QVariantList, zones);
        QFETCH(QDateTime, sent);
        setClockPage(page);
        // Setting the page produces signals of its own; they are dropped here so that the checks
        // below see only what setTimeZoneMin() does.
        m_app.drain();
        m_app.ctrl()->setTimeZoneMin(zones[0].toInt(), zones[1].toInt(), zones[2].toInt(), zones[3].toInt());
        QCOMPARE(timesSent(m_app.commonCalls()), (TimesSent{qMakePair(sent, 0)}));
        // The page takes the new time of day silently and keeps its date.
        QCOMPARE(m_app.signalNames(), QStringList{});
        QCOMPARE(m_app.ctrl()->getCurrentHour(), sent.time().hour());
        QCOMPARE(m_app.ctrl()->getCurrentMinute(), sent.time().minute());
        // Compared with the page, not with the sent time: in the first row the clock gets 1
        // January 2022 while the page still says 31 December 2021, now at hour 0.
        QCOMPARE(m_app.ctrl()->getCurrentDay(), page.date().day());
        QCOMPARE(m_app.ctrl()->getCurrentMonth(), page.date().month());
        QCOMPARE(m_app.ctrl()->getCurrentYear(), page.date().year());
    }

    // Offsets of any size: whole days move the date, every int is taken
    // without overflow, and a time that would not be a valid date is not sent.
    void timeZoneShiftFolds_data()
    {
        // Ints again, since rows such as hour 100 or 31 April do not fit in a QDateTime.
        QTest::addColumn<QVariantList>("page"); // year, month, day, hour, minute
        QTest::addColumn<QVariantList>("zones");
        QTest::addColumn<QDateTime>("sent"); // invalid: nothing sent
        const int min = std::numeric_limits<int>::min();
        const int max = std::numeric_limits<int>::max();
        // -12 - 14 = -26 hours, more than one day: from 1 June 0:00 back to 30 May 22:00.
        QTest::newRow("plus 14 to minus 12")
            << ints({2021, 6, 1, 0, 0}) << ints({14, 0, -12, 0}) << at(2021, 5, 30, 22, 0);
        QTest::newRow("300 minutes") << ints({2021, 6, 1, 0, 0}) << ints({0, 0, 0, 300})
                                     << at(2021, 6, 1, 5, 0);
        // 168 hours are 7 days, which cross a month and a year end in one step.
        QTest::newRow("a week into the new year")
            << ints({2021, 12, 30, 12, 0}) << ints({0, 0, 168, 0}) << at(2022, 1, 6, 12, 0);
        // 525600 minutes are 365 days. 29 February 2024 lies before the target date, so the result
        // is the same day one year earlier.
        QTest::newRow("a year of minutes back")
            << ints({2025, 3, 1, 10, 0}) << ints({0, 525600, 0, 0}) << at(2024, 3, 1, 10, 0);
        // 527040 minutes are 366 days, the full length of 2024.
        QTest::newRow("a leap year of minutes forward")
            << ints({2024, 1, 1, 10, 0}) << ints({0, 0, 0, 527040}) << at(2025, 1, 1, 10, 0);
        // Either zone turned into minutes is far beyond a 32-bit int, yet their difference is zero
        // and the time must come out unchanged.
        QTest::newRow("equal extreme zones")
            << ints({2021, 6, 1, 10, 30}) << ints({min, max, min, max}) << at(2021, 6, 1, 10, 30);
        // The excess hours fold into days even with no zone change: 100 hours are 4 days and 4
        // hours, from 30 June to 4 July 4:00.
        QTest::newRow("page hour out of range")
            << ints({2021, 6, 30, 100, 0}) << ints({0, 0, 0, 0}) << at(2021, 7, 4, 4, 0);
        // About 245,000 years back, so there is no date to send.
        QTest::newRow("int min hours") << ints({2021, 6, 1, 10, 0}) << ints({0, 0, min, 0}) << QDateTime();
        // The difference is 4294967295 hours, which does not even fit in an int.
        QTest::newRow("int max hours") << ints({2021, 6, 1, 10, 0}) << ints({min, 0, max, 0}) << QDateTime();
        // About 8,166 years back in minutes, which ends before year 1.
        QTest::newRow("int extremes in minutes")
            << ints({2021, 6, 1, 10, 0}) << ints({0, max, 0, min}) << QDateTime();
        // The shift is a harmless hour, but 31 April gives no date to start from.
        QTest::newRow("page date invalid") << ints({2021, 4, 31, 10, 0}) << ints({0, 0, 1, 0}) << QDateTime();
    }

    void timeZoneShiftFolds()
    {
        QFETCH(QVariantList, page);
        QFETCH(QVariantList, zones);
        QFETCH(QDateTime, sent);
        // Same order as the numbers in the page column, as the loop pairs them by index.
        const char* const fields[] = {"iYear", "iMonth", "iDay", "iHour", "iMinute"};
        for (int i = 0; i < 5; ++i) {
            m_app.ctrl()->setProperty(fields[i], page[i].toInt());
        }
        m_app.drain();
        // Only messages of setTimeZoneMin() are counted, so an error from another source cannot
        // upset the result.
        const int errorsBefore = m_app.log().errors().filter("setTimeZoneMin(), ").size();
        m_app.ctrl()->setTimeZoneMin(zones[0].toInt(), zones[1].toInt(), zones[2].toInt(), zones[3].toInt());
        const TimesSent times = timesSent(m_app.commonCalls());
        const int errors = m_app.log().errors().filter("setTimeZoneMin(), ").size() - errorsBefore;
        // A refusal must be logged exactly once, and an accepted shift not at all.
        QCOMPARE(errors, sent.isValid() ? 0 : 1);
        if (sent.isValid()) {
            QCOMPARE(times, (TimesSent{qMakePair(sent, 0)}));
            QCOMPARE(m_app.ctrl()->getCurrentHour(), sent.time().hour());
            QCOMPARE(m_app.ctrl()->getCurrentMinute(), sent.time().minute());
        } else {
            QCOMPARE(times, TimesSent{});
            // A refused shift leaves the time of day alone too, even a value such as hour 100
            // would stay as set.
            QCOMPARE(m_app.ctrl()->getCurrentHour(), page[3].toInt());
            QCOMPARE(m_app.ctrl()->getCurrentMinute(), page[4].toInt());
        }
        // The page keeps its date.
        QCOMPARE(m_app.ctrl()->getCurrentDay(), page[2].toInt());
        QCOMPARE(m_app.ctrl()->getCurrentMonth(), page[1].toInt());
        QCOMPARE(m_app.ctrl()->getCurrentYear(), page[0].toInt());
        QCOMPARE(m_app.signalNames(), QStringList{});
    }

    // Flags that invert what QML gives take every int.
    void invertedFlagsTakeEveryInt_data()
    {
        // The inverted value is 1 - value, held at the largest int where the true result would not
        // fit.
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("inverted");
        QTest::newRow("on") << 1 << 0;
        QTest::newRow("off") << 0 << 1;
        // 1 - int min is two above the largest int, so the result stops at that limit.
        QTest::newRow("int min") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
        // 1 - (int min + 1) is 2147483648, just one too many, so this row marks the edge of the
        // limit.
        QTest::newRow("int min + 1") << std::numeric_limits<int>::min() + 1
                                     << std::numeric_limits<int>::max();
        // 1 - 2147483647 = -2147483646 still fits, so nothing is cut at this end.
        QTest::newRow("int max") << std::numeric_limits<int>::max() << 1 - std::numeric_limits<int>::max();
    }
    void invertedFlagsTakeEveryInt()
    {
        QFETCH(int, value);
        QFETCH(int, inverted);
        m_app.ctrl()->setGpsCalibration(value);
        QCOMPARE(m_app.lib()->gpsTimeFlag(), inverted);
        m_app.ctrl()->setNaviAppReady(value);
        testhost::settle();
        QList<QVariantList> sent;
        // The navigation start goes to the Net service, so its calls are taken there instead of
        // through commonCalls(). Other Net calls are passed over.
        for (const simsvc::Call& c : simsvc::takeCalls(simsvc::Service::Net)) {
            if (c.fn == QLatin1String("app_net_navi_start")) {
                sent << c.args;
            }
        }
        // Comparing the whole list also proves that there was exactly one call with one argument.
        QCOMPARE(sent, QList<QVariantList>{QVariantList{inverted}});
    }

    // ---- GPS time pushed by QML.
    void gpsTimeValidation_data()
    {
        QTest::addColumn<QVariantList>("fields");
        // The signal names are compared letter by letter, so they must be spelled as the
        // controller declares them.
        QTest::addColumn<QString>("signal"); // empty: sent
        QTest::newRow("valid") << ints({2020, 2, 28, 23, 59, 59}) << QString();
        QTest::newRow("year 2040") << ints({2040, 1, 1, 0, 0, 0}) << "gpsyeartime";
        // Below 2018 a year is refused here, whereas manualClock() shows a year such as 2014 being
        // raised to 2018.
        QTest::newRow("year 2017") << ints({2017, 1, 1, 0, 0, 0}) << "gpsyeartime";
        // 2008 is the exception: it is replaced by 2037 before the range check can refuse it.
        QTest::newRow("2008 becomes 2037") << ints({2008, 1, 1, 0, 0, 0}) << QString();
        // Month and day are both out of range, but the check stops at the first bad field, so only
        // the month is reported.
        QTest::newRow("month first") << ints({2020, 13, 40, 0, 0, 0}) << "gpsmouthtime";
        QTest::newRow("month 0") << ints({2020, 0, 1, 0, 0, 0}) << "gpsmouthtime";
        QTest::newRow("day 32") << ints({2020, 1, 32, 0, 0, 0}) << "gpsdaytime";
        QTest::newRow("day 0") << ints({2020, 1, 0, 0, 0, 0}) << "gpsdaytime";
        // All three time fields are wrong; the hour is checked first and is the only one reported.
        QTest::newRow("hour 24") << ints({2020, 1, 1, 24, 60, 60}) << "gpsthourime";
        QTest::newRow("minute 60") << ints({2020, 1, 1, 23, 60, 0}) << "gpstminime";
        QTest::newRow("second 60") << ints({2020, 1, 1, 23, 59, 60}) << "gpstsecime";
    }

    void gpsTimeValidation()
    {
        QFETCH(QVariantList, fields);
        QFETCH(QString, signal);
        // With calibration off setCurrentGPSTime() does nothing at all, so it must be on for the
        // rows to mean anything.
        m_app.ctrl()->setGpsCalibration(1);
        m_app.drain();
        m_app.ctrl()->setCurrentGPSTime(fields[0].toInt(), fields[1].toInt(), fields[2].toInt(),
                                        fields[3].toInt(), fields[4].toInt(), fields[5].toInt());
        testhost::settle();
        const TimesSent sent = timesSent(m_app.commonCalls());
        if (signal.isEmpty()) {
            QCOMPARE(m_app.signalNames(), QStringList{});
            QCOMPARE(sent.size(), 1);
            const int year = fields[0].toInt() == 2008 ? 2037 : fields[0].toInt();
            QCOMPARE(sent.first().second, 0);
            QCOMPARE(sent.first().first.date().year(), year);
            QCOMPARE(sent.first().first.time().second(), fields[5].toInt());
        } else {
            // One signal and no more: a bad field ends the check, and the clock is not set.
            QCOMPARE(m_app.signalNames(), QStringList{signal});
            QCOMPARE(sent.size(), 0);
        }
    }

    void gpsTimeOnlyWithCalibration()
    {
        m_app.ctrl()->setGpsCalibration(0);
        m_app.drain();
        m_app.ctrl()->setCurrentGPSTime(2020, 1, 1, 0, 0, 0);
        // This year would raise gpsyeartime with calibration on; with it off even the check is
        // silent.
        m_app.ctrl()->setCurrentGPSTime(2040, 1, 1, 0, 0, 0);
        QCOMPARE(timesSent(m_app.commonCalls()).size(), 0);
        testhost::settle();
        QCOMPARE(m_app.signalNames(), QStringList{});

        // With it, a negative field keeps the current one.
        m_app.ctrl()->setGpsCalibration(1);
        m_app.drain();
        // The fields given as -1 are filled from the running clock, so the call is bracketed by
        // two readings.
        const QDateTime before = QDateTime::currentDateTime();
        m_app.ctrl()->setCurrentGPSTime(2020, -1, 5, -1, 7, -1);
        const QDateTime after = QDateTime::currentDateTime();
        const TimesSent sent = timesSent(m_app.commonCalls());
        QCOMPARE(sent.size(), 1);
        const QDateTime t = sent.first().first;
        QCOMPARE(t.date().year(), 2020);
        // The month may turn between the two readings, so either one is accepted; the hour is
        // handled the same way.
        QVERIFY(t.date().month() == before.date().month() || t.date().month() == after.date().month());
        QCOMPARE(t.date().day(), 5);
        QVERIFY(t.time().hour() == before.time().hour() || t.time().hour() == after.time().hour());
        QCOMPARE(t.time().minute(), 7);
        const int second = t.time().second();
        // A slow call can span several seconds, so a value between the readings counts too. If the
        // minute turned, the second has to match one of the two ends.
        QVERIFY(second == before.time().second() || second == after.time().second() ||
                (second > before.time().second() && second < after.time().second()));
    }

    // ---- Manual clock setting.
    void manualClock()
    {
        // Manual setting works only while calibration is off; the end of this test switches it on
        // and expects nothing to be sent.
        m_app.ctrl()->setGpsCalibration(0);
        m_app.drain();
        // 2008 is sent as 2037, while 2014 in the next call is raised to 2018, the lowest year.
        m_app.ctrl()->setCurrentTime(2008, 5, 6, 7, 8);
        m_app.ctrl()->setCurrentTime(2014, 5, 6, 7, 8);
        // Read before the call, so the date used by the call can only be this one or the next.
        const QDate today = QDate::currentDate();
        m_app.ctrl()->setCurrentTime(-1, -1, -1, 10, 30);
        const TimesSent sent = timesSent(m_app.commonCalls());
        QCOMPARE(sent.size(), 3);
        QCOMPARE(sent[0], qMakePair(at(2037, 5, 6, 7, 8), 0));
        QCOMPARE(sent[1], qMakePair(at(2018, 5, 6, 7, 8), 0));
        // Around midnight the date may have moved on by one day.
        QVERIFY(sent[2].first.date() == today || sent[2].first.date() == today.addDays(1));
        QCOMPARE(sent[2].first.time(), QTime(10, 30));
        // The clock page is left alone.
        QCOMPARE(m_app.ctrl()->getCurrentYear(), 2018);
        QCOMPARE(m_app.signalNames(), QStringList{});

        m_app.ctrl()->setGpsCalibration(1);
        m_app.drain();
        m_app.ctrl()->setCurrentTime(2020, 5, 6, 7, 8);
        QCOMPARE(timesSent(m_app.commonCalls()).size(), 0);
    }

    // ---- Cluster time request.
    void clusterTime_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("accepted");
        // The rejected rows with a record each change one field of this one, so a refusal can be
        // traced to that field.
        QTest::newRow("accepted") << ipcRecord(2020, 3, 15, 10, 20) << true;
        QTest::newRow("year 2018") << ipcRecord(2018, 3, 15, 10, 20) << false;
        QTest::newRow("month 1") << ipcRecord(2020, 1, 15, 10, 20) << false;
        QTest::newRow("day 0") << ipcRecord(2020, 3, 0, 10, 20) << false;
        QTest::newRow("hour 0") << ipcRecord(2020, 3, 15, 0, 20) << false;
        QTest::newRow("minute 0") << ipcRecord(2020, 3, 15, 10, 0) << false;
        QTest::newRow("no answer: zero record") << QByteArray() << false;
    }

    void clusterTime()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, accepted);
        if (record.isEmpty()) {
            // A row with an empty record removes the prepared answer, so the request gets a record
            // of zeros.
            simsvc::clearAnswer(Service::Common, "app_common_get_ipc_time");
        } else {
            // setAnswer() returns an error text; an empty one means the answer was taken.
            QCOMPARE(simsvc::setAnswer(Service::Common, "app_common_get_ipc_time", record), QString());
        }
        // Year, month, day, hour and minute all differ from the accepted record, so the checks
        // below cannot pass on old values.
        setClockPage(at(2018, 1, 1, 0, 0));
        m_app.drain();
        // diagIpcTimeChanged is not among the names that signalNames() lists below, so it needs a
        // spy of its own.
        QSignalSpy diag(m_app.ctrl(), SIGNAL(diagIpcTimeChanged(int, int, int, int, int, int)));
        QMetaObject::invokeMethod(m_app.ctrl(), "requestIPCDateTime");
        testhost::settle();
        const TimesSent sent = timesSent(m_app.commonCalls());
        if (accepted) {
            // Source flag 1 marks cluster time; the other setters in these tests send 0.
            QCOMPARE(sent, (TimesSent{qMakePair(at(2020, 3, 15, 10, 20), 1)}));
            // The order is part of the check: all fields are announced before ipcTimeChanged.
            // secondChanged comes although the second was 0 and stays 0.
            QCOMPARE(m_app.signalNames(),
                     (QStringList{"yearChanged", "monthChanged", "dayChanged", "hourChanged", "minuteChanged",
                                  "secondChanged", "ipcTimeChanged"}));
            QCOMPARE(diag.count(), 1);
            QCOMPARE(argsAsInts(diag.takeFirst()), ints({2020, 3, 15, 10, 20, 0}));
            QCOMPARE(m_app.ctrl()->property("iYear").toInt(), 2020);
            QCOMPARE(m_app.ctrl()->property("iMonth").toInt(), 3);
            QCOMPARE(m_app.ctrl()->property("iDay").toInt(), 15);
            QCOMPARE(m_app.ctrl()->property("iHour").toInt(), 10);
            QCOMPARE(m_app.ctrl()->property("iMinute").toInt(), 20);
            QCOMPARE(m_app.ctrl()->property("iSecond").toInt(), 0);
            QCOMPARE(m_app.ctrl()->property("iIpcTimeState").toInt(), 0);
        } else {
            QCOMPARE(sent.size(), 0);
            // A refusal sets the state to 1 and then reports the error, so a handler of
            // ipcDateTimeError already reads the new state.
            QCOMPARE(m_app.signalNames(), (QStringList{"ipcTimeStateChanged", "ipcDateTimeError"}));
            QCOMPARE(m_app.ctrl()->property("iIpcTimeState").toInt(), 1);
            QCOMPARE(m_app.ctrl()->getCurrentYear(), 2018);
        }
    }

    // ---- Formats, GPS switch, calendar values and zones are written through.
    void hourModeAndAmPmInBothFiles()
    {
        m_app.ctrl()->setProperty("iHourMode", 0);
        m_app.ctrl()->setProperty("iAM_PM", 1);
        QCOMPARE(storedSetupInt("m_hourMode"), 0);
        QCOMPARE(storedSetupInt("m_hourMode", "hmi_mini_get_data.conf", "hmi_mini_get_data.conf"), 0);
        QCOMPARE(storedSetupInt("m_ampm"), 1);
        QCOMPARE(storedSetupInt("m_ampm", "hmi_mini_get_data.conf", "hmi_mini_get_data.conf"), 1);
        // value(0) gives an empty list if no call was made, so the comparison fails cleanly
        // instead of asserting.
        QCOMPARE(argsAsInts(callsOf(m_app.commonCalls(), "app_common_set_time_form").value(0)), ints({0}));

        // The same hour mode is written and sent again; the same AM/PM writes
        // no file and notifies.
        m_app.clearSignals();
        m_app.ctrl()->setHourMode(0);
        const QString path = m_dir.filePath("hmi_setting.conf");
        const QDateTime before = QFileInfo(path).lastModified();
        // Replacing a file by renaming a new one over it changes the inode even when both writes
        // fall within one time-stamp step, so this finds a rewrite that the modification time
        // could miss. It gives 0 if the file cannot be read.
        const auto inodeOf = [](const QString& file) {
            // The word struct is required: the function stat() hides the type of the same name.
            struct stat st
            {
            };
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
        };
        // Taken after the repeated setHourMode(0), because that call does write the file.
        const quint64 inode = inodeOf(path);
        m_app.ctrl()->setAMPM(1);
        QCOMPARE(inodeOf(path), inode);
        QCOMPARE(QFileInfo(path).lastModified(), before);
        // The earlier check already took the first call, so the one left is from the repeated hour
        // mode. setAMPM() sends none.
        QCOMPARE(callsOf(m_app.commonCalls(), "app_common_set_time_form").size(), 1);
        QCOMPARE(m_app.signalNames(), (QStringList{"hourModeChanged", "ampmChanged"}));

        // Only a value other than the one in memory is written: files left
        // apart (a power cut between the two writes) stay apart on a set of
        // the same value, which is harmless because the clock file wins at
        // start-up; the other value goes to both.
        writeSetupInt("m_ampm", 0);
        m_app.clearSignals();
        m_app.ctrl()->setAMPM(1);
        QCOMPARE(storedSetupInt("m_ampm"), 0);
        QCOMPARE(storedSetupInt("m_ampm", "hmi_mini_get_data.conf", "hmi_mini_get_data.conf"), 1);
        QCOMPARE(m_app.signalNames(), QStringList{"ampmChanged"});
        // Memory holds 1, so 0 counts as a change and is written to both files, which agree again
        // afterwards.
        m_app.ctrl()->setAMPM(0);
        QCOMPARE(storedSetupInt("m_ampm"), 0);
        QCOMPARE(storedSetupInt("m_ampm", "hmi_mini_get_data.conf", "hmi_mini_get_data.conf"), 0);
        QCOMPARE(m_app.ctrl()->getAMPM(), 0);
    }

    void gpsCalibrationSignals()
    {
        m_app.ctrl()->setProperty("iGpsCaliration", 0);
        // Switching off ends the GPS timer, switching on asks for a GPS time; in both cases the
        // change itself is announced first.
        QCOMPARE(m_app.signalNames(), (QStringList{"gpsCalibrationChanged", "stopGPSTimer"}));
        QCOMPARE(storedSetupInt("m_gpsCalibration"), 0);
        // The library flag is the inverse of the setting: 0 gives 1, and 1 gives 0.
        QCOMPARE(m_app.lib()->gpsTimeFlag(), 1);
        m_app.clearSignals();
        m_app.ctrl()->setProperty("iGpsCaliration", 1);
        QCOMPARE(m_app.signalNames(), (QStringList{"gpsCalibrationChanged", "reqGetGPSTime"}));
        QCOMPARE(storedSetupInt("m_gpsCalibration"), 1);
        QCOMPARE(m_app.lib()->gpsTimeFlag(), 0);

        // The request flag is set once by a navigation-time request.
        QMetaObject::invokeMethod(m_app.ctrl(), "reqGetTimeFromNAVI", Q_ARG(int, 1));
        // The flag is now 1 although calibration is still on; navigationTime() shows that a valid
        // record sets it back to 0.
        QCOMPARE(m_app.lib()->gpsTimeFlag(), 1);
    }

    void calendarValuesAndBackFlags()
    {
        m_app.ctrl()->setProperty("iMon", 6);
        m_app.ctrl()->setProperty("nAlertofDefaultTime", 15);
        m_app.ctrl()->setProperty("bTimeBackVisible", true);
        m_app.ctrl()->setProperty("bCalendarBackVisible", true);
        m_app.ctrl()->setProperty("iHourModeFlag", 0);
        // The key in the file does not follow the property name: iMon is stored as m_month and
        // nAlertofDefaultTime as m_minute.
        QCOMPARE(storedSetupInt("m_month"), 6);
        QCOMPARE(storedSetupInt("m_minute"), 15);
        QCOMPARE(storedSetupInt("m_hourModeFlag"), 0); // the default content: not written
        QCOMPARE(m_app.ctrl()->property("iHourModeFlag").toInt(), 0);
        QCOMPARE(m_app.signalNames(),
                 (QStringList{"monChanged", "alertofDefaultTimeChanged", "timeBackChanged",
                              "calendarBackChanged", "hourModeFlagChanged"}));
    }

    void zoneIndexesFromTheFile()
    {
        // Nothing has been set yet, so 90 is the starting value of both indexes.
        QCOMPARE(m_app.ctrl()->getZoneIndex(), 90);
        QCOMPARE(m_app.ctrl()->getZonegoalIndex(), 90);
        m_app.ctrl()->setZoneIndex(12);
        m_app.ctrl()->setZonegoalIndex(34);
        // Two different numbers, so a mix-up of the two keys would show.
        QCOMPARE(storedSetupInt("m_currentZone"), 12);
        QCOMPARE(storedSetupInt("m_currentgoalZone"), 34);
        writeSetupInt("m_currentZone", 56); // the file wins at every read
        QCOMPARE(m_app.ctrl()->getZoneIndex(), 56);
        QCOMPARE(m_app.ctrl()->getZonegoalIndex(), 34);
    }

    // ---- Picker models.
    void pickerRows_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<Samples>("samples");
        // Only 20 of the 30 rows hold a year: row 19 is 2018 + 19 = 2037, and from row 20 on the
        // text is empty.
        QTest::newRow("year") << "yearListModel" << 30 << 1
                              << Samples{{0, {"2018"}}, {19, {"2037"}}, {20, {""}}, {29, {""}}};
        QTest::newRow("month") << "monthListModel" << 12 << 1
                               << Samples{{0, {"1"}}, {8, {"9"}}, {11, {"12"}}};
        QTest::newRow("day") << "dayListModel" << 31 << 1 << Samples{{0, {"1"}}, {30, {"31"}}};
        // The list has a row for each of the 24 hours, so every text occurs twice: rows 0 and 12
        // are both 12, and row 23 is 23 - 12 = 11.
        QTest::newRow("hour12") << "hour12ListModel" << 24 << 1
                                << Samples{
                                       {0, {"12"}}, {1, {"01"}}, {11, {"11"}}, {12, {"12"}}, {23, {"11"}}};
        // Column 0 is the 24-hour text and column 1 the 12-hour text of the same hour, so row 13
        // reads 13 and 01.
        QTest::newRow("hour24") << "hour24ListModel" << 24 << 2
                                << Samples{{0, {"00", "12"}},
                                           {9, {"09", "09"}},
                                           {12, {"12", "12"}},
                                           {13, {"13", "01"}},
                                           {23, {"23", "11"}}};
        QTest::newRow("minute") << "minuteListModel" << 60 << 1
                                << Samples{{0, {"00"}}, {5, {"05"}}, {59, {"59"}}};
    }

    void pickerRows()
    {
        QFETCH(QString, model);
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(Samples, samples);
        // An unknown property name or an object of another class gives null here, which the next
        // check catches before the list is used.
        auto* list =
            qobject_cast<CListModel*>(m_app.ctrl()->property(model.toLatin1().constData()).value<QObject*>());
        QVERIFY(list);
        QCOMPARE(list->rowCount(), rows);
        QCOMPARE(list->columnCount(), columns);
        for (const auto& sample : samples) {
            // The texts of a sample belong to the columns from 0 upwards, so a sample for hour24
            // checks both.
            for (int c = 0; c < sample.second.size(); ++c) {
                QCOMPARE(list->text(sample.first, c), sample.second.at(c));
            }
        }
        // Every text is a whole, terminated text: nothing trails the digits.
        for (int r = 0; r < rows; ++r) {
            // Four characters is the length of a year, the longest text in these lists.
            QVERIFY(list->text(r, 0).size() <= 4);
        }
    }

    // ---- Service clock events.
    void systemClockEvents()
    {
        m_app.inject(APP_COMM_EVT_SYSTIME, {});
        QCOMPARE(m_app.signalNames(), QStringList{"timeChanged"});

        // The automatic service moves its clock and says so.
        m_app.clearSignals();
        simsvc::setAutoMode(Service::Common, true);
        // Calibration has to be off or setCurrentTime() would send nothing and no event would
        // follow. The signals of this switch are cleared next.
        m_app.ctrl()->setGpsCalibration(0);
        m_app.clearSignals();
        QSignalSpy time(m_app.ctrl(), SIGNAL(timeChanged()));
        m_app.ctrl()->setCurrentTime(2021, 4, 5, 6, 7);
        // The event arrives some time after the call returns, so this runs the event loop until
        // the count fits or the time limit ends.
        QTRY_COMPARE(time.count(), 1);
    }

    // The vehicle time record is copied under its lock while the service side
    // keeps refilling it: the slot never sees a torn record.
    void vehicleTimeRecordIsCopiedWhole()
    {
        // Stored before the thread starts, so the first read already finds one of the two patterns
        // and not the starting content.
        m_app.lib()->storeCurrTime(hmi_set_time_t{0x1111, 0x11, 0x11, 0x11, 0x11, 0x11, 0});
        std::atomic<bool> stop{false};
        std::thread writer([this, &stop] {
            int i = 0;
            while (!stop.load()) {
                // The two records alternate between 0x11 and 0x22 in every clock field. The year
                // is v * 0x101, 0x1111 or 0x2222, so even its two bytes match the rest, and a mix
                // of two records shows as unequal fields.
                const int v = (i++ % 2) ? 0x11 : 0x22;
                hmi_set_time_t t{uint16_t(v * 0x101), uint8_t(v), uint8_t(v), uint8_t(v),
                                 uint8_t(v),          uint8_t(v), 0};
                m_app.lib()->storeCurrTime(t);
            }
        });
        // Points to the record the writer keeps changing, so the slot has to make its copy while
        // the writer is kept out.
        auto* record = m_app.lib()->currTimeRecord();
        for (int i = 0; i < 2000; ++i) {
            m_app.ctrl()->currentTimeEvent(record);
            // The day tells which of the two records was copied; the month, second and year must
            // then belong to the same one.
            const int day = m_app.ctrl()->getCurrentDay();
            QVERIFY(day == 0x11 || day == 0x22);
            QCOMPARE(m_app.ctrl()->getCurrentMonth(), day);
            QCOMPARE(m_app.ctrl()->getCurrentSecond(), day);
            QCOMPARE(m_app.ctrl()->getCurrentYear(), day * 0x101);
        }
        // The thread uses the flag by reference, so it must be stopped and joined before the flag
        // goes out of scope.
        stop.store(true);
        writer.join();
    }

private:
    // Fills the clock page through its properties, one field at a time. Tests that compare signals
    // or service calls afterwards drain them first.
    void setClockPage(const QDateTime& t)
    {
        m_app.ctrl()->setProperty("iYear", t.date().year());
        m_app.ctrl()->setProperty("iMonth", t.date().month());
        m_app.ctrl()->setProperty("iDay", t.date().day());
        m_app.ctrl()->setProperty("iHour", t.time().hour());
        m_app.ctrl()->setProperty("iMinute", t.time().minute());
        m_app.ctrl()->setProperty("iSecond", t.time().second());
    }

    // Declared before m_app and so destroyed after it: the directory outlives the application that
    // works in it.
    QTemporaryDir m_dir;
    Started m_app;
};

// Supplies main() for the test program. The moc file is included after it because a class with
// Q_OBJECT in a .cpp file has its generated code compiled in the same unit.
QTEST_MAIN(DateTimeTest)
#include "tst_datetime.moc"
