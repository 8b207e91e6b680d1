// The application object: one event loop over one terminal, the desktop and its z-ordered
// windows, the modal stack, timers, the clipboard and the screen appearance table.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/forms/app_observer.h"
#include "platform/forms/appearance.h"
#include "platform/forms/form.h"
#include "platform/runtime/clock.h"
#include "platform/term/cell.h"
#include "platform/term/terminal.h"

namespace scrivex {

class Timer;

// Thrown by Application::end(); unwinds every reaction and modal loop up to run().
struct EndProgram {};

class Application {
  public:
    // One application at a time; the terminal and the clock outlive it.
    explicit Application(Terminal& terminal, Clock& clock);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living application, for the free-standing procedures whose calls name no window:
    // message and input boxes, the common-dialog procedures and start-up. Windows and
    // controls never use it; they are handed their application when they are loaded.
    // Undefined when there is none.
    static Application& instance();
    static bool exists();

    Terminal& terminal() { return terminal_; }
    Clock& clockSource() { return clock_; }
    int screenRows() const;
    int screenCols() const;
    ScreenAppearance& appearance() { return appearance_; }
    const ScreenAppearance& appearance() const { return appearance_; }

    // --- Clipboard: one text value ---
    const std::string& clipboardText() const { return clipboard_; }
    // Also offers the text to the terminal's own clipboard.
    void setClipboardText(std::string text);
    void clearClipboard() { clipboard_.clear(); }

    // --- Windows ---
    // The window of type F, loaded (constructed, then its Load reaction) if it is not.
    template <class F>
    F& form() {
        auto it = forms_.find(typeid(F));
        if (it != forms_.end() && it->second->loaded()) return static_cast<F&>(*it->second);
        auto owned = std::make_unique<F>();
        F& ref = *owned;
        adopt(typeid(F), std::move(owned));
        return ref;
    }
    // The window of type F if it is loaded, else nullptr.
    template <class F>
    F* loadedForm() const {
        auto it = forms_.find(typeid(F));
        return it != forms_.end() && it->second->loaded() ? static_cast<F*>(it->second.get())
                                                          : nullptr;
    }
    template <class F>
    bool isLoaded() const {
        return loadedForm<F>() != nullptr;
    }

    // A window owned elsewhere (message boxes): attach loads it, detach takes it away.
    void attach(Form& f);
    void detach(Form& f);

    // Windows from the bottom to the top.
    const std::vector<Form*>& zOrder() const { return zorder_; }
    Form* activeForm() const;
    void bringToFront(Form& f);

    // --- Event loop ---
    // Runs until end() or until no window is loaded. Returns the exit status.
    int run();
    // Ends the program at once: throws EndProgram.
    [[noreturn]] void end();
    bool ended() const { return ended_; }
    // Runs a nested loop until `f` is hidden or unloaded.
    void runModal(Form& f);
    int modalDepth() const { return static_cast<int>(modal_.size()); }
    Form* modalTop() const { return modal_.empty() ? nullptr : modal_.back(); }

    // Handles every event that is waiting and every timer that is due, then composes the
    // screen and presents it. Never blocks. Used by tests and DoEvents-style loops.
    void processPending();
    // Waits for the next event or timer (blocking), handles it, and presents the screen.
    void step();

    // --- Screen ---
    // Composes every window onto the desktop into the frame buffer, all of it.
    const CellBuffer& compose();
    // Everything on the screen must be composed again.
    void invalidate() {
        settled_ = false;
        damage_.whole = true;
    }
    // Only `area` (screen coordinates) must be composed again; the rest stands as composed.
    void invalidate(const Rect& area);
    // Composes what changed since the last present and hands the frame to the terminal.
    void present();
    // Tests: every partial composition is checked against a full one, and a cell that differs
    // (a change that did not report its area) raises ProgrammingError.
    void setCheckPartialRedraws(bool on) { checkPartial_ = on; }
    void beep();
    void setBusy(bool busy);
    bool busy() const { return busy_; }

    // Hands the terminal to another program and takes it back (command shell). Taking it
    // back redraws every window in full, fitted first to a screen that changed size.
    void suspendScreen();
    void resumeScreen();
    // The user's interactive shell, or one command line through the shell, run while the
    // screen steps aside; a command that fails leaves its complaint on the screen until a
    // key is pressed. Returns the exit status; raises a PlatformError when no process can
    // be started (the screen is back by then).
    int runShell();
    int runShellCommand(const std::string& commandLine);

    // --- Timers ---
    void addTimer(Timer* t);
    void removeTimer(Timer* t);
    // When the next running timer falls due (monotonic ms), or -1 when none runs.
    std::int64_t nextTimerDue() const;
    std::int64_t nowMs() const { return clock_.monotonicMs(); }

    // --- Watching from outside ---
    // Installs the observer (null removes it); it is not owned and outlives its installation.
    void setObserver(ApplicationObserver* o) { observer_ = o; }
    ApplicationObserver* observer() const { return observer_; }

  private:
    void adopt(std::type_index type, std::unique_ptr<Form> form);
    void dispatch(const InputEvent& e);
    void screenResized();
    void guarded(const std::function<void()>& work);
    void fireTimers();
    int nextTimerWait() const;
    void collectGarbage();
    // Composes the cells inside `clip` (screen coordinates) and leaves the others alone.
    void composeArea(const Rect& clip);
    // What beside the controls' own reports decides how the screen looks (windows, their
    // places, states, focus and menus, the colour table); a change means a full composition.
    void lookKey(std::vector<std::intptr_t>& key) const;
    void checkPartial(const Rect& area);
    // The icons of minimised windows on the last row, with their windows.
    std::vector<Rect> iconRects(std::vector<Form*>* owners) const;

    friend class Form;
    void formUnloaded(Form& f);
    void formShown(Form& f);
    void formHidden(Form& f);

    Terminal& terminal_;
    Clock& clock_;
    ScreenAppearance appearance_;
    std::string clipboard_;
    std::map<std::type_index, std::unique_ptr<Form>> forms_;
    std::vector<std::unique_ptr<Form>> graveyard_;  // unloaded, destroyed at top level
    std::vector<Form*> zorder_;
    std::vector<Form*> modal_;
    std::vector<Timer*> timers_;
    ApplicationObserver* observer_ = nullptr;
    CellBuffer frame_;
    Form* mouseOwner_ = nullptr;  // the window that got the press, for drag and release
    int reactionDepth_ = 0;       // > 0 while an event or timer is being handled
    // What must be composed again: everything, or the bounding box of the reported areas.
    struct Damage {
        bool whole = true;
        Rect area;
    } damage_;
    std::vector<std::intptr_t> lookKey_, lookKeyScratch_;
    bool checkPartial_ = false;
    // The last step ended by presenting the screen, and only timers can have changed it since.
    bool settled_ = false;
    std::uint64_t timerRuns_ = 0;  // timer events fired so far
    bool busy_ = false;
    bool ended_ = false;
};

// The living application (see Application::instance); inside a window's reactions app()
// means Form::app(), the window's own.
inline Application& app() {
    return Application::instance();
}

}  // namespace scrivex
