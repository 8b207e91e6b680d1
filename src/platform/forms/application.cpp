// The application object: the event loop, windows, modal stack, timers and composing.
#include "platform/forms/application.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "platform/base/cp437_unicode.h"
#include "platform/base/letter_case.h"
#include "platform/forms/controls.h"
#include "platform/forms/msgbox.h"
#include "platform/forms/painter.h"
#include "platform/runtime/shell.h"

namespace scrivex {

namespace {

// The application that instance() returns. The one constructed last takes the place, and a
// destructor clears it only if it still points to that object.
Application* current = nullptr;

// Runs on leaving a scope, also by an exception.
template <class F>
struct OnExit {
    F f;
    ~OnExit() { f(); }
};
// Lets a guard be written as OnExit pop{lambda}, since the type of a lambda cannot be spelled out.
template <class F>
OnExit(F) -> OnExit<F>;

}  // namespace

Application::Application(Terminal& terminal, Clock& clock) : terminal_(terminal), clock_(clock) {
    current = this;
    frame_.resize(terminal_.rows(), terminal_.cols());
}

// The order matters. zorder_ and modal_ hold plain pointers, so they are emptied before the
// windows they point to are destroyed, and current is reset last so that instance() still answers
// while windows are being torn down.
Application::~Application() {
    zorder_.clear();
    modal_.clear();
    graveyard_.clear();
    forms_.clear();
    timers_.clear();
    if (current == this) current = nullptr;
}

// Dereferences without a check: where no application may exist, ask exists() first.
Application& Application::instance() {
    return *current;
}
bool Application::exists() {
    return current != nullptr;
}

int Application::screenRows() const {
    return terminal_.rows();
}
int Application::screenCols() const {
    return terminal_.cols();
}

void Application::setClipboardText(std::string text) {
    clipboard_ = std::move(text);
    terminal_.offerClipboard(clipboard_);
}

// --- Windows ---

void Application::adopt(std::type_index type, std::unique_ptr<Form> form) {
    if (observer_) observer_->loading(type, *form);
    // A window unloaded earlier may still wait in the graveyard; the new one takes its place.
    auto old = forms_.find(type);
    // The old window is parked in the graveyard rather than destroyed, because one of its own
    // reactions may still be running further up the stack.
    if (old != forms_.end()) {
        graveyard_.push_back(std::move(old->second));
        forms_.erase(old);
    }
    // The reference is taken before the pointer moves into the map. It stays good because the move
    // transfers ownership, not the window.
    Form& f = *form;
    forms_[type] = std::move(form);
    try {
        f.markLoaded(*this);
    } catch (...) {
        // A Load that fails leaves the window unloaded.
        f.hide();
        // formUnloaded moves the window to the graveyard, so f is still alive while the exception
        // travels on to the caller.
        f.markUnloaded();
        formUnloaded(f);
        throw;
    }
}

// Unlike adopt, this takes no ownership: the window never enters forms_, so it does not keep run()
// going and its owner must call detach before destroying it.
void Application::attach(Form& f) {
    f.markLoaded(*this);
}

void Application::detach(Form& f) {
    f.hide();
    f.markUnloaded();
    formHidden(f);
    // The pointer must leave modal_ as well as zorder_, or activeForm would go on returning a
    // window that its owner may destroy next.
    modal_.erase(std::remove(modal_.begin(), modal_.end(), &f), modal_.end());
}

// The latest modal window wins over the z-order, whose last element is the topmost window.
Form* Application::activeForm() const {
    if (!modal_.empty()) return modal_.back();
    return zorder_.empty() ? nullptr : zorder_.back();
}

void Application::bringToFront(Form& f) {
    auto it = std::find(zorder_.begin(), zorder_.end(), &f);
    if (it == zorder_.end()) return;
    if (it + 1 != zorder_.end()) {
        Form* top = activeForm();
        // A drop-down belongs to the active window, so it is closed before another window takes
        // the front.
        if (top && top != &f) top->closeMenu();
        zorder_.erase(it);
        zorder_.push_back(&f);
    }
    invalidate();
}

void Application::formShown(Form& f) {
    if (std::find(zorder_.begin(), zorder_.end(), &f) == zorder_.end()) {
        if (Form* top = activeForm()) top->closeMenu();
        zorder_.push_back(&f);
    } else {
        bringToFront(f);
    }
    invalidate();
}

void Application::formHidden(Form& f) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
    // Otherwise the next drag or release would still be sent to the window that has gone.
    if (mouseOwner_ == &f) mouseOwner_ = nullptr;
    invalidate();
}

