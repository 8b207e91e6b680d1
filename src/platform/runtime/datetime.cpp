/*
 * Turns dates into a count of days and back, formats times as text and reads them from it.
 * addSeconds makes one total of seconds through daysFromCivil and splits it again through
 * civilFromDays, while weekday needs just the day count. parseTimeOfDay and formatDateTime each
 * walk their text with one index, which the small helpers look ahead from or move on. The
 * functions share no state beyond the constant name tables.
 */
#include "platform/runtime/datetime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace scrivex {

namespace {

constexpr const char* kMonthNames[12] = {"January",   "February", "March",    "April",
                                         "May",       "June",     "July",     "August",
                                         "September", "October",  "November", "December"};
constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// Rounds down where C++ division cuts towards zero: -1 / 12 is 0, but floorDiv(-1, 12) is -1.
// Dates before 1970 and months below 1 rely on this. b must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
    // Howard Hinnant's civil_from_days: eras of 400 years starting on 1 March.
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era alone: 146096 gives 145999 / 365 = 399, where without it the result would be 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so a leap day falls at the end of the year. Day 0 (1 January
    // 1970) has doy 306, giving mp 10, d 1 and m 1.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the year that began the March before, so they get one year
    // more.
    year = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

std::string twoDigits(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The token must be lower case, since only the text is folded. `at` must not exceed s.size(), or
// the unsigned subtraction would wrap round.
bool startsWithNoCase(std::string_view s, std::size_t at, std::string_view token) {
    if (s.size() - at < token.size()) return false;
    for (std::size_t i = 0; i < token.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[at + i])) != token[i]) return false;
    }
    return true;
}

// Length of the run of the letter c (lower case) at `at`, ignoring case.
std::size_t runLength(std::string_view s, std::size_t at, char c) {
    std::size_t n = 0;
    while (at + n < s.size() && std::tolower(static_cast<unsigned char>(s[at + n])) == c) ++n;
    return n;
}

// Reads one or two digits; false when there is no digit.
bool readSmallNumber(std::string_view s, std::size_t& at, int& value) {
    std::size_t start = at;
    value = 0;
    while (at < s.size() && at - start < 2 && std::isdigit(static_cast<unsigned char>(s[at]))) {
        value = value * 10 + (s[at] - '0');
        ++at;
    }
    // An empty field ends here, as in ":30" or after the colon in "7:".
    if (at == start) return false;
    // A third digit makes the field unreadable rather than silently split.
    return !(at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])));
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::int64_t daysFromCivil(int year, int month, int day) {
    // Normalise the month first so that month 13 or 0 carries into the year.
    std::int64_t y = year + floorDiv(month - 1, 12);
    // Month 13 becomes 1 with one year added above; month 0 becomes 12 of the year before.
    std::int64_t m = month - 1 - 12 * floorDiv(month - 1, 12) + 1;
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // Days from 1 March to the first of the month: March 0, April 31, January 306.
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The day is added last and unchecked, so a day past the end of its month runs on into the
    // next. For 1 January 1970 the sum is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468 + (day - 1);
}

DateTime addSeconds(const DateTime& t, std::int64_t seconds) {
    std::int64_t total = daysFromCivil(t.year, t.month, t.day) * 86400 +
                         static_cast<std::int64_t>(t.hour) * 3600 +
                         static_cast<std::int64_t>(t.minute) * 60 + t.second + seconds;
    // Rounding down keeps `rest` within 0 to 86399 before 1970 too: a total of -1 gives day -1 and
    // rest 86399, which is 31 December 1969, 23:59:59.
    std::int64_t days = floorDiv(total, 86400);
    std::int64_t rest = total - days * 86400;
    DateTime out;
    civilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rest / 3600);
    out.minute = static_cast<int>(rest / 60 % 60);
    out.second = static_cast<int>(rest % 60);
    return out;
}

int weekday(const DateTime& t) {
    // 1 January 1970 was a Thursday.
    std::int64_t d = daysFromCivil(t.year, t.month, t.day);
    // The remainder may be negative, hence the 7 added first. Day -1 gives (-1 + 7 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>((d % 7 + 7 + 4) % 7);
}

std::string timeText(const DateTime& t) {
    return twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

std::optional<TimeOfDay> parseTimeOfDay(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isBlank(text[at])) ++at;
    TimeOfDay t;
    if (!readSmallNumber(text, at, t.hour)) return std::nullopt;
    bool hasMinutes = false;
    if (at < text.size() && text[at] == ':') {
        ++at;
        if (!readSmallNumber(text, at, t.minute)) return std::nullopt;
        hasMinutes = true;
        if (at < text.size() && text[at] == ':') {
            ++at;
            if (!readSmallNumber(text, at, t.second)) return std::nullopt;
        }
    }
    while (at < text.size() && isBlank(text[at])) ++at;
    int meridiem = 0;  // 0 none, 1 AM, 2 PM
    if (at < text.size()) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[at])));
        // Once the digits and blanks are past, only an AM/PM mark may follow; any other character
        // makes the whole text unreadable.
        if (c != 'a' && c != 'p') return std::nullopt;
        meridiem = c == 'a' ? 1 : 2;
        ++at;
        if (at < text.size() && std::tolower(static_cast<unsigned char>(text[at])) == 'm') ++at;
        while (at < text.size() && isBlank(text[at])) ++at;
        if (at != text.size()) return std::nullopt;
    }
    // A bare "8" could be any number, so it counts as a time only with minutes or an AM/PM mark.
    if (!hasMinutes && meridiem == 0) return std::nullopt;
    if (t.minute > 59 || t.second > 59) return std::nullopt;
    if (meridiem == 0) {
        if (t.hour > 23) return std::nullopt;
    } else {
        if (t.hour > 12) return std::nullopt;
        // Hour 12 goes to 0 before the PM half day is added, so 12 AM gives 0, 12 PM gives 12 and
        // 8 PM gives 20.
        if (t.hour == 12) t.hour = 0;
        if (meridiem == 2) t.hour += 12;
    }
    return t;
}

