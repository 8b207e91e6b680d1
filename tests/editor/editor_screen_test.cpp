// The editor window's whole screen: title, menu bar, text area, scroll bars and the key line.
#include <gtest/gtest.h>

#include "editor/sdi_notepad.h"
#include "support/golden_screen.h"
#include "support/headless.h"

namespace scrivex {
namespace {

// Compares the complete picture, so a change to the title, a menu name, the key line or a scroll
// bar needs the rows below changed with it. Typing does not alter the title: it still says
// Untitled, with no mark for unsaved text.
TEST(EditorScreen, FreshWindowWithTwoTypedLines) {
    Headless h;
    h.run([&] { h.app().form<frmSDINotePad>().show(); });
    h.type("Dear Sir,");
    h.press(key::Enter);
    h.type("Thank you.");
    // 25 rows of 80 characters, blanks included. The frame, menu bar, horizontal scroll bar and
    // key line leave 20 rows for text, and the side borders and vertical bar leave 77 columns. The
    // horizontal bar is there because word wrap is off in a new window. Both thumbs sit next to
    // their first arrow, and the corner cell where the two bars would meet stays blank.
    const std::vector<std::string> expected = {
        "┌───────────────────────────── Scrivex: Untitled ──────────────────────────────┐",
        "│ File  Edit  Search  Desktop  Help                                  menu:ALT  │",
        "│Dear Sir,                                                                    ↑│",
        "│Thank you.                                                                   █│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ░│",
        "│                                                                             ↓│",
        "│←█░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░→ │",
        "│ Help F1    New F2    Open F3    Save F4    Print F5     DBase F10    Exit F9 │",
        "└──────────────────────────────────────────────────────────────────────────────┘",
    };
    // Reads the screen only now, after the last key has been handled, so the rows show both typed
    // lines.
    EXPECT_TRUE(screenIs(screenRows(h), expected));
}

}  // namespace
}  // namespace scrivex