void Application::formUnloaded(Form& f) {
    formHidden(f);
    for (auto it = forms_.begin(); it != forms_.end(); ++it)
        if (it->second.get() == &f) {
            // Ownership moves to the graveyard, so the caller may go on using f after this. An
            // attached window is not found in forms_ and stays with its owner.
            graveyard_.push_back(std::move(it->second));
            forms_.erase(it);
            break;
        }
}

// Parked windows are destroyed only when no modal loop and no event or timer reaction is on the
// stack, since any of those might still return into one of them.
void Application::collectGarbage() {
    if (modal_.empty() && reactionDepth_ == 0) graveyard_.clear();
}

// --- Event loop ---

int Application::run() {
    // Runs until no window in forms_ is loaded or the program ends. Garbage is collected between
    // steps, when the depth counters of the finished step have unwound.
    try {
        while (!ended_) {
            bool anyLoaded = false;
            for (const auto& [type, f] : forms_)
                if (f->loaded()) anyLoaded = true;
            if (!anyLoaded) break;
            step();
            collectGarbage();
        }
    } catch (const EndProgram&) {
        ended_ = true;
    }
    return 0;
}

void Application::end() {
    ended_ = true;
    // The exception unwinds every nested loop and reaction up to run(), so code after a call to
    // end() does not execute.
    throw EndProgram{};
}

// Runs a nested event loop until the window is hidden or unloaded or the program ends. While f is
// on modal_, collectGarbage destroys nothing, so the loop can still ask an unloaded window whether
// it is loaded.
void Application::runModal(Form& f) {
    modal_.push_back(&f);
    OnExit pop{[this, &f] {
        // Searched for rather than popped from the back, because detach may already have removed
        // it.
        auto it = std::find(modal_.begin(), modal_.end(), &f);
        if (it != modal_.end()) modal_.erase(it);
        invalidate();
    }};
    invalidate();
    while (f.loaded() && f.visible() && !ended_) step();
}

void Application::step() {
    // The frame presented at the end of the last step still stands unless a timer ran since
    // or something outside the loop invalidated the screen: composing it again would cost a
    // whole screen's painting per key for nothing.
    const std::uint64_t ticks = timerRuns_;
    guarded([this] { fireTimers(); });
    if (!settled_ || timerRuns_ != ticks) present();
    // Cleared before the event is handled, so a modal loop started by that event presents the
    // screen in its first step instead of trusting the frame drawn before it.
    settled_ = false;
    // 0 means a timer is already due and the read must not block; -1 means no timer is running.
    int wait = nextTimerWait();
    std::optional<InputEvent> e = terminal_.readEvent(wait);
    if (e) {
        guarded([this, &e] { dispatch(*e); });
    } else if (observer_ && wait != 0) {
        // No input can come and no timer is due: the observer answers, or the wait fails.
        if (!observer_->starved()) throw std::runtime_error("no input while waiting for a window");
    }
    guarded([this] { fireTimers(); });
    present();
    settled_ = true;
}

