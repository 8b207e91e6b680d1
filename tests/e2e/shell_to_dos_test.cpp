// Shell To DOS in the real binary: the notice, the user's own shell at its prompt with the
// terminal modes a shell needs, and the editor back with its text at the terminal's new
// size after "exit".
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

TEST(ShellToDosEndToEnd, ShellRunsWithItsModesAndTheEditorComesBack) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    // Started from a terminal without line editing, echo or flow control: the shell gets
    // them all the same.
    TmuxSession s("stty -icanon -echo -ixon; '" + std::string(SCRIVEX_BIN) + "'",
                  {80, 25, dir.path()});
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    s.sendText("hello shell");
    ASSERT_TRUE(s.waitForText("hello shell")) << s.capture();

    s.sendKeys({"C-h"});
    ASSERT_TRUE(s.waitForText("Please NOTE!")) << s.capture();
    const std::string notice = s.capture();
    EXPECT_NE(notice.find("Shell to DOS"), std::string::npos) << notice;
    EXPECT_NE(notice.find("To return to SCRIVEX from DOS"), std::string::npos) << notice;
    EXPECT_NE(notice.find("type  exit"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Cancel"), std::string::npos) << notice;
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Exit F9") == std::string::npos;
    })) << s.capture();

    s.sendText("echo ok-$((6*7))");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("ok-42")) << s.capture();
    // What typed text looks like: echoed as it is typed, and the modes a shell needs.
    EXPECT_NE(s.capture().find("echo ok-$((6*7))"), std::string::npos) << s.capture();
    s.sendText(
        "stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(icanon|echo|ixon|isig)$' | tr '\\n' ' '"
        "; echo '<modes'");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("<modes\n")) << s.capture();
    std::string modes;
    for (const std::string& l : lines(s.capture()))
        if (l.ends_with("<modes") && l.find("stty") == std::string::npos) modes = l;
    EXPECT_EQ(modes, "ixon isig icanon echo <modes") << s.capture();

    // A terminal resized in the shell: the editor comes back drawn at the new size.
    s.resizeTo(30, 100);
    s.sendText("exit");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Exit F9")) << s.capture();
    ASSERT_TRUE(s.waitForText("hello shell")) << s.capture();
    std::vector<std::string> rows = lines(s.capture());
    ASSERT_EQ(rows.size(), 30u) << s.capture();
    EXPECT_FALSE(rows[28].empty()) << "the desktop fills the larger screen\n" << s.capture();
    EXPECT_NE(rows[2].find("hello shell"), std::string::npos) << s.capture();

    // The editor has its own keys again: typing goes into the document.
    s.sendText("!");
    EXPECT_TRUE(s.waitForText("hello shell!")) << s.capture();
}

// Read Manual with no reader on PATH: the shell's complaint stays readable until a key.
TEST(ShellToDosEndToEnd, MissingManualComplaintWaitsForAKey) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession s("PATH='" + dir.path() + "' '" + std::string(SCRIVEX_BIN) + "'",
                  {80, 25, dir.path()});
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    s.sendText("my notes");
    ASSERT_TRUE(s.waitForText("my notes")) << s.capture();
    s.sendKeys({"M-h"});
    ASSERT_TRUE(s.waitForText("Read Manual")) << s.capture();
    s.sendKeys({"m"});
    ASSERT_TRUE(s.waitForText("Press any key to continue...")) << s.capture();
    const std::string complaint = s.capture();
    EXPECT_NE(complaint.find("manual"), std::string::npos) << complaint;
    EXPECT_NE(complaint.find("not found"), std::string::npos) << complaint;
    EXPECT_EQ(complaint.find("Exit F9"), std::string::npos) << complaint;
    // It stays until a key is pressed.
    usleep(300'000);
    EXPECT_NE(s.capture().find("Press any key to continue..."), std::string::npos);
    // Ctrl+C is a key like any other here, not an interrupt that would end the editor.
    s.sendKeys({"C-c"});
    ASSERT_TRUE(s.waitForText("Exit F9")) << s.capture();
    EXPECT_FALSE(s.exited());
    EXPECT_NE(s.capture().find("my notes"), std::string::npos) << s.capture();
    // The key went to the prompt, not into the document.
    s.sendText("!");
    EXPECT_TRUE(s.waitForText("my notes!")) << s.capture();
}

// The complaint and its prompt stay on the terminal's own screen after the program ends, and
// what the shell prints next starts on a line of its own rather than over the prompt.
TEST(ShellToDosEndToEnd, WhatFollowsTheKeyPromptStartsOnALineOfItsOwn) {
    TempFolder dir;
    ASSERT_FALSE(dir.path().empty());
    TmuxSession s("PATH='" + dir.path() + "' '" + std::string(SCRIVEX_BIN) + "'; echo AFTER",
                  {80, 25, dir.path()});
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    s.sendKeys({"M-h"});
    ASSERT_TRUE(s.waitForText("Read Manual")) << s.capture();
    s.sendKeys({"m"});
    ASSERT_TRUE(s.waitForText("Press any key to continue...")) << s.capture();
    s.sendKeys({"x"});
    ASSERT_TRUE(s.waitForText("Exit F9")) << s.capture();
    s.sendKeys({"F9"});
    ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS")) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForExit()) << s.capture();
    bool prompt = false;
    bool after = false;
    for (const std::string& row : lines(s.capture(false, true))) {
        if (row.rfind("Press any key to continue...", 0) == 0) prompt = true;
        if (row == "AFTER") after = true;
    }
    EXPECT_TRUE(prompt) << s.capture(false, true);
    EXPECT_TRUE(after) << s.capture(false, true);
}

}  // namespace
}  // namespace scrivex::e2e
