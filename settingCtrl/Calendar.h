// Calendar facts for the date fields that services and screens hand in.
#pragma once

#include <QDate>
#include <QTime>

namespace calendar {

// The days of a month, 0 for a month outside 1..12. Years before 1, which
// QDate does not have, follow the same 400-year Gregorian cycle (year 0 is a
// leap year, as 400 is).
inline int daysInMonth(int year, int month)
{
    if (year < 1) {
        year = year % 400 + 400;
    }
    return QDate(year, month, 1).daysInMonth();
}

// A calendar date and clock time that exists (any year).
inline bool isValidDateTime(int year, int month, int day, int hour, int minute, int second)
{
    return day >= 1 && day <= daysInMonth(year, month) && QTime::isValid(hour, minute, second);
}

// Moves year-month-day one day on. A valid date becomes the next calendar
// day. Of the dates that do not exist, a day past the end of its month goes to
// the 1st of the next month, except in February, where only the 29th does and
// a later day just counts on; a month outside 1..12 keeps the date.
inline void nextDay(int& year, int& month, int& day)
{
    const int last = daysInMonth(year, month);
    if (last == 0) {
        return;
    }
    const bool rolls = month == 2 ? (day == last || day == 29) : day >= last;
    if (!rolls) {
        ++day;
        return;
    }
    day = 1;
    if (month == 12) {
        month = 1;
        ++year;
    } else {
        ++month;
    }
}

} // namespace calendar
