// Signals and the real binary: whatever ends or stops the editor gives the terminal back as it
// was found (the tty modes as `stty -a` shows them, and no mouse reporting, keypad mode or
// alternate screen left on); a continue takes it again and repaints; SIGPIPE and SIGXFSZ
// end nothing, so a save past the file-size limit is an error the user is told of.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <string>

#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// The terminal state tmux sees: mouse reporting, SGR mouse, the alternate screen, the caret
// shown, keypad mode.
std::string terminalFlags(const TmuxSession& s) {
    std::string out;
    s.tmux({"display-message", "-p", "-t", "main",
            "mouse=#{mouse_any_flag} sgr=#{mouse_sgr_flag} alternate=#{alternate_on} "
            "caret=#{cursor_flag} keypad=#{keypad_flag}"},
           &out);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}
const std::string kGivenBack = "mouse=0 sgr=0 alternate=0 caret=1 keypad=0";
const std::string kTaken = "mouse=1 sgr=1 alternate=1 caret=1 keypad=1";

int scrivexPid(const TempFolder& dir) {
    int pid = 0;
    std::ifstream(dir / "scrivex.pid") >> pid;
    return pid;
}

// The editor run by a plain shell that records the tty modes before and after it and how it
// ended; the shell itself restores nothing, and stays (a dead pane shows no caret).
std::string recordedRun(const std::string& before = "") {
    return "ulimit -c 0; " + before + "stty -a > before.txt; sh -c 'echo $$ > scrivex.pid; exec " +
           std::string(SCRIVEX_BIN) +
           "'; echo \"ENDED $?\"; stty -a > after.txt; echo RECORDED; exec sleep 60";
}

TEST(Signals, EveryFatalSignalGivesTheTerminalBackFirst) {
    const int signals[] = {SIGTERM,   SIGHUP,  SIGINT, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2,
                           SIGVTALRM, SIGPROF, SIGSYS, SIGTRAP, SIGXCPU, SIGPWR,  SIGRTMIN + 3};
    for (int sig : signals) {
        SCOPED_TRACE("signal " + std::to_string(sig));
        TempFolder dir;
        TmuxSession::Options options;
        options.workingDirectory = dir.path();
        TmuxSession s(recordedRun(), options);
        ASSERT_NO_FATAL_FAILURE(startEditor(s));
        ASSERT_EQ(terminalFlags(s), kTaken);
        const int pid = scrivexPid(dir);
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, sig), 0);
        ASSERT_TRUE(s.waitForText("RECORDED")) << s.capture();
        const std::string screen = s.capture(false, true);
        EXPECT_NE(screen.find("ENDED " + std::to_string(128 + sig)), std::string::npos) << screen;
        EXPECT_EQ(readFile(dir / "after.txt"), readFile(dir / "before.txt"));
        EXPECT_EQ(terminalFlags(s), kGivenBack);
        EXPECT_EQ(screen.find("Exit F9"), std::string::npos) << screen;
    }
}

// A stop gives the terminal back to the job-control shell; `fg` brings the editor back whole.
TEST(Signals, StopGivesTheTerminalBackAndContinueRepaintsEverything) {
    TempFolder dir;
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s("PS1='$ ' bash --norc --noprofile -i", options);
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForText("$")) << s.capture();
    s.sendText("stty -a > before.txt; sh -c 'echo $$ > scrivex.pid; exec " +
               std::string(SCRIVEX_BIN) + "'");
    s.sendKeys({"Enter"});
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    s.sendText("typed before the stop");
    ASSERT_TRUE(s.waitForText("typed before the stop")) << s.capture();
    const int pid = scrivexPid(dir);
    ASSERT_GT(pid, 0);

    ASSERT_EQ(::kill(pid, SIGTSTP), 0);
    ASSERT_TRUE(s.waitForText("Stopped")) << s.capture();
    EXPECT_EQ(terminalFlags(s), kGivenBack);
    s.sendText("stty -a > stopped.txt; clear; fg");
    s.sendKeys({"Enter"});
    // The whole window comes back: frame, menu bar, the text, the key line.
    ASSERT_TRUE(s.waitForText("Exit F9")) << s.capture();
    const std::string screen = s.capture();
    EXPECT_NE(screen.find("File  Edit  Search"), std::string::npos) << screen;
    EXPECT_NE(screen.find("typed before the stop"), std::string::npos) << screen;
    EXPECT_EQ(screen.find("$ "), std::string::npos) << "the shell's lines show through\n" << screen;
    EXPECT_EQ(terminalFlags(s), kTaken);
    EXPECT_EQ(readFile(dir / "stopped.txt"), readFile(dir / "before.txt"));
    // Keys reach the editor again.
    s.sendText(" and after");
    EXPECT_TRUE(s.waitForText("typed before the stop and after")) << s.capture();
}

// SIGSTOP reaches no handler, so nothing is given back; after the continue the editor sets
// the terminal up again and redraws every cell, whatever was written meanwhile.
TEST(Signals, ContinueAfterAnUncaughtStopRedrawsEverything) {
    TempFolder dir;
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    TmuxSession s(recordedRun(), options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    const int pid = scrivexPid(dir);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    std::string tty;
    s.tmux({"display-message", "-p", "-t", "main", "#{pane_tty}"}, &tty);
    tty.erase(tty.find_last_not_of('\n') + 1);
    {
        std::ofstream(tty) << "\x1b[2J\x1b[Hscribbled";  // clears the screen
    }
    ASSERT_TRUE(s.waitForText("scribbled")) << s.capture();
    s.sendText("x");  // waits in the terminal until the editor runs again
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Exit F9") != std::string::npos &&
               screen.find("File  Edit  Search") != std::string::npos &&
               screen.find("scribbled") == std::string::npos;
    })) << s.capture();
    EXPECT_TRUE(s.waitForText("│x ")) << s.capture();
    EXPECT_EQ(terminalFlags(s), kTaken);
}

TEST(Signals, SigpipeAndSigxfszEndNothingAndASaveOverTheLimitIsReported) {
    TempFolder dir;
    { std::ofstream(dir / "notes.txt", std::ios::binary) << "keep me\r\n"; }
    TmuxSession::Options options;
    options.workingDirectory = dir.path();
    // Files of at most one or two blocks (512 or 1024 bytes).
    TmuxSession s(recordedRun("ulimit -f 1; "), options);
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    const int pid = scrivexPid(dir);
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGPIPE), 0);
    ASSERT_EQ(::kill(pid, SIGXFSZ), 0);

    s.sendKeys({"F3"});
    ASSERT_TRUE(s.waitForText("Scrivex  Open File")) << s.capture();
    s.sendText("notes.txt");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: notes.txt")) << s.capture();
    s.sendText(std::string(2000, 'x'));
    s.sendKeys({"F4"});
    ASSERT_TRUE(s.waitForText("Disk full", 20000)) << s.capture();
    EXPECT_FALSE(s.exited());
    EXPECT_EQ(readFile(dir / "notes.txt"), "keep me\r\n");
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitUntil([](const std::string& screen) {
        return screen.find("Disk full") == std::string::npos;
    })) << s.capture();
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    ASSERT_TRUE(s.waitForText("RECORDED")) << s.capture();
    EXPECT_EQ(readFile(dir / "notes.txt"), "keep me\r\n");
}

}  // namespace
}  // namespace scrivex::e2e
