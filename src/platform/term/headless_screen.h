// The headless screen: a terminal of any size in memory, fed scripted input. Tests show
// real windows on it and read back what it shows.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/term/capabilities.h"
#include "platform/term/terminal.h"

namespace scrivex {

class AnsiWriter;

class HeadlessScreen final : public Terminal {
  public:
    HeadlessScreen(int rows, int cols);
    ~HeadlessScreen() override;

    // From now on, each frame also goes through the terminal writer for a terminal of these
    // capabilities, as the real terminal's would; sent() collects the bytes it would write.
    void emulate(const TerminalCaps& caps);
    const std::string& sent() const { return sent_; }
    void clearSent() { sent_.clear(); }

    int rows() const override { return rows_; }
    int cols() const override { return cols_; }
    using Terminal::present;
    // A row outside `changed` that differs from what is shown breaks the caller's promise:
    // ProgrammingError.
    void present(const CellBuffer& frame, std::optional<Point> caret, FrameRows changed) override;
    std::optional<InputEvent> readEvent(int timeoutMs) override;  // never waits
    void beep() override { ++beeps_; }
    void suspend() override { ++suspends_; }
    void resume() override { ++resumes_; }
    void waitForKey() override { ++keyWaits_; }
    void offerClipboard(const std::string& text) override { offered_ = text; }
    const OutputStats& stats() const override { return stats_; }

    void queue(InputEvent e) { input_.push_back(std::move(e)); }
    bool hasInput() const { return !input_.empty(); }
    // Changes the size and queues the resize event.
    void resize(int rows, int cols);

    const CellBuffer& shown() const { return shown_; }
    std::optional<Point> caretShown() const { return caret_; }
    int beeps() const { return beeps_; }
    int suspends() const { return suspends_; }
    int resumes() const { return resumes_; }
    int keyWaits() const { return keyWaits_; }
    const std::string& offeredClipboard() const { return offered_; }

  private:
    int rows_;
    int cols_;
    std::deque<InputEvent> input_;
    CellBuffer shown_;
    std::optional<Point> caret_;
    int beeps_ = 0;
    int suspends_ = 0;
    int resumes_ = 0;
    int keyWaits_ = 0;
    std::string offered_;
    OutputStats stats_;
    bool presentedOnce_ = false;
    std::unique_ptr<AnsiWriter> writer_;
    std::string sent_;
};

}  // namespace scrivex
