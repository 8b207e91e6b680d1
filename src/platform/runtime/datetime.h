// Calendar arithmetic, the time text, time-of-day parsing and date-time patterns.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/clock.h"

namespace scrivex {

// A time of day on the 24-hour clock.
struct TimeOfDay {
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

// Days since 1 January 1970 of a proleptic Gregorian date. Out-of-range months and days
// are carried arithmetically (month 13 is January of the next year).
std::int64_t daysFromCivil(int year, int month, int day);

// The date and time `seconds` later (or earlier, when negative), carrying over minutes,
// hours, days, months and leap years.
DateTime addSeconds(const DateTime& t, std::int64_t seconds);

// 0 for Sunday to 6 for Saturday.
int weekday(const DateTime& t);

// "hh:mm:ss" on the 24-hour clock, as the classic time text; two such texts compare
// correctly as text.
std::string timeText(const DateTime& t);

// Reads a time of day: "7:30", "7:30 AM", "07:30:15 pm", "19:30", "8 PM". Hours, minutes
// and seconds have one or two digits; a bare hour needs AM or PM (also "A" or "P"), and
// with AM/PM the hour runs from 0 to 12, where "12:00 AM" is midnight and "12:00 PM" noon.
// Surrounding blanks are ignored. Anything else, or a value out of range, gives nothing.
std::optional<TimeOfDay> parseTimeOfDay(std::string_view text);

// Formats a date and time with a classic pattern. Tokens, matched without regard to case:
//   h, hh        hour without / with a leading zero; the 12-hour clock (1 to 12) when the
//                pattern holds AM/PM anywhere, else the 24-hour clock
//   m, mm        minutes when right after an hour token (an optional ":" between), else
//                the month number; mm with two digits
//   mmm, mmmm    English month name, three letters / in full
//   s, ss        seconds without / with a leading zero
//   d, dd        day of the month without / with a leading zero
//   ddd, dddd    English weekday name, three letters / in full
//   yy, yyyy     year, last two digits / four digits
//   AM/PM        "AM" or "PM"; written "am/pm" it gives "am" or "pm"
// A backslash takes the next character literally and "..." quotes literal text; every
// other character stands for itself.
std::string formatDateTime(const DateTime& t, std::string_view pattern);

}  // namespace scrivex
