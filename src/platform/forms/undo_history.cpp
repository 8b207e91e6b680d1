/*
 * Keeps the changes to a text on two stacks, one to undo and one to redo. Recording empties the
 * redo stack, tries to grow the newest step, else pushes a new one, and then drops the oldest
 * steps beyond the limits. Undo and redo move a step across and return a copy for the caller to
 * apply, since the text itself is not held here.
 */
#include "platform/forms/undo_history.h"

#include <algorithm>

namespace scrivex {

namespace {

// Far more than a 32,767-character document needs for a working session, and still small.
constexpr std::size_t kMaxSteps = 2000;
constexpr std::size_t kMaxBytes = 1 << 20;

std::size_t sizeOf(const TextEdit& e) {
    return e.removed.size() + e.inserted.size();
}

}  // namespace

bool UndoHistory::merge(const TextEdit& edit, Kind kind) {
    if (!open_ || done_.empty() || kind == Kind::Other || done_.back().kind != kind) return false;
    TextEdit& last = done_.back().edit;
    if (kind == Kind::Typing) {
        // A character typed over a selection starts a step of its own.
        if (!edit.removed.empty() || !last.removed.empty() ||
            edit.pos != last.pos + static_cast<int>(last.inserted.size()))
            return false;
        last.inserted += edit.inserted;
        return true;
    }
    if (!edit.inserted.empty() || !last.inserted.empty()) return false;
    // With "abc", Backspace removes "c" at 2, then "b" at 1: 1 + 1 == 2, so the step becomes "bc"
    // at 1.
    if (edit.pos + static_cast<int>(edit.removed.size()) == last.pos) {  // Backspace
        last.removed.insert(0, edit.removed);
        last.pos = edit.pos;
        return true;
    }
    if (edit.pos == last.pos) {  // Delete
        last.removed += edit.removed;
        return true;
    }
    return false;
}

void UndoHistory::record(TextEdit edit, Kind kind) {
    undone_.clear();
    // Counted before the edit is moved away; a merge joins the strings, so the sum holds either
    // way.
    bytes_ += sizeOf(edit);
    if (!merge(edit, kind)) done_.push_back({std::move(edit), kind});
    open_ = true;
    trim();
}

void UndoHistory::trim() {
    std::size_t drop = 0;
    // The newest step stays even when it alone exceeds kMaxBytes, so the latest change can still
    // be undone.
    while (done_.size() - drop > 1 && (done_.size() - drop > kMaxSteps || bytes_ > kMaxBytes)) {
        bytes_ -= sizeOf(done_[drop].edit);
        ++drop;
    }
    done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::optional<TextEdit> UndoHistory::undo() {
    open_ = false;
    if (done_.empty()) return std::nullopt;
    Step step = std::move(done_.back());
    done_.pop_back();
    bytes_ -= sizeOf(step.edit);
    TextEdit edit = step.edit;
    undone_.push_back(std::move(step));
    return edit;
}

std::optional<TextEdit> UndoHistory::redo() {
    open_ = false;
    if (undone_.empty()) return std::nullopt;
    Step step = std::move(undone_.back());
    undone_.pop_back();
    bytes_ += sizeOf(step.edit);
    TextEdit edit = step.edit;
    done_.push_back(std::move(step));
    return edit;
}

void UndoHistory::clear() {
    done_.clear();
    undone_.clear();
    open_ = false;
    bytes_ = 0;
}

}  // namespace scrivex
