/*
 * Checks date and time formatting, the parsing of typed times, calendar arithmetic and the two
 * clocks. The first three run mostly on tables of input and expected result, and a failing row is
 * named by its pattern, text or number of seconds. DateTime values are written as year, month,
 * day, hour, minute, second. The fake clock is moved by hand and can be checked exactly, while the
 * system clock is only held to plausible bounds.
 */
#include "platform/runtime/datetime.h"

#include <gtest/gtest.h>

namespace scrivex {
namespace {

TEST(FormatDateTime, Patterns) {
    // Month 3 and minute 7 differ, so the output shows which of the two an "m" was taken for.
    const DateTime afternoon{1994, 3, 5, 14, 7, 9};
    const DateTime justAfterMidnight{1994, 3, 5, 0, 5, 0};
    const DateTime noon{1994, 1, 7, 12, 0, 0};
    // "h:mm" gives minutes, but "hh mm" without the colon gives the month, "14 03". An AM/PM
    // marker switches the hour to the 12-hour clock: 14 becomes 2, while 0 and 12 both show as 12.
    // Pattern letters work in either case, and the marker is written in the case it has in the
    // pattern.
    const struct {
        DateTime t;
        const char* pattern;
        const char* text;
    } cases[] = {
        {afternoon, " D-MMM-YYYY ", " 5-Mar-1994 "},
        {afternoon, "H:MMAM/PM  ", "2:07PM  "},
        {afternoon, "H:MMAM/PM  d-mmm-yyyy ", "2:07PM  5-Mar-1994 "},
        {justAfterMidnight, "H:MMAM/PM  ", "12:05AM  "},
        {noon, "h:mm AM/PM", "12:00 PM"},
        {{1994, 3, 5, 15, 7, 9}, "h:mm:ss AM/PM", "3:07:09 PM"},
        {afternoon, "h:mm:ss", "14:07:09"},
        {afternoon, "hh:mm:ss", "14:07:09"},
        {{1994, 3, 5, 9, 7, 9}, "hh:mm", "09:07"},
        {{1994, 3, 5, 9, 7, 9}, "h:m:s", "9:7:9"},
        {{1994, 1, 7, 8, 0, 0}, "d/mmm/yy", "7/Jan/94"},
        {{2005, 12, 25, 8, 0, 0}, " d-mmm/yyyy ", " 25-Dec/2005 "},
        {{2005, 9, 3, 8, 0, 0}, "dd.mm.yy", "03.09.05"},
        {{2005, 9, 3, 8, 0, 0}, "m/d/yyyy", "9/3/2005"},
        {{2005, 9, 3, 8, 0, 0}, "mmmm d", "September 3"},
        {{1994, 3, 5, 0, 0, 0}, "ddd dddd", "Sat Saturday"},
        {afternoon, "hh mm", "14 03"},
        {afternoon, "h:mm am/pm", "2:07 pm"},
        {afternoon, "\\d \"mm\" x", "d mm x"},
        {{2000, 2, 29, 1, 2, 3}, "yyyy-mm-dd", "2000-02-29"},
        // AM/PM quoted or escaped is text and leaves the 24-hour clock (found by fuzzing).
        {afternoon, "h:mm \"am/pm\"", "14:07 am/pm"},
        {afternoon, "h \"am/\"pm", "14 am/p3"},
        {afternoon, "h \\am/pm", "14 a3/p3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDateTime(c.t, c.pattern), c.text) << c.pattern;
    }
}

TEST(TimeText, TwoDigitsEach) {
    EXPECT_EQ(timeText({1994, 3, 5, 7, 5, 3}), "07:05:03");
    EXPECT_EQ(timeText({1994, 3, 5, 23, 59, 59}), "23:59:59");
}

TEST(ParseTimeOfDay, Accepted) {
    // PM adds 12 except at 12 itself, and 12 AM is hour 0. A bare hour is enough when a marker
    // follows, as in "8pm", and seconds left out are 0.
    const struct {
        const char* text;
        TimeOfDay t;
    } cases[] = {
        {"7:30", {7, 30, 0}},       {"7:30 AM", {7, 30, 0}}, {"07:30:15 pm", {19, 30, 15}},
        {"19:30", {19, 30, 0}},     {"8 PM", {20, 0, 0}},    {"8pm", {20, 0, 0}},
        {"8 a", {8, 0, 0}},         {"12:00 AM", {0, 0, 0}}, {"12:00 PM", {12, 0, 0}},
        {"12:30", {12, 30, 0}},     {"0:00", {0, 0, 0}},     {"23:59:59", {23, 59, 59}},
        {"  6:05 am  ", {6, 5, 0}},
    };
    for (const auto& c : cases) {
        auto t = parseTimeOfDay(c.text);
        // Stops the test here, since reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(t.has_value()) << c.text;
        EXPECT_EQ(*t, c.t) << c.text;
    }
}

TEST(ParseTimeOfDay, Refused) {
    // "8" alone lacks both a colon and a marker. "13:00 PM" fails because an hour with a marker
    // must fit the 12-hour clock, though 13:00 is a valid hour without one. Dangling colons and
    // three-digit parts are refused rather than cut.
    for (const char* text :
         {"", "   ", "abc", "8", "24:00", "7:60", "7:30:60", "13:00 PM", "7:", "7:30:", ":30",
          "7:30 XM", "7:30 AM x", "123:00", "7:300", "-1:00", "7.30"}) {
        EXPECT_FALSE(parseTimeOfDay(text).has_value()) << text;
    }
}

TEST(Calendar, AddSecondsCarries) {
    // 1900 is no leap year but 2000 is, since a century year must divide by 400: the same hour
    // added on 28 February gives 1 March in one and 29 February in the other. The row with -1
    // borrows through every field back to the old year.
    const struct {
        DateTime from;
        std::int64_t seconds;
        DateTime to;
    } cases[] = {
        {{1994, 3, 5, 14, 7, 0}, 59, {1994, 3, 5, 14, 7, 59}},
        {{1994, 3, 5, 14, 59, 59}, 1, {1994, 3, 5, 15, 0, 0}},
        {{1994, 12, 31, 23, 59, 59}, 1, {1995, 1, 1, 0, 0, 0}},
        {{1996, 2, 28, 23, 0, 0}, 3600, {1996, 2, 29, 0, 0, 0}},
        {{1900, 2, 28, 23, 0, 0}, 3600, {1900, 3, 1, 0, 0, 0}},
        {{2000, 2, 28, 23, 0, 0}, 3600, {2000, 2, 29, 0, 0, 0}},
        {{1995, 2, 28, 12, 0, 0}, 86400, {1995, 3, 1, 12, 0, 0}},
        {{1994, 1, 31, 0, 0, 0}, 86400, {1994, 2, 1, 0, 0, 0}},
        {{1994, 1, 1, 0, 0, 0}, -1, {1993, 12, 31, 23, 59, 59}},
        {{1994, 1, 1, 0, 0, 0}, 365LL * 86400, {1995, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(addSeconds(c.from, c.seconds), c.to) << c.seconds;
    }
    // Days count from Sunday as 0. The last of the three dates lies before 1970, where a day count
    // from that year is negative.
    EXPECT_EQ(weekday({1994, 3, 5, 0, 0, 0}), 6);  // a Saturday
    EXPECT_EQ(weekday({1970, 1, 1, 0, 0, 0}), 4);
    EXPECT_EQ(weekday({1969, 12, 28, 0, 0, 0}), 0);
}

TEST(FakeClockTest, WallTimeFollowsTicks) {
    FakeClock c({1994, 12, 31, 23, 59, 58});
    EXPECT_EQ(c.now(), (DateTime{1994, 12, 31, 23, 59, 58}));
    // One millisecond short of a full second, so the wall time must not move until the next
    // advance.
    c.advance(999);
    EXPECT_EQ(c.now().second, 58);
    c.advance(1);
    EXPECT_EQ(c.now().second, 59);
    c.advance(1000);
    EXPECT_EQ(c.now(), (DateTime{1995, 1, 1, 0, 0, 0}));
    EXPECT_EQ(c.monotonicMs(), 2000);

    c.set({1996, 2, 28, 23, 59, 59});
    // Setting the wall time leaves the tick at the 2000 ms advanced so far, so intervals measured
    // by it are not disturbed.
    EXPECT_EQ(c.monotonicMs(), 2000);
    EXPECT_EQ(c.now(), (DateTime{1996, 2, 28, 23, 59, 59}));
    // The first 1000 ms reach midnight on the leap day; the other 500 do not show in whole
    // seconds.
    c.advance(1500);
    EXPECT_EQ(c.now(), (DateTime{1996, 2, 29, 0, 0, 0}));
    c.advance(86400LL * 1000);
    EXPECT_EQ(c.now(), (DateTime{1996, 3, 1, 0, 0, 0}));
}

TEST(SystemClockTest, PlausibleDateAndATickThatDoesNotGoBack) {
    SystemClock clock;
    DateTime now = clock.now();
    EXPECT_GE(now.year, 2000);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    std::int64_t a = clock.monotonicMs();
    // Equal values pass, because both calls may fall within the same millisecond.
    EXPECT_GE(clock.monotonicMs(), a);
}

}  // namespace
}  // namespace scrivex
