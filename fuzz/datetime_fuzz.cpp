// The date and time conversions over any text, any pattern and any moment within 300,000
// years of 1970: parsing a typed time of day, the calendar arithmetic (checked against the
// C library's own calendar), and formatting with patterns.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime/clock.h"
#include "platform/runtime/datetime.h"

namespace {

using scrivex::DateTime;
using scrivex::TimeOfDay;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};

std::string two(int v) {
    return (v < 10 ? "0" : "") + std::to_string(v);
}

void checkParse(const std::string& text) {
    const std::optional<TimeOfDay> t = scrivex::parseTimeOfDay(text);
    // Blanks around the text and letter case change nothing.
    std::string upper = text;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    check(scrivex::parseTimeOfDay(upper) == t);
    check(scrivex::parseTimeOfDay(" \t" + text + "\t ") == t);
    if (!t) return;
    check(t->hour >= 0 && t->hour <= 23 && t->minute >= 0 && t->minute <= 59 && t->second >= 0 &&
          t->second <= 59);
    // A time read back from the time text, or from the 12-hour form, is the same time.
    DateTime d{1994, 3, 5, t->hour, t->minute, t->second};
    check(scrivex::parseTimeOfDay(scrivex::timeText(d)) == t);
    check(scrivex::parseTimeOfDay(scrivex::formatDateTime(d, "h:mm:ss AM/PM")) == t);
}

// The moment `seconds` after 1 January 1970, by our calendar and by the C library's.
void checkCalendar(std::int64_t seconds) {
    const DateTime t = scrivex::addSeconds(DateTime{1970, 1, 1, 0, 0, 0}, seconds);
    std::time_t c = static_cast<std::time_t>(seconds);
    std::tm tm{};
    check(::gmtime_r(&c, &tm) != nullptr);
    check(t.year == tm.tm_year + 1900 && t.month == tm.tm_mon + 1 && t.day == tm.tm_mday);
    check(t.hour == tm.tm_hour && t.minute == tm.tm_min && t.second == tm.tm_sec);
    check(scrivex::weekday(t) == tm.tm_wday);
    check(scrivex::daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 +
              t.second ==
          seconds);

    const std::string all = scrivex::formatDateTime(t, "dddd d mmmm yyyy, ddd dd mmm yy hh:mm:ss");
    const std::string expected = std::string(kDays[tm.tm_wday]) + " " + std::to_string(t.day) +
                                 " " + kMonths[t.month - 1] + " " + std::to_string(t.year) + ", " +
                                 std::string(kDays[tm.tm_wday]).substr(0, 3) + " " + two(t.day) +
                                 " " + std::string(kMonths[t.month - 1]).substr(0, 3) + " " +
                                 two(((t.year % 100) + 100) % 100) + " " + two(t.hour) + ":" +
                                 two(t.minute) + ":" + two(t.second);
    check(all == expected);
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    check(scrivex::formatDateTime(t, "h:m:s am/pm m/d") ==
          std::to_string(h12) + ":" + std::to_string(t.minute) + ":" + std::to_string(t.second) +
              (t.hour < 12 ? " am " : " pm ") + std::to_string(t.month) + "/" +
              std::to_string(t.day));
}

void checkPattern(const DateTime& t, std::string_view pattern) {
    const std::string out = scrivex::formatDateTime(t, pattern);
    // The longest output per pattern character: "yyyy" for a year of six digits and a sign is
    // 7 for 4, "h" gives 2, "mmmm" "September", "dddd" "Wednesday".
    check(out.size() <= 3 * pattern.size());
    // Text in quotes is copied as it is, and it changes nothing around it.
    std::string literal;
    for (char c : pattern)
        if (c != '"') literal += c;
    const std::string quoted = "\"" + literal + "\"";
    check(scrivex::formatDateTime(t, quoted) == literal);
    check(scrivex::formatDateTime(t, quoted + std::string(pattern)) == literal + out);
    // After a pattern without quotes or backslashes, which could take in the quote.
    if (pattern.find_first_of("\"\\") == std::string_view::npos)
        check(scrivex::formatDateTime(t, std::string(pattern) + quoted) == out + literal);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // About 300,000 years either side of 1970.
    const std::int64_t seconds =
        in.ConsumeIntegralInRange<std::int64_t>(-10'000'000'000'000, 10'000'000'000'000);
    const std::string pattern = in.ConsumeRandomLengthString(64);
    const std::string text = in.ConsumeRemainingBytesAsString();

    checkParse(text);
    checkParse(pattern);
    checkCalendar(seconds);
    checkPattern(scrivex::addSeconds(DateTime{1970, 1, 1, 0, 0, 0}, seconds), pattern);
    checkPattern(scrivex::addSeconds(DateTime{1970, 1, 1, 0, 0, 0}, seconds), text);
    return 0;
}
