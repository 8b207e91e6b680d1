// The Desktop menu's calculator and alarm clock, opened from the editor.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>

#include "accessories/calculator/calc.h"
#include "accessories/clock/clock_form.h"
#include "editor/sdi_notepad.h"
#include "support/headless.h"
#include "support/recording_sound.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

// Ctrl+F4 closes the active window and Ctrl+F9 minimises it.
const KeyEvent kClose = keyOf(key::F(4), false, true);
const KeyEvent kMinimise = keyOf(key::F(9), false, true);

// Runs the editor with both accessories closed at the start. Their state is reached through
// calcState() and clockState() and outlives the windows, so each test resets it; otherwise an
// accumulator or an armed alarm could carry over from the test before.
class DesktopAccessories : public ::testing::Test {
  protected:
    DesktopAccessories() {
        calcState() = {};
        clockState() = {};
        h.run([&] { h.app().form<frmSDINotePad>().show(); });
    }
    Form* active() { return h.app().activeForm(); }
    // Counts the open windows by form name, which shows whether a second key press loaded another
    // copy.
    int windowsNamed(const std::string& name) {
        int n = 0;
        for (Form* f : h.app().zOrder())
            if (f->name() == name) ++n;
        return n;
    }

    Headless h;
};

TEST_F(DesktopAccessories, CtrlUShowsOneCalculatorAndBringsItToTheFront) {
    h.press(ctrlKey('U'));
    frmCalc* calc = h.app().loadedForm<frmCalc>();
    ASSERT_NE(calc, nullptr);
    EXPECT_EQ(active(), calc);
    // find() gives {-1, -1} when the text is not on the screen.
    EXPECT_NE(h.find("Scrivex-Calculator"), (Point{-1, -1}));
    h.type("7+8=");
    EXPECT_EQ(calc->lblReadout().caption(), "15");

    // Back to the editor, then Ctrl+U again: the same window comes to the front.
    h.run([&] { h.app().bringToFront(h.app().form<frmSDINotePad>()); });
    ASSERT_NE(active(), calc);
    h.press(ctrlKey('U'));
    EXPECT_EQ(active(), calc);
    EXPECT_EQ(windowsNamed("frmCalc"), 1);
    EXPECT_EQ(calc->lblReadout().caption(), "15");
}

TEST_F(DesktopAccessories, CalculatorClosedWithCtrlF4KeepsItsAccumulator) {
    h.press(ctrlKey('U'));
    h.type("6*2=");
    h.press(kClose);
    EXPECT_FALSE(h.app().isLoaded<frmCalc>());
    EXPECT_EQ(active(), &h.app().form<frmSDINotePad>());
    h.press(ctrlKey('U'));
    frmCalc& calc = h.app().form<frmCalc>();
    EXPECT_EQ(calc.lblReadout().caption(), "0");
    // The readout starts again at 0, but the accumulator still holds 12 from 6*2, so 50% gives 6.
    h.type("50%");
    EXPECT_EQ(calc.lblReadout().caption(), "6");
}

TEST_F(DesktopAccessories, CtrlKShowsTheClockAndRestoresItWhenMinimised) {
    h.press(ctrlKey('K'));
    frmClock* clock = h.app().loadedForm<frmClock>();
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(active(), clock);
    EXPECT_EQ(clock->lblTime().caption(), "2:07:00 PM");
    h.press(kMinimise);
    EXPECT_EQ(clock->windowState(), WindowState::Minimized);
    EXPECT_EQ(active(), &h.app().form<frmSDINotePad>());
    h.press(ctrlKey('K'));
    EXPECT_EQ(clock->windowState(), WindowState::Normal);
    // The caption carries the time only while the clock is minimised; restoring the window puts
    // the program name back.
    EXPECT_EQ(clock->caption(), "Scrivex");
    EXPECT_EQ(active(), clock);
    EXPECT_EQ(windowsNamed("frmClock"), 1);
    // Both accessories at once; each Desktop item fronts its own window.
    h.press(kMinimise);
    h.press(ctrlKey('U'));
    EXPECT_EQ(active(), h.app().loadedForm<frmCalc>());
    EXPECT_EQ(clock->windowState(), WindowState::Minimized);
    // The test clock has stood at 2:07:00 until here; 1000 ms make it 2:07:01, which the minimised
    // window shows as its caption.
    h.advance(1000);
    EXPECT_EQ(clock->caption(), "2:07:01 PM");
}

// The loop stands still while an outside program runs; the clock's one tick on return
// sounds an alarm that fell due meanwhile, once.
TEST_F(DesktopAccessories, AlarmDueWhileAProgramRunsSoundsOnceOnReturn) {
    testing_sound::SoundRecorder sound;
    testing_files::TempFolder dir;
    const std::string reader = dir / "manual";
    testing_files::writeFile(reader, "#!/bin/sh\nexit 0\n");
    ::chmod(reader.c_str(), 0755);
    const char* path = std::getenv("PATH");
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string savedPath = path ? path : "";
    ::setenv("PATH", dir.path().c_str(), 1);

    // One minute before the alarm set below.
    h.clock().set({1994, 3, 5, 7, 29, 0});
    h.press(ctrlKey('K'));
    h.whenModal([&](Form&) {
        h.queueText("7:30 AM");
        h.queueKey(key::Enter);
    });
    h.run([&] { h.app().form<frmClock>().mnuSetOptions_Click(4); });
    ASSERT_TRUE(clockState().AlarmArmed);
    h.run([&] { h.app().bringToFront(h.app().form<frmSDINotePad>()); });

    // Read Manual runs the reader through the shell, which takes an hour.
    h.whenModal([&](Form&) { h.queueKey(key::Enter); });
    // The clock jumps 60 * 60'000 ms, one hour, inside the same handler. It goes from 7:29 to 8:29
    // with no tick between, so 7:30 passes unnoticed until the loop runs again.
    h.run([&] {
        h.app().form<frmSDINotePad>().HelpManual_Click();
        h.clock().advance(60 * 60'000);
    });
    ::setenv("PATH", savedPath.c_str(), 1);
    // The screen is handed to the outside program once and taken back once.
    EXPECT_EQ(h.screen().suspends(), 1);
    EXPECT_EQ(h.screen().resumes(), 1);
    ASSERT_EQ(sound->plays.size(), 1u);
    ASSERT_FALSE(h.dialogs().empty());
    EXPECT_EQ(h.dialogs().back().title, "Alarm");
    // The message gives the time of the late tick, 8:29, not the 7:30 the alarm was set for.
    EXPECT_EQ(h.dialogs().back().text, "The time is now 8:29:00 AM!");
    // Another minute of ticks must not sound the same alarm again.
    h.advance(60'000);
    EXPECT_EQ(sound->plays.size(), 1u);
}

}  // namespace
}  // namespace scrivex