// Only platform errors and memory exhaustion end in a box. A ProgrammingError, or the
// runtime_error of a starved loop, passes through to the caller.
void Application::guarded(const std::function<void()>& work) {
    // A platform error that no reaction handled is reported and the program goes on, so a
    // failure in one command never costs the user the documents still open.
    std::string text;
    try {
        work();
        return;
    } catch (const PlatformError& e) {
        text = e.text();
    } catch (const std::bad_alloc&) {
        text = errorText(kErrOutOfMemory);
    }
    Form* active = activeForm();
    // Shown after the handlers have ended, which is why the text was copied out of the exception
    // first.
    messageBox(text, mb::OkOnly | mb::Exclamation, active ? active->caption() : "");
}

// Handles everything already queued without waiting for more, firing due timers between events.
// Called from inside a reaction, its collectGarbage does nothing, because reactionDepth_ is above
// 0.
void Application::processPending() {
    guarded([this] { fireTimers(); });
    while (auto e = terminal_.readEvent(0)) {
        guarded([this, &e] { dispatch(*e); });
        guarded([this] { fireTimers(); });
    }
    collectGarbage();
    present();
}

namespace {

// Counts the reactions in progress. The destructor takes the count back on an exception too; a
// count left too high would stop collectGarbage from ever freeing a window.
struct DepthGuard {
    int& depth;
    explicit DepthGuard(int& d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};

}  // namespace

// Lays out the minimized windows from left to right on the bottom row, for drawing and for mouse
// hits alike. The 2 extra columns hold the brackets and one blank column separates icons: captions
// of 4 and 6 characters give columns 0-5 and 7-14. Entry i of owners belongs to rectangle i.
std::vector<Rect> Application::iconRects(std::vector<Form*>* owners) const {
    std::vector<Rect> rects;
    int col = 0;
    int row = screenRows() - 1;
    for (Form* f : zorder_) {
        if (f->windowState() != WindowState::Minimized) continue;
        int w = static_cast<int>(f->caption().size()) + 2;
        rects.push_back({row, col, 1, w});
        if (owners) owners->push_back(f);
        col += w + 1;
    }
    return rects;
}

void Application::dispatch(const InputEvent& e) {
    DepthGuard depth(reactionDepth_);
    // A key or a paste reports what it changes (a control its area, anything more the whole
    // screen); other events redraw everything.
    if (!std::holds_alternative<KeyEvent>(e) && !std::holds_alternative<PasteEvent>(e))
        invalidate();
    if (const auto* k = std::get_if<KeyEvent>(&e)) {
        Form* f = activeForm();
        if (!f) return;
        // A minimized window reacts to plain Enter, which restores it, and swallows other keys.
        if (f->windowState() == WindowState::Minimized) {
            if (k->code == key::Enter && !k->ctrl && !k->alt)
                f->setWindowState(WindowState::Normal);
            return;
        }
        f->handleKey(*k);
        return;
    }
    if (const auto* m = std::get_if<MouseEvent>(&e)) {
        using K = MouseEvent::Kind;
        // With a modal window open, the mouse goes to it wherever the pointer is, so no click can
        // raise or restore another window.
        if (Form* top = modalTop()) {
            top->handleMouse(*m);
            return;
        }
        Point p{m->row, m->col};
        // The window that took the press also gets the drags and the release, even when the
        // pointer has left it. On release the capture is dropped before the handler runs, so a
        // modal loop started there does not inherit it.
        if ((m->kind == K::Drag || m->kind == K::Release) && mouseOwner_) {
            Form* owner = mouseOwner_;
            if (m->kind == K::Release) mouseOwner_ = nullptr;
            owner->handleMouse(*m);
            return;
        }
        Form* active = activeForm();
        // The active window is offered the event first. Dispatch stops here only if the window
        // accepts it and the position lies inside its rectangle.
        if (active && active->windowState() != WindowState::Minimized && active->handleMouse(*m) &&
            active->rect().contains(p)) {
            if (m->kind == K::Press) mouseOwner_ = active;
            return;
        }
        if (m->kind == K::Press || m->kind == K::DoubleClick) {
            std::vector<Form*> owners;
            auto icons = iconRects(&owners);
            for (std::size_t i = 0; i < icons.size(); ++i)
                if (icons[i].contains(p)) {
                    owners[i]->setWindowState(WindowState::Normal);
                    return;
                }
        }
        // Walks from the topmost window down, so where windows overlap the one the user sees gets
        // the click.
        for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
            Form* f = *it;
            if (f == active || f->windowState() == WindowState::Minimized) continue;
            if (!f->rect().contains(p)) continue;
            // Other events end at the first window hit: moving over a background window neither
            // raises it nor reaches those below.
            if (m->kind != K::Press && m->kind != K::DoubleClick) return;
            bringToFront(*f);
            f->handleMouse(*m);
            mouseOwner_ = f;
            // Leaving at once is required: bringToFront reordered zorder_, which invalidates the
            // loop's iterators.
            return;
        }
        return;
    }
    if (std::holds_alternative<ResizeEvent>(e)) {
        screenResized();
        return;
    }
    if (const auto* p = std::get_if<PasteEvent>(&e)) {
        Form* f = activeForm();
        if (f && f->windowState() != WindowState::Minimized) f->handlePaste(*p);
        return;
    }
    if (std::holds_alternative<RefusedCharEvent>(e)) beep();
}

