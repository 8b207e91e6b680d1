#include "accessories/clock/clock_form.h"

#include <optional>

#include "platform/forms/application.h"
#include "platform/forms/msgbox.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/datetime.h"
#include "platform/runtime/sound.h"

namespace scrivex {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec kLayout[] = {
    // kind     name            idx container top left h  w   caption  fg  bg  tab flags
    {K::Label,  "lblTime",      -1, "",        1,  3,  1, 11, "Time"},
    {K::Label,  "lblDate",      -1, "",        2,  3,  1, 11, "Date",  -1, -1, -1, cf::Hidden},
    {K::Timer,  "tmrClockTick", -1, "",        0,  0,  0,  0, ""},
};

constexpr MenuSpec kMenu[] = {
    // level name           idx caption        accel  flags
    {0,     "mnuSettings",   -1, "&Settings"},
    {1,     "mnuSetOptions",  0, "24 &Hour"},
    {1,     "mnuSetOptions",  1, "&Seconds",    {},    mf::Checked},
    {1,     "mnuSetOptions",  2, "&Date"},
    {1,     "mnuSetOptions",  3, "-"},
    {1,     "mnuSetOptions",  4, "A&larm..."},
    {1,     "mnuSetOptions",  5, "&About..."},
    {1,     "OptionsHelp",   -1, "Hel&p...."},
};
// clang-format on

constexpr int kRows = 7;
constexpr int kCols = 19;

constexpr int kOption24Hour = 0;
constexpr int kOptionSeconds = 1;
constexpr int kOptionDate = 2;
constexpr int kOptionAlarm = 4;
constexpr int kOptionAbout = 5;

constexpr const char* kDatePattern = "d/mmm/yy";
constexpr const char* kAlarmPattern = "hh:mm:ss";
constexpr const char* kAlarmTitle = "Alarm";
constexpr const char* kAlarmPrompt = "Enter alarm time (hh:mm AM/PM)";
constexpr const char* kAlarmAgainPrompt = "Invalid alarm time.  Enter new alarm time (hh:mm AM/PM)";

constexpr const char* kHelpLines[] = {
    " To set the Alarm, click on  ALARM... from the menu ",
    " and a dialogue box will appear. Enter the time you ",
    " wish for the alarm to sound, and press OK.         ",
    " Next press  CTRL + F9  to iconise the alarm clock. ",
    " When the  alarm  sounds a dialogue box will appear ",
    " that will inform you of the current time. To close ",
    " the alarm clock press CTRL + F4.                   ",
};

constexpr const char* kAboutLines[] = {
    "      Scrivex Alarm Clock      ", " A desktop accessory of the    ",
    " Scrivex text editor.          ", " Written by the Scrivex        ",
    " developers. Free software.    ",
};

// Fixed lines, each preceded by CR LF, so the text begins with an empty line.
template <std::size_t N>
std::string lineText(const char* const (&lines)[N]) {
    std::string text;
    for (const char* line : lines) text += std::string("\r\n") + line;
    return text;
}

// A time of day on the date `day`, for formatting with a pattern.
DateTime atTime(DateTime d, const TimeOfDay& t) {
    d.hour = t.hour;
    d.minute = t.minute;
    d.second = t.second;
    return d;
}

// Storing any alarm, even "", disarms it; the next tick arms it if its time is still ahead
// today.
void storeAlarm(std::string time) {
    ClockState& st = clockState();
    st.AlarmTime = std::move(time);
    st.AlarmArmed = false;
}

}  // namespace

ClockState& clockState() {
    static ClockState state;
    return state;
}

frmClock::frmClock() : Form("frmClock", FormStyle{.sizable = true}) {
    setCaption("Clock");
    move({0, 0, kRows, kCols});
    addControls(kLayout);
    setMenu(kMenu);

    tmrClockTick().onTimer = [this](int) { tmrClockTick_Timer(); };
    for (int i : {0, 1, 2, 4, 5})
        mnuSetOptions(i).onClick = [this](int index) { mnuSetOptions_Click(index); };
    menu("OptionsHelp").onClick = [this](int) { OptionsHelp_Click(); };
}

