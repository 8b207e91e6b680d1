// The headless application: the toolkit on a headless screen with scripted keys and mouse
// events and a fake clock. Tests drive real windows through it.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/forms/application.h"
#include "platform/runtime/clock.h"
#include "platform/term/headless_screen.h"

namespace scrivex {

// What a message box or input box showed, and what the user answered.
struct DialogRecord {
    using Kind = BoxShown::Kind;
    Kind kind = Kind::MessageBox;
    std::string text;  // message or prompt, code page 437
    std::string title;
    int style = 0;
    std::vector<std::string> buttons;  // captions as shown
    int result = 0;                    // button answer; for an input box 1 OK, 2 Cancel
    std::string input;                 // input box: the text returned
    bool open = true;
};

// A headless application for tests: screen, fake clock and application in one object.
//
// Modal windows: when a message box or dialog waits for input and the queue is empty, the
// next answer given with whenModal() runs (it sees the open window and usually queues keys);
// with none left, the loop throws std::runtime_error naming the waiting window, so a test
// that forgot to answer fails instead of hanging.
//
// It watches its application: every message and input box shown is recorded (dialogs()),
// and a window can be made to fail its next load (injectLoadFailure).
class Headless : private ApplicationObserver {
  public:
    explicit Headless(int rows = 25, int cols = 80, DateTime start = {1994, 3, 5, 14, 7, 0});
    ~Headless() override;
    Headless(const Headless&) = delete;
    Headless& operator=(const Headless&) = delete;

    Application& app() { return *app_; }
    HeadlessScreen& screen() { return screen_; }
    FakeClock& clock() { return clock_; }

    // Queue input (nothing runs until runUntilIdle or a modal loop takes it).
    void queueKey(KeyEvent k) { screen_.queue(k); }
    void queueKey(int code) { screen_.queue(keyOf(code)); }
    void queueText(std::string_view cp437);

    // Queue, then run until idle.
    void press(KeyEvent k);
    void press(int code) { press(keyOf(code)); }
    void type(std::string_view cp437);  // each byte as a typed character
    void click(int row, int col);
    void doubleClick(int row, int col);
    void drag(int fromRow, int fromCol, int toRow, int toCol);

    // Handles all queued input and due timers, then composes the screen. Catches EndProgram
    // (see ended()).
    void runUntilIdle();
    // Moves the fake clock on and runs the timers that fall due, in order.
    void advance(std::int64_t ms);
    // Runs `action` (a reaction the test calls directly) as the event loop would: catches
    // EndProgram, then runs until idle.
    void run(const std::function<void()>& action);
    bool ended() const { return ended_; }

    // Answers for the next modal waits, in order.
    void whenModal(std::function<void(Form& top)> answer);
    // The records of every message and input box shown so far.
    const std::vector<DialogRecord>& dialogs() const { return dialogs_; }
    const DialogRecord* lastDialog() const;

    // The next load of the window whose class or window name is `name` (case ignored) fails
    // with this error number, as if its Load reaction had raised it.
    void injectLoadFailure(std::string name, int errorNumber);

    // The screen as UTF-8 text, one row per line without trailing newline characters trimmed.
    std::string row(int r);
    std::string screenText();
    Cell cell(int r, int c);
    // Finds text on the screen (UTF-8); returns {-1,-1} when absent.
    Point find(std::string_view utf8);

  private:
    void loading(std::type_index type, const Form& window) override;
    void boxOpened(const BoxShown& box) override;
    void boxClosed(int result, const std::string& input) override;
    bool starved() override;

    HeadlessScreen screen_;
    FakeClock clock_;
    std::unique_ptr<Application> app_;
    std::deque<std::function<void(Form&)>> answers_;
    std::vector<DialogRecord> dialogs_;
    std::vector<std::size_t> openDialogs_;     // places in dialogs_, innermost last
    std::map<std::string, int> loadFailures_;  // upper-cased name -> error number
    bool ended_ = false;
};

}  // namespace scrivex