// Hidden windows are fitted too, through forms_, so they have the right size when shown later.
// zorder_ adds the attached windows on screen, which forms_ does not know.
void Application::screenResized() {
    frame_.resize(screenRows(), screenCols());
    std::vector<Form*> all;
    for (const auto& [type, f] : forms_) all.push_back(f.get());
    for (Form* f : zorder_)
        if (std::find(all.begin(), all.end(), f) == all.end()) all.push_back(f);
    for (Form* f : all) f->fitScreen();
}

// --- Timers ---

void Application::addTimer(Timer* t) {
    if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void Application::removeTimer(Timer* t) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), t), timers_.end());
}

// Works in two passes: it collects the due timers, earliest first, then runs them. The separate
// list is needed because a reaction may add or remove entries in timers_.
void Application::fireTimers() {
    DepthGuard depth(reactionDepth_);
    std::int64_t now = nowMs();
    std::vector<Timer*> due;
    for (Timer* t : timers_)
        if (t->running() && t->form().loaded() && t->nextDue() <= now) due.push_back(t);
    std::sort(due.begin(), due.end(),
              [](Timer* a, Timer* b) { return a->nextDue() < b->nextDue(); });
    for (Timer* t : due) {
        // A reaction may have stopped or destroyed another timer in the meantime.
        if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) continue;
        // Asked again because an earlier reaction in this pass may have stopped the timer,
        // unloaded its window or moved its due time. The search above compares pointers only, so a
        // destroyed timer is never dereferenced.
        if (!t->running() || !t->form().loaded() || t->nextDue() > now) continue;
        // Restarting from now rather than from the due time: a loop that fell far behind
        // gets one tick, not a burst.
        t->restart(now);
        // step compares this count with its earlier value to learn that the frame may be out of
        // date.
        ++timerRuns_;
        // The restart comes before the reaction, so a modal loop opened inside it does not find
        // the same timer still due.
        if (t->onTimer) t->onTimer(t->index());
    }
}

std::int64_t Application::nextTimerDue() const {
    std::int64_t best = -1;
    for (Timer* t : timers_)
        if (t->running() && t->form().loaded() && (best < 0 || t->nextDue() < best))
            best = t->nextDue();
    return best;
}

// Milliseconds until the next timer, or -1 for none. Due at 5000 with the clock at 4800 gives 200,
// and an overdue timer gives 0. The cap of 1,000,000 keeps the value within int; a loop that wakes
// early just computes the wait again.
int Application::nextTimerWait() const {
    std::int64_t due = nextTimerDue();
    if (due < 0) return -1;
    std::int64_t wait = due - nowMs();
    if (wait < 0) wait = 0;
    if (wait > 1'000'000) wait = 1'000'000;
    return static_cast<int>(wait);
}

// --- Screen ---

