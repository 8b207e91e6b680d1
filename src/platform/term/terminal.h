// The one small interface between the toolkit and a screen: the ncursesw terminal in real use,
// the headless screen in tests.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/geometry.h"
#include "platform/term/cell.h"
#include "platform/term/input.h"

namespace scrivex {

// What one present() cost; the benchmarks hold a bytes-per-keystroke budget with it.
struct OutputStats {
    std::uint64_t frames = 0;
    std::uint64_t bytesWritten = 0;
    std::uint64_t cellsWritten = 0;
    std::uint64_t cellsSkipped = 0;
};

// The rows [first, end) of a frame that can differ from the frame presented before it.
struct FrameRows {
    int first = 0;
    int end = std::numeric_limits<int>::max();
};

class Terminal {
  public:
    Terminal() = default;
    virtual ~Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // Rows and columns of the screen.
    virtual int rows() const = 0;
    virtual int cols() const = 0;

    // Makes the screen show `frame` (which has rows() x cols() cells; a frame of another size
    // is clipped or padded) with the caret at `caret`, or hidden. Sends only what changed.
    // Never throws. Rows outside `changed` hold the cells of the frame presented last, so
    // they are not compared again.
    virtual void present(const CellBuffer& frame, std::optional<Point> caret,
                         FrameRows changed) = 0;
    void present(const CellBuffer& frame, std::optional<Point> caret) {
        present(frame, caret, FrameRows{});
    }

    // Waits up to timeoutMs (-1 forever, 0 poll) for the next input event.
    virtual std::optional<InputEvent> readEvent(int timeoutMs) = 0;

    virtual void beep() = 0;

    // Hands the terminal back to normal mode (for the command shell) and takes it again.
    // suspend() gives the terminal the modes a shell expects: line editing, echo, flow
    // control and the signal keys. resume() puts the program's own modes back, takes the
    // terminal's size anew (it may have changed meanwhile) and forgets what the screen
    // showed, so that the next present() redraws it all.
    virtual void suspend() = 0;
    virtual void resume() = 0;
    // While suspended: waits for one key, read without echo, so that what another program
    // left on the screen can be read first. Keys typed before the call are dropped, and the
    // signal keys count as keys here.
    virtual void waitForKey() = 0;

    // Offers text to the terminal's own clipboard (OSC 52) where the terminal supports it.
    virtual void offerClipboard(const std::string& cp437Text) { (void)cp437Text; }

    virtual const OutputStats& stats() const = 0;
};

// Opens the real terminal on standard input and output: alternate screen, raw keys, mouse.
// With no terminal there (a pipe, CI) it returns nullptr and sets `error` to a one-line reason.
// The terminal is restored when the object is destroyed and on SIGTERM, SIGHUP, SIGINT and
// crash signals.
std::unique_ptr<Terminal> openTerminal(std::string& error);

}  // namespace scrivex
