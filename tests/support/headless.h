// The headless application: the toolkit on a headless screen with scripted keys and mouse
// events and a fake clock. Tests drive real windows through it.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/forms/application.h"
#include "platform/runtime/clock.h"
#include "platform/term/headless_screen.h"

namespace scrivex {

// A headless application for tests: screen, fake clock and application in one object.
//
// Modal windows: when a message box or dialog waits for input and the queue is empty, the
// next answer given with whenModal() runs (it sees the open window and usually queues keys);
// with none left, the loop throws std::runtime_error naming the waiting window, so a test
// that forgot to answer fails instead of hanging.
class Headless {
  public:
    explicit Headless(int rows = 25, int cols = 80, DateTime start = {1994, 3, 5, 14, 7, 0});
    ~Headless();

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
    const std::vector<DialogRecord>& dialogs() { return app_->dialogLog(); }
    const DialogRecord* lastDialog();

    // The screen as UTF-8 text, one row per line without trailing newline characters trimmed.
    std::string row(int r);
    std::string screenText();
    Cell cell(int r, int c);
    // Finds text on the screen (UTF-8); returns {-1,-1} when absent.
    Point find(std::string_view utf8);

  private:
    HeadlessScreen screen_;
    FakeClock clock_;
    std::unique_ptr<Application> app_;
    std::deque<std::function<void(Form&)>> answers_;
    bool ended_ = false;
};

}  // namespace scrivex