void Application::invalidate(const Rect& area) {
    // Cleared even for an empty area, so the next step presents again in any case.
    settled_ = false;
    if (damage_.whole || area.empty()) return;
    Rect& d = damage_.area;
    if (d.empty()) {
        d = area;
        return;
    }
    // Damage is kept as one bounding rectangle, which may cover untouched cells. Row 2, columns
    // 0-9 and row 5, columns 20-24 together give rows 2-5, columns 0-24.
    const int top = std::min(d.top, area.top), left = std::min(d.left, area.left);
    const int bottom = std::max(d.bottom(), area.bottom());
    const int right = std::max(d.right(), area.right());
    d = {top, left, bottom - top, right - left};
}

// Collects what decides the look of the whole screen: its size, the appearance table's generation,
// the active window, and the windows in stacking order with what each adds. Two equal keys let
// present repaint only the damaged area.
void Application::lookKey(std::vector<std::intptr_t>& key) const {
    key.clear();
    key.push_back(screenRows());
    key.push_back(screenCols());
    key.push_back(static_cast<std::intptr_t>(appearance_.generation()));
    key.push_back(reinterpret_cast<std::intptr_t>(activeForm()));
    for (const Form* f : zorder_) {
        key.push_back(reinterpret_cast<std::intptr_t>(f));
        f->appendLookKey(key);
    }
}

const CellBuffer& Application::compose() {
    if (frame_.rows() != screenRows() || frame_.cols() != screenCols())
        frame_.resize(screenRows(), screenCols());
    composeArea({0, 0, frame_.rows(), frame_.cols()});
    // Recording the key and clearing the damage together makes this full frame the base for later
    // partial redraws.
    lookKey(lookKey_);
    damage_ = {false, {}};
    return frame_;
}

// Paints from back to front: wallpaper, icons, windows with their shadows, then the overlay. Every
// layer is drawn again inside the clip, so a partial redraw must end up with the same cells as a
// full one.
void Application::composeArea(const Rect& clip) {
    Painter screen(frame_, {0, 0}, clip.intersect({0, 0, frame_.rows(), frame_.cols()}));
    const ScreenAppearance& look = appearance_;
    auto colour = [&](int entry) { return lookColour(look, entry); };
    screen.fill(screen.clip(), static_cast<std::uint8_t>(look.get(look::Wallpaper)),
                colour(look::DesktopFg), colour(look::DesktopBg));

    std::vector<Form*> owners;
    auto icons = iconRects(&owners);
    for (std::size_t i = 0; i < icons.size(); ++i) {
        Form* f = owners[i];
        bool active = f == activeForm();
        Colour b = colour(active ? look::TitleBg : look::MenuBg);
        Colour fg = colour(active ? look::TitleFg : look::MenuFg);
        screen.text(icons[i].top, icons[i].left, "[" + f->caption() + "]", fg, b);
    }

    Form* active = activeForm();
    for (Form* f : zorder_) {
        if (f->windowState() == WindowState::Minimized) continue;
        // The window with its shadow, two columns right and one row down.
        const Rect& r = f->rect();
        if (Rect{r.top, r.left, r.height + 1, r.width + 2}.intersect(screen.clip()).empty())
            continue;
        f->paint(screen, f == active);
        if (look.shadow()) {
            // Two columns to the right (one row down) and the row below (two columns in).
            const Rect& r = f->rect();
            // For a window at row 2, column 5, 4 high and 10 wide, this shades columns 15 and 16
            // in rows 3-6, and the loop below shades row 6, columns 7-14. The corner belongs to
            // the first loop, so no cell is shaded twice.
            for (int y = r.top + 1; y <= r.bottom(); ++y) {
                screen.shade(y, r.right(), 8, 0);
                screen.shade(y, r.right() + 1, 8, 0);
            }
            for (int x = r.left + 2; x < r.right(); ++x) screen.shade(r.bottom(), x, 8, 0);
        }
    }
    // Painted after the loop so that no window or shadow drawn later can cover it.
    if (active && active->windowState() != WindowState::Minimized) active->paintOverlay(screen);
}

