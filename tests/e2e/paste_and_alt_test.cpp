// The terminal's paste and Alt keys in the real binary: a bracketed paste goes into the focused
// text box as text (a pasted line break presses no default button), and Alt+letter opens a
// menu on a terminal that would otherwise send Alt as the eighth bit.
#include <gtest/gtest.h>

#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// Pastes `text` as the terminal's own paste does: bracketed, since the editor asks for it.
void paste(TmuxSession& s, const std::string& text) {
    ASSERT_EQ(s.tmux({"set-buffer", "--", text}), 0);
    ASSERT_EQ(s.tmux({"paste-buffer", "-p", "-d", "-t", "main"}), 0);
}

TEST(PasteEndToEnd, IntoTheEditorAndIntoTheNameBoxOfTheSaveDialog) {
    TempFolder dir;
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));

    paste(s, "Dear Madam,\nthank you for the caf\xc3\xa9.\n\xe2\x82\xac 5\n");
    ASSERT_TRUE(s.waitForText("│ 5 ")) << s.capture();
    std::vector<std::string> rows = lines(s.capture());
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(rows[2].find("│Dear Madam,"), 0u) << rows[2];
    EXPECT_EQ(rows[3].find("│thank you for the café."), 0u) << rows[3];
    EXPECT_EQ(rows[4].find("│ 5 "), 0u) << "the euro sign is no PC character: " << rows[4];

    // F6: the name box has the focus; a pasted name with a line break in it stays in the box
    // and the dialog stays open until Enter is pressed.
    s.sendKeys({"F6"});
    ASSERT_TRUE(s.waitForText("Scrivex  Save File As")) << s.capture();
    paste(s, "pasted\n.txt\n");
    ASSERT_TRUE(s.waitForText("pasted.txt")) << s.capture();
    EXPECT_NE(s.capture().find("Scrivex  Save File As"), std::string::npos) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: pasted.txt")) << s.capture();
    EXPECT_TRUE(s.waitUntil([&](const std::string&) {
        return readFile(dir / "pasted.txt") ==
               "Dear Madam,\r\nthank you for the caf\x82.\r\n 5\r\n\r\n";
    })) << readFile(dir / "pasted.txt");
}

// A stock xterm description (8 colours, meta key as the eighth bit unless told otherwise).
TEST(AltKeysEndToEnd, AltFOpensTheFileMenuUnderTermXterm) {
    TmuxSession::Options options;
    options.term = "xterm";
    TmuxSession s(SCRIVEX_BIN, options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    s.sendKeys({"M-f"});
    EXPECT_TRUE(s.waitForText("Open File")) << s.capture();
    s.sendKeys({"Escape"});
    // The byte an 8-bit-meta terminal sends for Alt+F ('f' with the eighth bit set) opens
    // it as well: no UTF-8 character starts with that byte alone.
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Open File") == std::string::npos;
    })) << s.capture();
    s.sendText("\xe6");
    EXPECT_TRUE(s.waitForText("Open File")) << s.capture();
}

}  // namespace
}  // namespace scrivex::e2e