void frmClock::Form_Load() {
    // The layout's ticks: the 12-hour clock with seconds, no date.
    timePattern_ = "h:mm:ss AM/PM";
    tmrClockTick().setInterval(1000);
    // Centred, truncating: left 30, top 9 on an 80-by-25 screen.
    moveTo((app().screenRows() - height()) / 2, (app().screenCols() - width()) / 2);
    // The time shows at once; the alarm is left as it was.
    tmrClockTick_Timer();
}

void frmClock::Form_Resize() {
    // Minimised, the caption is the running time; shown again, the program's name.
    if (windowState() != WindowState::Minimized) setCaption("Scrivex");
    tmrClockTick_Timer();
}

void frmClock::tmrClockTick_Timer() {
    const DateTime now = app().clockSource().now();
    const std::string shown = formatDateTime(now, timePattern_);
    if (windowState() == WindowState::Minimized)
        setCaption(shown);
    else
        lblTime().setCaption(shown);
    if (mnuSetOptions(kOptionDate).checked())
        lblDate().setCaption(formatDateTime(now, kDatePattern));

    // The first tick of a new day arms the alarm: one set for midnight has no earlier time
    // that day to be armed by.
    ClockState& st = clockState();
    const std::int64_t today = daysFromCivil(now.year, now.month, now.day);
    if (lastTickDay_ >= 0 && today > lastTickDay_ && !st.AlarmTime.empty()) st.AlarmArmed = true;
    lastTickDay_ = today;

    // An empty alarm never arms: no time text is before "".
    const std::string nowText = timeText(now);
    if (!st.AlarmTime.empty() && nowText >= st.AlarmTime && st.AlarmArmed) {
        // Disarmed first, so the ticks that run while the box is open neither sound again
        // nor open a second box.
        st.AlarmArmed = false;
        playTune(kAlarmTune);
        messageBox("The time is now " + shown + "!", mb::OkOnly, kAlarmTitle);
    } else if (nowText < st.AlarmTime) {
        st.AlarmArmed = true;
    }
}

void frmClock::mnuSetOptions_Click(int index) {
    MenuItem& item = mnuSetOptions(index);
    switch (index) {
        case kOption24Hour:
        case kOptionSeconds:
            item.setChecked(!item.checked());
            break;
        case kOptionDate:
            item.setChecked(!item.checked());
            if (item.checked())
                lblDate().setCaption(formatDateTime(app().clockSource().now(), kDatePattern));
            lblDate().setVisible(item.checked());
            break;
        case kOptionAlarm:
            if (!setAlarm()) return;
            break;
        case kOptionAbout:
            showAbout();
            break;
        default:
            break;
    }
    if (!loaded()) return;
    timePattern_ = mnuSetOptions(kOptionSeconds).checked() ? "h:mm:ss" : "h:mm";
    if (!mnuSetOptions(kOption24Hour).checked()) timePattern_ += " AM/PM";
    tmrClockTick_Timer();
}

bool frmClock::setAlarm() {
    // The question offers the stored alarm in the form the clock shows. The answers are
    // kept here until one is readable or empty, so that a tick while the box is open never
    // sees a half-converted alarm and a rejected answer arms nothing.
    std::string offered;
    if (auto stored = parseTimeOfDay(clockState().AlarmTime))
        offered = formatDateTime(atTime(app().clockSource().now(), *stored), timePattern_);
    std::string answer = inputBox(kAlarmPrompt, kAlarmTitle, offered);
    while (!answer.empty()) {
        if (auto time = parseTimeOfDay(answer)) {
            storeAlarm(formatDateTime(atTime(app().clockSource().now(), *time), kAlarmPattern));
            return true;
        }
        answer = inputBox(kAlarmAgainPrompt, kAlarmTitle, answer);
        if (answer.empty()) {
            storeAlarm("");
            return false;
        }
    }
    storeAlarm("");
    return true;
}

void frmClock::showAbout() {
    messageBox(lineText(kAboutLines), mb::OkOnly | mb::Information, "Alarm Clock - About");
}

void frmClock::OptionsHelp_Click() {
    messageBox(lineText(kHelpLines), mb::OkOnly | mb::Information, "Alarm Clock - Help");
}

}  // namespace scrivex
