/*
 * Runs the clock window inside a headless application whose time the tests move themselves, and
 * checks the display, the menu options, the message boxes and the alarm. setTime changes the wall
 * time and leaves the tick to come, while h.advance lets the timer run as time passes. A modal box
 * holds up the call that opens it, so its answer is registered with answerInput or h.whenModal
 * before that call. The alarm lives in clockState(), outside the form, which is why the fixture
 * clears it and why it survives closing the window. Outcomes are read from the labels, the
 * recorded dialogs and the recorded sounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accessories/clock/clock_form.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/textbox.h"
#include "support/headless.h"
#include "support/recording_sound.h"

namespace scrivex {
namespace {

using testing_sound::SoundRecorder;

// Indices into the Settings menu's items. Index 3 is left out because it is the separator, whose
// caption is "-".
constexpr int k24Hour = 0, kSeconds = 1, kDate = 2, kAlarm = 4, kAbout = 5;

class ClockTest : public ::testing::Test {
  protected:
    // The afternoon hour tells the two hour forms apart (3 against 15), and the one-digit minute
    // and second show the zero padding. clockState() outlives the form, so an alarm left by an
    // earlier test in the same process would otherwise still be there.
    explicit ClockTest(DateTime start = {1994, 1, 7, 15, 7, 9}) : h(25, 80, start) {
        clockState() = {};
    }

    frmClock& show() {
        h.run([&] { h.app().form<frmClock>().show(); });
        return clock();
    }
    frmClock& clock() { return h.app().form<frmClock>(); }
    std::string time() { return clock().lblTime().caption(); }
    void option(int index) {
        // Calls the menu's handler directly. kAlarm and kAbout open a modal box, so its answer has
        // to be registered before this call.
        h.run([&] { clock().mnuSetOptions_Click(index); });
    }
    // Moves the wall time to `t` on the clock's date without a tick; the next tick sees it.
    void setTime(int hour, int minute, int second, int day = 0) {
        DateTime now = h.clock().now();
        // Zero is no day of the month, so it can stand for keeping the current day.
        h.clock().set({now.year, now.month, day ? day : now.day, hour, minute, second});
    }
    // Answers the next input box by typing `text` (replacing the offered text) and Enter, or
    // by Esc when `text` is null; records the default text and prompt it showed.
    void answerInput(const char* text) {
        h.whenModal([this, text](Form& box) {
            // Read before any key is queued, because the typing replaces the offered text.
            offered.push_back(box.get<TextBox>("txtInput").text());
            if (!text) {
                h.queueKey(key::Escape);
                return;
            }
            // An empty answer types no character that could replace the offered text, so Delete
            // clears it first; otherwise Enter would hand back the default.
            if (!*text) h.queueKey(key::Delete);
            h.queueText(text);
            h.queueKey(key::Enter);
        });
    }
    int alarmBoxes() {
        int n = 0;
        // The input box that asks for the time is also titled "Alarm", so the kind has to be
        // checked as well as the title.
        for (const DialogRecord& d : h.dialogs())
            if (d.title == "Alarm" && d.kind == DialogRecord::Kind::MessageBox) ++n;
        return n;
    }

    Headless h;
    SoundRecorder sound;
    // One entry for each box handled by answerInput, oldest first.
    std::vector<std::string> offered;
};

TEST_F(ClockTest, LayoutCentredWithTheLayoutsTicks) {
    frmClock& c = show();
    // Showing the window resizes it, which names it after the program.
    EXPECT_EQ(c.caption(), "Scrivex");
    // Top, left, height and width: (25 - 7) / 2 = 9, and (80 - 19) / 2 = 30.5, which is cut to 30.
    EXPECT_EQ(c.rect(), (Rect{9, 30, 7, 19}));
    const std::vector<std::string> expected = {
        "┌──── Scrivex ────┐", "│ Settings        │", "│                 │", "│   3:07:09 PM    │",
        "│                 │", "│                 │", "└─────────────────┘",
    };
    // The comparison counts bytes of UTF-8, not columns. The 30 desktop cells to the left of the
    // window take three bytes each, so the window's part of the row starts at byte 90.
    for (int r = 0; r < 7; ++r)
        EXPECT_EQ(h.row(9 + r).substr(30 * 3, expected[r].size()), expected[r]) << "row " << r;
    EXPECT_FALSE(c.lblDate().visible());
    EXPECT_EQ(c.tmrClockTick().interval(), 1000);
    struct Item {
        int index;
        const char* caption;
        bool checked;
    };
    // Only Seconds starts ticked, which gives the 12-hour form with seconds and hides the date
    // label.
    for (const Item& i :
         {Item{0, "24 &Hour", false}, Item{1, "&Seconds", true}, Item{2, "&Date", false},
          Item{3, "-", false}, Item{4, "A&larm...", false}, Item{5, "&About...", false}}) {
        EXPECT_EQ(c.mnuSetOptions(i.index).caption(), i.caption);
        EXPECT_EQ(c.mnuSetOptions(i.index).checked(), i.checked) << i.caption;
    }
    EXPECT_EQ(c.menu("OptionsHelp").caption(), "Hel&p....");
    EXPECT_EQ(c.menu("mnuSettings").caption(), "&Settings");
}

TEST_F(ClockTest, OptionsChangeTheDisplayPattern) {
    struct Case {
        std::vector<int> options;
        const char* pattern;
        const char* shows;
    };
    // Each choice flips its tick, starting with Seconds on and 24 Hour off. So {k24Hour, kSeconds}
    // ends with hours to 24 and no seconds, "15:07", and choosing an item twice brings the first
    // pattern back.
    const Case cases[] = {
        {{}, "h:mm:ss AM/PM", "3:07:09 PM"},
        {{k24Hour}, "h:mm:ss", "15:07:09"},
        {{k24Hour, kSeconds}, "h:mm", "15:07"},
        {{kSeconds}, "h:mm AM/PM", "3:07 PM"},
        {{k24Hour, k24Hour}, "h:mm:ss AM/PM", "3:07:09 PM"},
        {{kDate, kDate}, "h:mm:ss AM/PM", "3:07:09 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        show();
        for (int i : c.options) option(i);
        EXPECT_EQ(clock().timePattern(), c.pattern);
        EXPECT_EQ(time(), c.shows);
        // Each load starts again from the layout's ticks.
        h.press(keyOf(key::F(4), false, true));
    }
    // Through the menu's keys.
    show();
    // Alt+S opens "&Settings", and the letter h then picks "24 &Hour" by its access key.
    h.press(altKey('S'));
    h.type("h");
    EXPECT_EQ(time(), "15:07:09");
    EXPECT_TRUE(clock().mnuSetOptions(k24Hour).checked());
}

TEST_F(ClockTest, HoursAroundMidnightAndNoon) {
    show();
    struct Case {
        int hour, minute, second;
        const char* twelve;
        const char* twentyFour;
    };
    // Midnight's hour reads 12 in the 12-hour form and a single 0 in the 24-hour form. Noon reads
    // 12 in both and differs only by its PM.
    const Case cases[] = {
        {0, 5, 0, "12:05:00 AM", "0:05:00"},
        {12, 0, 0, "12:00:00 PM", "12:00:00"},
        {9, 4, 3, "9:04:03 AM", "9:04:03"},
        {23, 59, 59, "11:59:59 PM", "23:59:59"},
    };
    for (const Case& c : cases) {
        // Each option ticks at once, without the clock moving on.
        setTime(c.hour, c.minute, c.second);
        // The second toggle below puts the 12-hour form back, so the next case starts from the
        // same state.
        option(k24Hour);
        EXPECT_EQ(time(), c.twentyFour);
        option(k24Hour);
        EXPECT_EQ(time(), c.twelve);
    }
}

TEST_F(ClockTest, TicksEverySecondAndOnceAfterAStall) {
    show();
    // The interval is 1000 ms, so 999 ms must leave the label alone and one more must change it.
    h.advance(999);
    EXPECT_EQ(time(), "3:07:09 PM");
    h.advance(1);
    EXPECT_EQ(time(), "3:07:10 PM");
    h.advance(3000);
    EXPECT_EQ(time(), "3:07:13 PM");
    // The loop stood still for a minute: one tick, and the next a second after it.
    h.clock().advance(60'000);
    // Only here does the loop run again, so the sixty missed seconds are met by a single late
    // tick: 3:07:13 becomes 3:08:13.
    h.runUntilIdle();
    EXPECT_EQ(time(), "3:08:13 PM");
    // The next tick is counted from the late one, not from the missed schedule, so no burst of
    // ticks catches up.
    EXPECT_EQ(h.app().nextTimerDue(), h.clock().monotonicMs() + 1000);
}

TEST_F(ClockTest, DateShowsWhenTickedAndFollowsTheDay) {
    frmClock& c = show();
    option(kDate);
    EXPECT_TRUE(c.lblDate().visible());
    EXPECT_EQ(c.lblDate().caption(), "7/Jan/94");
    EXPECT_NE(h.find("7/Jan/94"), (Point{-1, -1}));
    // One second before midnight, so the two ticks that follow carry the date from the 7th to the
    // 8th.
    setTime(23, 59, 59);
    h.advance(2000);
    EXPECT_EQ(c.lblDate().caption(), "8/Jan/94");
    // The label is hidden by the second choice, and the screen search returns {-1, -1} for text
    // that is not there.
    option(kDate);
    EXPECT_FALSE(c.lblDate().visible());
    EXPECT_EQ(h.find("8/Jan/94"), (Point{-1, -1}));
}

TEST_F(ClockTest, MinimisedCaptionShowsTheTimeAndRestoringNamesTheProgram) {
    frmClock& c = show();
    // Ctrl+F9 minimises the window. From then on the caption carries the time, and each tick has
    // to renew it.
    h.press(keyOf(key::F(9), false, true));
    EXPECT_EQ(c.windowState(), WindowState::Minimized);
    EXPECT_EQ(c.caption(), "3:07:09 PM");
    h.advance(1000);
    EXPECT_EQ(c.caption(), "3:07:10 PM");
    EXPECT_NE(h.find("[3:07:10 PM]"), (Point{-1, -1}));
    // Restoring must give the caption back to the program's name, while the label shows the time
    // reached during the minimised spell.
    h.run([&] { c.setWindowState(WindowState::Normal); });
    EXPECT_EQ(c.caption(), "Scrivex");
    EXPECT_EQ(time(), "3:07:10 PM");
}

TEST_F(ClockTest, HelpAndAbout) {
    show();
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.run([&] { clock().OptionsHelp_Click(); });
    const DialogRecord* help = h.lastDialog();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->title, "Alarm Clock - Help");
    EXPECT_EQ(help->style, mb::Information);
    const std::string lines[] = {
        " To set the Alarm, click on  ALARM... from the menu ",
        " and a dialogue box will appear. Enter the time you ",
        " wish for the alarm to sound, and press OK.         ",
        " Next press  CTRL + F9  to iconise the alarm clock. ",
        " When the  alarm  sounds a dialogue box will appear ",
        " that will inform you of the current time. To close ",
        " the alarm clock press CTRL + F4.                   ",
    };
    std::string text;
    for (const std::string& l : lines) {
        // The equal width of 52 pads the lines into one even block. Each line is prefixed with CR
        // LF, so the text begins with a line break and ends without one.
        EXPECT_EQ(l.size(), 52u);
        text += "\r\n" + l;
    }
    EXPECT_EQ(help->text, text);

    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    option(kAbout);
    EXPECT_EQ(h.lastDialog()->title, "Alarm Clock - About");
    EXPECT_EQ(h.lastDialog()->style, mb::Information);
    EXPECT_EQ(h.lastDialog()->text.substr(0, 2), "\r\n");
    EXPECT_NE(h.lastDialog()->text.find("Scrivex"), std::string::npos);
}

TEST_F(ClockTest, AlarmSoundsOnceAtItsTimeEvenWhileItsBoxStaysOpen) {
    // Ten seconds before the alarm. The time is set before the window is shown so that its first
    // tick already sees it.
    setTime(7, 29, 50);
    show();
    answerInput("7:30 AM");
    option(kAlarm);
    ASSERT_EQ(offered, std::vector<std::string>{""});
    const DialogRecord* ask = h.lastDialog();
    EXPECT_EQ(ask->kind, DialogRecord::Kind::InputBox);
    EXPECT_EQ(ask->text, "Enter alarm time (hh:mm AM/PM)");
    EXPECT_EQ(ask->title, "Alarm");
    // The answer is stored in a fixed 24-hour form with seconds, whatever form was typed. It is
    // armed because 7:30:00 still lies ahead of 7:29:50.
    EXPECT_EQ(clockState().AlarmTime, "07:30:00");
    EXPECT_TRUE(clockState().AlarmArmed);

    // Stops one second short, to show that the alarm does not sound early.
    h.advance(9000);
    EXPECT_EQ(time(), "7:29:59 AM");
    EXPECT_TRUE(sound->plays.empty());
    EXPECT_EQ(alarmBoxes(), 0);

    // The box stays open for five ticks; the clock goes on showing the time meanwhile.
    std::string shownBehindTheBox;
    // The handlers are used up one after another while the box is open: five move the clock on by
    // a second, and the sixth reads the label and closes the box. Ticks in that time must update
    // the label without opening a second box.
    for (int i = 0; i < 5; ++i) h.whenModal([&](Form&) { h.clock().advance(1000); });
    h.whenModal([&](Form&) {
        shownBehindTheBox = time();
        h.queueKey(key::Enter);
    });
    h.advance(1000);
    EXPECT_EQ(alarmBoxes(), 1);
    const DialogRecord* box = nullptr;
    for (const DialogRecord& d : h.dialogs())
        if (d.title == "Alarm" && d.kind == DialogRecord::Kind::MessageBox) box = &d;
    ASSERT_NE(box, nullptr);
    // The message keeps the time at which it opened, 7:30:00, although the label has moved on to
    // 7:30:05.
    EXPECT_EQ(box->text, "The time is now 7:30:00 AM!");
    EXPECT_EQ(box->style, mb::OkOnly);
    EXPECT_EQ(shownBehindTheBox, "7:30:05 AM");
    ASSERT_EQ(sound->plays.size(), 1u);
    EXPECT_TRUE(sound->plays[0].background);
    // Disarming is what keeps the following minute of ticks silent; the stored time itself stays
    // and is offered again below.
    EXPECT_FALSE(clockState().AlarmArmed);
    h.advance(60'000);
    EXPECT_EQ(alarmBoxes(), 1);
    EXPECT_EQ(sound->plays.size(), 1u);

    // Asked again, the stored alarm is offered in the displayed form; cancelling clears it.
    answerInput(nullptr);
    option(kAlarm);
    EXPECT_EQ(offered.back(), "7:30:00 AM");
    EXPECT_EQ(clockState().AlarmTime, "");
}

TEST_F(ClockTest, UnreadableAnswersAreAskedForAgain) {
    struct Case {
        const char* name;
        std::vector<const char*> answers;  // null: cancel
        const char* stored;
        std::vector<std::string> prompts;
    };
    const std::string ask = "Enter alarm time (hh:mm AM/PM)";
    const std::string again = "Invalid alarm time.  Enter new alarm time (hh:mm AM/PM)";
    // "25:00" is refused like "abc". "12:00 AM" is stored as "00:00:00", which keeps a midnight
    // alarm distinct from the empty text that means no alarm.
    const Case cases[] = {
        {"readable at once", {"19:45"}, "19:45:00", {ask}},
        {"abc, then a time", {"abc", "8:15 PM"}, "20:15:00", {ask, again}},
        {"twice wrong", {"abc", "25:00", "12:00 AM"}, "00:00:00", {ask, again, again}},
        {"wrong, then empty", {"abc", ""}, "", {ask, again}},
        {"wrong, then cancelled", {"abc", nullptr}, "", {ask, again}},
        {"cancelled", {nullptr}, "", {ask}},
    };
    show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An alarm is stored and armed beforehand, so the cases that expect "" prove that it was
        // cleared.
        clockState() = {"11:00:00", true};
        offered.clear();
        // Dialog records pile up over the cases, so only those from this index on belong to the
        // current one.
        size_t before = h.dialogs().size();
        for (const char* a : c.answers) answerInput(a);
        option(kAlarm);
        EXPECT_EQ(clockState().AlarmTime, c.stored);
        std::vector<std::string> prompts;
        for (size_t i = before; i < h.dialogs().size(); ++i) prompts.push_back(h.dialogs()[i].text);
        EXPECT_EQ(prompts, c.prompts);
        // The repeated question offers the text just typed.
        if (offered.size() > 1) {
            // The first entry is the stored alarm's text; the second is the answer just refused,
            // which is "abc" in each case that asks twice.
            EXPECT_EQ(offered[1], "abc");
        }
    }
}

TEST_F(ClockTest, ATimeAlreadyPastSoundsTheNextDay) {
    setTime(10, 0, 0);
    show();
    // An earlier alarm still armed must not make the new one sound at once.
    answerInput("11:00");
    option(kAlarm);
    EXPECT_TRUE(clockState().AlarmArmed);
    answerInput("9:00");
    // At 10:00:00 an alarm for 9:00 is already past, so it is stored but left unarmed. Without
    // clearing the flag set for 11:00, the next tick would find it due.
    option(kAlarm);
    EXPECT_EQ(clockState().AlarmTime, "09:00:00");
    EXPECT_FALSE(clockState().AlarmArmed);
    h.advance(5000);
    EXPECT_EQ(alarmBoxes(), 0);

    // Passing midnight arms the stored alarm for the new day: 23:59:58 plus three seconds is
    // 0:00:01.
    setTime(23, 59, 58);
    h.advance(3000);
    EXPECT_EQ(time(), "12:00:01 AM");
    EXPECT_TRUE(clockState().AlarmArmed);
    // Jumps to two seconds before the alarm, so the second of the three ticks sounds it.
    setTime(8, 59, 58);
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.advance(3000);
    EXPECT_EQ(alarmBoxes(), 1);
    EXPECT_EQ(h.lastDialog()->text, "The time is now 9:00:00 AM!");
    EXPECT_EQ(sound->plays.size(), 1u);
}

TEST_F(ClockTest, MidnightAlarmSoundsEveryNight) {
    setTime(23, 59, 57);
    show();
    option(k24Hour);
    answerInput("12:00 AM");
    option(kAlarm);
    EXPECT_EQ(clockState().AlarmTime, "00:00:00");
    // The third tick lands on 0:00:00, where the new day arms the alarm and finds it due at once.
    // Its box must therefore have an answer waiting.
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.advance(5000);
    EXPECT_EQ(alarmBoxes(), 1);
    EXPECT_EQ(h.lastDialog()->text, "The time is now 0:00:00!");
    // A second midnight shows that sounding once does not use the alarm up: the change of day arms
    // it again.
    setTime(23, 59, 59);
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.advance(2000);
    EXPECT_EQ(alarmBoxes(), 2);
    EXPECT_EQ(sound->plays.size(), 2u);
}

TEST_F(ClockTest, AnAlarmThatFellDueDuringAStallSoundsOnce) {
    // The loop stands still (the command shell runs) across the alarm's time: the one tick
    // on return sounds it once.
    setTime(7, 0, 0);
    show();
    answerInput("7:30");
    option(kAlarm);
    h.advance(1000);
    EXPECT_TRUE(clockState().AlarmArmed);
    // From 7:00:01 this leads to 7:45:01 with no tick at 7:30:00, so the alarm must sound once its
    // time is reached or passed, not only on an exact match. The box names the time of the tick.
    h.clock().advance(45 * 60'000);
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    h.runUntilIdle();
    EXPECT_EQ(alarmBoxes(), 1);
    EXPECT_EQ(h.lastDialog()->text, "The time is now 7:45:01 AM!");
    h.advance(10'000);
    EXPECT_EQ(alarmBoxes(), 1);
    EXPECT_EQ(sound->plays.size(), 1u);
}

TEST_F(ClockTest, TheAlarmOutlivesTheWindowButSoundsOnlyWhileItIsLoaded) {
    setTime(7, 29, 58);
    show();
    answerInput("7:30 AM");
    option(kAlarm);
    h.advance(1000);
    h.press(keyOf(key::F(4), false, true));
    ASSERT_FALSE(h.app().isLoaded<frmClock>());
    // The alarm's time passes with no window loaded and so without ticks from it; the alarm stays
    // armed in clockState().
    h.advance(10'000);
    EXPECT_EQ(alarmBoxes(), 0);
    // Loaded again, its first tick sounds the alarm that was armed before.
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    show();
    EXPECT_EQ(alarmBoxes(), 1);
    // Sounding leaves the stored time in place.
    EXPECT_EQ(clockState().AlarmTime, "07:30:00");
    EXPECT_EQ(clock().timePattern(), "h:mm:ss AM/PM");
}

}  // namespace
}  // namespace scrivex
