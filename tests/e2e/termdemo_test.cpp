// The real terminal backend end to end: the toolkit demo program in tmux.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/run_program.h"
#include "e2e/tmux_session.h"

namespace scrivex::e2e {
namespace {

const std::string kDemo = TERMDEMO_BIN;

// The demo, then a line that proves the shell got the terminal back, with the tty modes the
// demo must have restored (canonical input, echo, flow control, signals).
std::string demoCommand() {
    return "'" + kDemo +
           "'; echo DEMO-EXITED $?; stty -a | tr ' ;' '\\n\\n' | "
           "grep -E '^-?(icanon|echo|ixon|isig)$' | tr '\\n' ' '; echo MODES-END";
}

class TermDemo : public ::testing::Test {
  protected:
    void SetUp() override {
        if (kDemo.empty()) GTEST_SKIP() << "termdemo was not built";
        session_ = std::make_unique<TmuxSession>(demoCommand());
        ASSERT_TRUE(session_->started()) << "tmux could not start";
        ASSERT_TRUE(session_->waitForText("Terminal Demo")) << session_->capture();
    }
    // The row of labels: which key and which mouse event arrived last.
    bool waitForStatus(const std::string& text) { return session_->waitForText(text, 5000); }
    // Ends the demo through its menu and checks the terminal was given back in normal mode.
    void exitAndCheckRestored(const std::string& status = "DEMO-EXITED 0") {
        ASSERT_TRUE(session_->waitForText("MODES-END")) << session_->capture();
        // With the history: tmux may scroll a line off when the pane's shell ends.
        std::string screen = session_->capture(false, true);
        EXPECT_NE(screen.find(status), std::string::npos) << screen;
        EXPECT_EQ(screen.find("Terminal Demo"), std::string::npos)
            << "the alternate screen is still up:\n"
            << screen;
        std::string modes = screen.substr(0, screen.find("MODES-END"));
        modes = modes.substr(modes.rfind('\n') + 1);
        for (const char* m : {"icanon", "isig", "echo", "ixon"}) {
            EXPECT_NE((" " + modes).find(std::string(" ") + m + " "), std::string::npos)
                << m << ": " << modes;
            EXPECT_EQ(modes.find(std::string("-") + m), std::string::npos) << m << ": " << modes;
        }
    }
    std::unique_ptr<TmuxSession> session_;
};

TEST_F(TermDemo, KeysArriveAsTheToolkitNamesThem) {
    struct Case {
        std::vector<std::string> keys;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {{"F5"}, "Last: F5 "},
        {{"F2"}, "Last: Open (F2)"},  // a menu accelerator
        {{"C-s"}, "Last: Save (Ctrl+S)"},
        {{"C-q"}, "Last: Ctrl+Q"},  // flow control is off
        {{"C-c"}, "Last: Ctrl+C"},  // and so are signals
        {{"M-z"}, "Last: Alt+Z"},
        {{"S-Left"}, "Last: Shift+Left"},
        {{"S-Up"}, "Last: Shift+Up"},
        {{"S-End"}, "Last: Shift+End"},
        {{"Home"}, "Last: Home "},  // sent as Esc [ 1 ~, which this terminfo entry lacks
        {{"End"}, "Last: End "},
        {{"S-PPage"}, "Last: Shift+PgUp"},
        {{"C-Right"}, "Last: Ctrl+Right"},
        {{"BSpace"}, "Last: Bksp"},
        {{"C-h"}, "Last: Ctrl+H"},
        {{"F12"}, "Last: F12"},
        {{"BTab"}, "Last: Shift+Tab"},
    };
    for (const Case& c : cases) {
        for (const std::string& k : c.keys) session_->sendKeys({k});
        EXPECT_TRUE(waitForStatus(c.shown)) << c.keys[0] << "\n" << session_->capture();
    }
    session_->sendKeys({"M-f"});
    session_->sendKeys({"x"});
    exitAndCheckRestored();
}

TEST_F(TermDemo, MenusTypingAndTheMessageBox) {
    // Control sequences that no key table knows (focus reports, an unknown key) are dropped,
    // never typed. Then typed UTF-8 reaches the text box as code page 437 and comes back as
    // the same glyphs.
    session_->sendText("\x1b[I\x1b[99Z\x1bOE");  // the keypad 5 with Num Lock off
    session_->sendText("\x1bP1$r\x1b\\\x1b]11;rgb:0000/0000/0000\x1b\\");  // DCS, OSC replies
    session_->sendText("héllo wörld ░");
    EXPECT_TRUE(session_->waitForText("│héllo wörld ░")) << session_->capture();

    session_->sendKeys({"M-e"});  // Alt+letter opens the title
    ASSERT_TRUE(session_->waitForText("Wrap")) << session_->capture();
    session_->sendKeys({"w"});
    EXPECT_TRUE(waitForStatus("Last: Wrap on")) << session_->capture();

    session_->sendKeys({"M-f"});
    ASSERT_TRUE(session_->waitForText("Ctrl+S")) << session_->capture();
    session_->sendKeys({"a"});
    ASSERT_TRUE(session_->waitForText("Second line of the box")) << session_->capture();
    EXPECT_TRUE(session_->waitForText("Scrivex terminal demo"));
    session_->sendKeys({"Escape"});  // Cancel
    EXPECT_TRUE(waitForStatus("Last: About Cancel")) << session_->capture();
    EXPECT_EQ(session_->capture().find("Second line"), std::string::npos);

    // Colours: the key label is yellow (PC 14, #FFFF55) on blue (PC 1, #0000AA), as the
    // nearest entries of the 256-colour palette.
    std::string coloured = session_->capture(true);
    std::size_t at = coloured.find("Last: About");
    ASSERT_NE(at, std::string::npos);
    std::string before =
        coloured.substr(coloured.rfind('\n', at) + 1, at - coloured.rfind('\n', at) - 1);
    EXPECT_NE(before.find("38;5;227"), std::string::npos) << before;
    EXPECT_NE(before.find("48;5;19"), std::string::npos) << before;

    session_->sendKeys({"M-f"});
    session_->sendKeys({"x"});
    exitAndCheckRestored();
}

TEST_F(TermDemo, MouseReportsAndResizing) {
    struct Case {
        const char* report;  // SGR mouse report: button;column;row (1-based)
        const char* shown;
    };
    const Case cases[] = {
        {"\x1b[<0;11;6M", "Mouse: press 5,10"},
        {"\x1b[<32;13;6M", "Mouse: drag 5,12"},
        {"\x1b[<0;13;6m", "Mouse: release 5,12"},
        {"\x1b[<0;21;8M\x1b[<0;21;8m\x1b[<0;21;8M", "Mouse: double 7,20"},
        {"\x1b[<0;21;8m", "Mouse: release 7,20"},
        {"\x1b[<64;5;5M", "Mouse: wheel-up 4,4"},
        {"\x1b[<65;5;5M", "Mouse: wheel-down 4,4"},
    };
    for (const Case& c : cases) {
        session_->sendText(c.report);
        EXPECT_TRUE(waitForStatus(c.shown)) << c.shown << "\n" << session_->capture();
    }
    session_->resizeTo(30, 100);
    EXPECT_TRUE(waitForStatus("Screen 100x30")) << session_->capture();
    // The maximised window follows: its frame's corner is at the new right edge.
    std::string screen = session_->capture();
    std::string firstRow = screen.substr(0, screen.find('\n'));
    EXPECT_EQ(firstRow.rfind("┐"), firstRow.size() - std::string("┐").size()) << firstRow;
    EXPECT_NE(screen.find("Terminal Demo"), std::string::npos);
    session_->sendKeys({"M-f"});
    session_->sendKeys({"x"});
    exitAndCheckRestored();
}

// The pid of the demo: the child of the pane's shell.
int demoPid(const TmuxSession& s) {
    int shell = s.panePid();
    std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                           "/children");
    int pid = 0;
    children >> pid;
    return pid;
}

TEST_F(TermDemo, TerminalIsRestoredWhenKilled) {
    for (int sig : {SIGTERM, SIGHUP}) {
        if (sig == SIGHUP) {
            session_ = std::make_unique<TmuxSession>(demoCommand());
            ASSERT_TRUE(session_->waitForText("Terminal Demo"));
        }
        int pid = demoPid(*session_);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, sig), 0);
        exitAndCheckRestored("DEMO-EXITED " + std::to_string(128 + sig));
    }
}

TEST(TermDemoWithoutTerminal, PrintsOneLineAndExitsWithOne) {
    if (kDemo.empty()) GTEST_SKIP() << "termdemo was not built";
    const Outcome r = runWithoutTerminal(kDemo);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.empty()) << r.out;
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one line
    EXPECT_NE(r.err.find("terminal"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace scrivex::e2e