void Application::present() {
    // Most keys change one control: only its area is composed again, unless something that
    // decides the whole screen's look changed too. An open drop-down shows menu items, which
    // report no changes of their own.
    if (Form* f = activeForm(); f && f->menuOpen()) damage_.whole = true;
    if (frame_.rows() != screenRows() || frame_.cols() != screenCols()) damage_.whole = true;
    if (!damage_.whole) {
        // Built in a second vector so that it can be compared with the key of the last full
        // composition.
        lookKey(lookKeyScratch_);
        if (lookKeyScratch_ != lookKey_) damage_.whole = true;
    }
    FrameRows changed;
    if (damage_.whole) {
        compose();
    } else {
        // Copied because damage_ is reset before the area is last used.
        const Rect area = damage_.area;
        if (!area.empty()) composeArea(area);
        damage_ = {false, {}};
        if (checkPartial_) checkPartial(area);
        // The end row is exclusive: an area of height 2 at row 3 gives 3 to 5, and an empty area
        // gives a range without rows.
        changed = {area.top, area.empty() ? area.top : area.bottom()};
    }
    std::optional<Point> caret;
    if (Form* f = activeForm()) caret = f->caret();
    // The terminal's own diff decides what changed; it sends nothing for an unchanged frame.
    terminal_.present(frame_, caret, changed);
}

// Composes the whole screen again and throws at the first cell where the partial redraw differs,
// naming the area that was reported. The copy is needed because compose paints over frame_.
void Application::checkPartial(const Rect& area) {
    const CellBuffer partial = frame_;
    compose();
    for (int r = 0; r < frame_.rows(); ++r)
        for (int c = 0; c < frame_.cols(); ++c) {
            const Cell& want = frame_.at(r, c);
            const Cell& got = partial.at(r, c);
            if (got == want) continue;
            throw ProgrammingError((area.empty() ? std::string("a step that reported no change")
                                                 : "a redraw of rows " + std::to_string(area.top) +
                                                       "-" + std::to_string(area.bottom() - 1) +
                                                       ", columns " + std::to_string(area.left) +
                                                       "-" + std::to_string(area.right() - 1)) +
                                   " left row " + std::to_string(r) + " column " +
                                   std::to_string(c) + " showing '" +
                                   std::string(1, static_cast<char>(got.ch)) + "' instead of '" +
                                   std::string(1, static_cast<char>(want.ch)) +
                                   "': something changed it without reporting its area");
        }
}

void Application::beep() {
    terminal_.beep();
}

void Application::setBusy(bool busy) {
    busy_ = busy;
}

void Application::suspendScreen() {
    terminal_.suspend();
}

namespace {

// The screen's side of a shell run: the terminal steps aside and comes back redrawn.
class ScreenShellHost final : public ShellHost {
  public:
    explicit ScreenShellHost(Application& a) : app_(a) {}
    void suspend() override { app_.suspendScreen(); }
    void resume() override { app_.resumeScreen(); }
    void waitForKey() override { app_.terminal().waitForKey(); }

  private:
    Application& app_;
};

}  // namespace

int Application::runShell() {
    ScreenShellHost host(*this);
    return runInteractiveShell(host);
}

int Application::runShellCommand(const std::string& commandLine) {
    ScreenShellHost host(*this);
    return runCommandLine(host, commandLine);
}

void Application::resumeScreen() {
    // The frame still has the size from before the suspension, which is what the terminal's size
    // is compared with after it resumes.
    const int rows = frame_.rows();
    const int cols = frame_.cols();
    terminal_.resume();
    // The windows fit a screen that changed size while it was away at once, before the
    // redraw, rather than when the terminal's own resize report is read.
    if (screenRows() != rows || screenCols() != cols) screenResized();
    // Without this, present would repaint only the recorded damage, although the shell's output
    // has taken the place of the whole screen.
    invalidate();
    present();
}

}  // namespace scrivex
