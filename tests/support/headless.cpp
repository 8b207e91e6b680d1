// The headless application that tests drive.
#include "support/headless.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>

#include "platform/base/cp437_unicode.h"
#include "platform/base/errors.h"
#include "platform/base/letter_case.h"

namespace scrivex {

namespace {

// The class name without its namespaces, as a window's name usually is.
std::string shortTypeName(std::type_index t) {
    int status = 0;
    // The demangled name is allocated with malloc, so it is copied into a string and then freed.
    // If demangling fails, the raw type name is used.
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && d ? d : t.name();
    std::free(d);
    auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace

Headless::Headless(int rows, int cols, DateTime start) : screen_(rows, cols), clock_(start) {
    app_ = std::make_unique<Application>(screen_, clock_);
    app_->setObserver(this);
    // Every test then also proves that what a step changed reported its area.
    app_->setCheckPartialRedraws(true);
}

// The answer is taken off the queue before it runs, because it may itself open a modal window and
// come back here, which must then get the next answer.
bool Headless::starved() {
    Form* top = app_->modalTop();
    if (answers_.empty() || !top) {
        std::string name = top ? toUtf8(top->caption()) : std::string();
        throw std::runtime_error("no input for modal window '" + name + "'");
    }
    auto answer = std::move(answers_.front());
    answers_.pop_front();
    answer(*top);
    return true;
}

// The class name is tried before the window name. The entry is erased before the throw, so a
// failure fires once and a second load succeeds, and the number is copied first because erasing
// destroys it.
void Headless::loading(std::type_index type, const Form& window) {
    for (const std::string& name : {shortTypeName(type), window.name()}) {
        auto it = loadFailures_.find(upperCase(name));
        if (it == loadFailures_.end()) continue;
        int number = it->second;
        loadFailures_.erase(it);
        throw PlatformError(number);
    }
}

void Headless::injectLoadFailure(std::string name, int errorNumber) {
    loadFailures_[upperCase(name)] = errorNumber;
}

// Keeps an index rather than a pointer, since a later push_back may move the records. A box opened
// over another gives the stack 0, 1, and closing then completes record 1 first.
void Headless::boxOpened(const BoxShown& box) {
    DialogRecord r;
    r.kind = box.kind;
    r.text = box.text;
    r.title = box.title;
    r.style = box.style;
    r.buttons = box.buttons;
    openDialogs_.push_back(dialogs_.size());
    dialogs_.push_back(std::move(r));
}

void Headless::boxClosed(int result, const std::string& input) {
    if (openDialogs_.empty()) return;
    DialogRecord& r = dialogs_[openDialogs_.back()];
    openDialogs_.pop_back();
    r.result = result;
    r.input = input;
    r.open = false;
}

// Destroys the application while the other members still exist. By default the answers and
// records, declared after app_, would go first, and a call back to this observer during shutdown
// would touch dead objects.
Headless::~Headless() {
    app_.reset();
}

void Headless::queueText(std::string_view cp437) {
    for (unsigned char c : cp437) screen_.queue(charKey(c));
}

void Headless::press(KeyEvent k) {
    screen_.queue(k);
    runUntilIdle();
}

void Headless::type(std::string_view cp437) {
    queueText(cp437);
    runUntilIdle();
}

void Headless::click(int row, int col) {
    screen_.queue(MouseEvent{MouseEvent::Kind::Press, row, col});
    screen_.queue(MouseEvent{MouseEvent::Kind::Release, row, col});
    runUntilIdle();
}

// The second press is sent as DoubleClick in place of Press, with its own release.
void Headless::doubleClick(int row, int col) {
    screen_.queue(MouseEvent{MouseEvent::Kind::Press, row, col});
    screen_.queue(MouseEvent{MouseEvent::Kind::Release, row, col});
    screen_.queue(MouseEvent{MouseEvent::Kind::DoubleClick, row, col});
    screen_.queue(MouseEvent{MouseEvent::Kind::Release, row, col});
    runUntilIdle();
}

void Headless::drag(int fromRow, int fromCol, int toRow, int toCol) {
    screen_.queue(MouseEvent{MouseEvent::Kind::Press, fromRow, fromCol});
    screen_.queue(MouseEvent{MouseEvent::Kind::Drag, toRow, toCol});
    screen_.queue(MouseEvent{MouseEvent::Kind::Release, toRow, toCol});
    runUntilIdle();
}

// After the program has ended this does nothing, so input queued later stays unprocessed.
void Headless::runUntilIdle() {
    if (ended_) return;
    try {
        app_->processPending();
    } catch (const EndProgram&) {
        ended_ = true;
    }
}

// With timers due in 30 and 80 ms, advance(100) stops at 30, at 80 and finally at 100. A timer
// already overdue runs without moving the clock back.
void Headless::advance(std::int64_t ms) {
    std::int64_t target = clock_.monotonicMs() + ms;
    // Step from one due time to the next so that each tick sees its own time.
    while (!ended_) {
        std::int64_t due = app_->nextTimerDue();
        if (due < 0 || due > target) break;
        if (due > clock_.monotonicMs()) clock_.advance(due - clock_.monotonicMs());
        runUntilIdle();
    }
    if (target > clock_.monotonicMs()) clock_.advance(target - clock_.monotonicMs());
    runUntilIdle();
}

// Exceptions other than EndProgram pass through to the test.
void Headless::run(const std::function<void()>& action) {
    try {
        action();
    } catch (const EndProgram&) {
        ended_ = true;
    }
    runUntilIdle();
}

void Headless::whenModal(std::function<void(Form& top)> answer) {
    answers_.push_back(std::move(answer));
}

// The pointer holds until the next box is recorded, which may move the vector's contents.
const DialogRecord* Headless::lastDialog() const {
    return dialogs_.empty() ? nullptr : &dialogs_.back();
}

std::string Headless::row(int r) {
    const CellBuffer& b = screen_.shown();
    if (r < 0 || r >= b.rows()) return {};
    std::string bytes;
    for (int c = 0; c < b.cols(); ++c) bytes += static_cast<char>(b.at(r, c).ch);
    return toUtf8(bytes);
}

std::string Headless::screenText() {
    std::string out;
    for (int r = 0; r < screen_.shown().rows(); ++r) {
        if (r) out += '\n';
        out += row(r);
    }
    return out;
}

Cell Headless::cell(int r, int c) {
    const CellBuffer& b = screen_.shown();
    return b.inside(r, c) ? b.at(r, c) : Cell{};
}

// Searches in code page 437, where one byte is one cell, so the offset found is the column. In
// UTF-8 an é earlier in the row would shift it by one. Text that runs over two rows is not found.
Point Headless::find(std::string_view utf8) {
    std::string needle = fromUtf8(utf8);
    const CellBuffer& b = screen_.shown();
    for (int r = 0; r < b.rows(); ++r) {
        std::string bytes;
        for (int c = 0; c < b.cols(); ++c) bytes += static_cast<char>(b.at(r, c).ch);
        auto at = bytes.find(needle);
        if (at != std::string::npos) return {r, static_cast<int>(at)};
    }
    return {-1, -1};
}

}  // namespace scrivex
