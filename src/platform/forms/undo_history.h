// The undo history of a text box: each step is one replacement of a range of the text, with
// the selection it was made from, so that it can be reversed and made again.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace scrivex {

// One replacement: at `pos`, `removed` gave way to `inserted`. `selStart` and `selLength` are
// the selection before the change, which undoing it brings back.
struct TextEdit {
    int pos = 0;
    std::string removed;
    std::string inserted;
    int selStart = 0;
    int selLength = 0;
};

class UndoHistory {
  public:
    // Typing and deleting merge into the step before when they carry on where it ended, so a
    // typed run, or a run of Backspace or Delete, is undone as one step.
    enum class Kind { Typing, Deleting, Other };

    // Records a change that was made; a new change forgets whatever had been undone.
    void record(TextEdit edit, Kind kind);
    // The step to reverse, moved to the redo side; none when there is nothing to undo.
    std::optional<TextEdit> undo();
    // The step to make again, moved back to the undo side.
    std::optional<TextEdit> redo();
    void clear();
    // Ends the newest step, so that the next change starts one of its own.
    void closeStep() { open_ = false; }
    bool canUndo() const { return !done_.empty(); }
    bool canRedo() const { return !undone_.empty(); }

  private:
    struct Step {
        TextEdit edit;
        Kind kind;
    };
    bool merge(const TextEdit& edit, Kind kind);
    void trim();

    // A deque: at the step limit every new step drops the oldest, which a vector would pay
    // for by moving all the others, once per key.
    std::deque<Step> done_;
    std::vector<Step> undone_;
    // Whether the newest step may still grow: undoing or redoing closes it.
    bool open_ = false;
    std::size_t bytes_ = 0;  // text held by done_, bounded so a long session stays small
};

}  // namespace scrivex
