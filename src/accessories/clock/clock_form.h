// The alarm clock: a small window showing the time of day, updated every second, and
// optionally the date. Its Settings menu switches between the 12- and the 24-hour clock,
// turns the seconds and the date on and off, and sets a daily alarm that plays a tune and
// shows the time in a message box. Minimised, the window's caption shows the running time.
//
// The ticks come from the window's timer, so the alarm sounds only while the window is
// loaded. A tick late by more than a second (a long command, the command shell) is one
// tick, not a burst, so an alarm that fell due meanwhile sounds once.
#pragma once

#include <cstdint>
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace scrivex {

// The tune of the alarm, in the music macro language: 17 sixteenth notes, in the background.
inline constexpr const char* kAlarmTune = "MBT255L16O6CO4GEDCBT255L16O6CO4GEDCBT255L16O6CO4GEDC";

// The alarm. Lifetime: the whole run of the program, across closing and reopening the
// window (a test that starts a fresh application resets it by assigning {}).
struct ClockState {
    // "" (no alarm) or a time of day "hh:mm:ss" on the 24-hour clock, the form of the time
    // text, so the two compare correctly as text. Nothing else is ever stored here.
    std::string AlarmTime;
    // Set while the time of day is before the alarm time; the alarm sounds only when set.
    bool AlarmArmed = false;
};

ClockState& clockState();

class frmClock : public Form {
  public:
    frmClock();

    void Form_Load() override;
    void Form_Resize() override;

    // Reactions.
    void tmrClockTick_Timer();
    void mnuSetOptions_Click(int index);
    void OptionsHelp_Click();

    // The date-time pattern of the time shown; set again at every load.
    const std::string& timePattern() const { return timePattern_; }

    Label& lblTime() const { return get<Label>("lblTime"); }
    Label& lblDate() const { return get<Label>("lblDate"); }
    Timer& tmrClockTick() const { return get<Timer>("tmrClockTick"); }
    MenuItem& mnuSetOptions(int index) const { return menu("mnuSetOptions", index); }

  private:
    // Asks for the alarm time until it is readable or empty, then stores it. False when an
    // empty answer to the repeated question ended the option.
    bool setAlarm();
    void showAbout();

    std::string timePattern_;
    // The day (days since 1970) of the window's last tick, -1 before the first: a tick on a
    // later day is the first of a new day, which arms the alarm, even one set for midnight.
    std::int64_t lastTickDay_ = -1;
};

}  // namespace scrivex