std::string formatDateTime(const DateTime& t, std::string_view pattern) {
    // The clock is set by an AM/PM token anywhere in the pattern, but not by those letters in
    // quoted text or after a backslash.
    bool twelveHour = false;
    for (std::size_t i = 0; i < pattern.size() && !twelveHour; ++i) {
        if (pattern[i] == '\\') {
            ++i;
        } else if (pattern[i] == '"') {
            // Without the cap, an unclosed quote would set i to npos, and the loop's ++i would
            // wrap it to 0 and scan for ever.
            i = std::min(pattern.find('"', i + 1), pattern.size());
        } else {
            twelveHour = startsWithNoCase(pattern, i, "am/pm");
        }
    }
    int hour = t.hour;
    if (twelveHour) {
        hour = t.hour % 12;
        if (hour == 0) hour = 12;
    }
    // Keeps the index into the name table in range; the numeric month below still prints t.month
    // as it is.
    const int month = t.month >= 1 && t.month <= 12 ? t.month : 1;

    std::string out;
    bool afterHour = false;  // the last token was an hour, perhaps followed by ':'
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char raw = pattern[i];
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        bool hourToken = false;
        if (startsWithNoCase(pattern, i, "am/pm")) {
            // The case of the first letter alone decides the case of the whole mark.
            const bool lower = std::islower(static_cast<unsigned char>(raw)) != 0;
            out += t.hour < 12 ? (lower ? "am" : "AM") : (lower ? "pm" : "PM");
            i += 5;
        } else if (c == 'h') {
            // Takes at most two letters; a third h starts a new token of its own.
            std::size_t n = runLength(pattern, i, 'h') >= 2 ? 2 : 1;
            out += n == 2 ? twoDigits(hour) : std::to_string(hour);
            i += n;
            hourToken = true;
        } else if (c == 'm') {
            std::size_t run = runLength(pattern, i, 'm');
            if (run >= 4) {
                out += kMonthNames[month - 1];
                i += 4;
            } else if (run == 3) {
                out += std::string_view(kMonthNames[month - 1]).substr(0, 3);
                i += 3;
            } else {
                // Only one or two letters can mean minutes: in "h:mm" they do, in "mm/dd" they are
                // the month. Three or more give a month name even after an hour.
                const int value = afterHour ? t.minute : t.month;
                out += run == 2 ? twoDigits(value) : std::to_string(value);
                i += run;
            }
        } else if (c == 's') {
            std::size_t n = runLength(pattern, i, 's') >= 2 ? 2 : 1;
            out += n == 2 ? twoDigits(t.second) : std::to_string(t.second);
            i += n;
        } else if (c == 'd') {
            std::size_t run = runLength(pattern, i, 'd');
            if (run >= 4) {
                out += kDayNames[weekday(t)];
                i += 4;
            } else if (run == 3) {
                out += std::string_view(kDayNames[weekday(t)]).substr(0, 3);
                i += 3;
            } else {
                out += run == 2 ? twoDigits(t.day) : std::to_string(t.day);
                i += run;
            }
        } else if (c == 'y' && runLength(pattern, i, 'y') >= 2) {
            // Three letters print two digits and leave a y, which then stands for itself, as a
            // single y does anywhere.
            if (runLength(pattern, i, 'y') >= 4) {
                out += std::to_string(t.year);
                i += 4;
            } else {
                // The second remainder keeps the result within 0 to 99 for a negative year.
                out += twoDigits(((t.year % 100) + 100) % 100);
                i += 2;
            }
        } else if (raw == '\\' && i + 1 < pattern.size()) {
            out += pattern[i + 1];
            i += 2;
        } else if (raw == '"') {
            std::size_t close = pattern.find('"', i + 1);
            // An unclosed quote takes the rest of the pattern as literal text; i then passes the
            // end and stops the loop.
            if (close == std::string_view::npos) close = pattern.size();
            out += pattern.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            out += raw;
            ++i;
            // A separator between hour and minutes keeps "h:mm" reading as minutes.
            if (raw == ':' && afterHour) continue;
        }
        // Reached after everything but a colon that follows an hour, so any other character, even
        // a blank, turns a later "mm" back into the month.
        afterHour = hourToken;
    }
    return out;
}

}  // namespace scrivex
