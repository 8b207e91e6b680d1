/*
 * Drives the editor's two ways out to another program, Ctrl+H for a shell and Alt+H then m for the
 * manual reader, on a headless screen. The shell tests put StandInPrograms in place of the process
 * runner, so no process starts, while the manual tests leave the real runner in and steer it
 * through PATH. SetUp loads a known text, selection and changed flag, and each test ends by
 * checking that they came through untouched. The runner and PATH belong to the whole process, so
 * TearDown resets both.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/sdi_notepad.h"
#include "platform/base/errors.h"
#include "platform/runtime/shell.h"
#include "support/headless.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

using testing_files::readFile;
using testing_files::TempFolder;
using testing_files::writeFile;

// Stands in for the system's processes: records each program asked for and how the screen
// stood while it "ran", and runs `during` in its place.
class StandInPrograms final : public ProgramRunner {
  public:
    StandInPrograms(HeadlessScreen& screen, std::function<int()> during)
        : screen_(screen), during_(std::move(during)) {}
    int run(const std::vector<std::string>& argv) override {
        runs.push_back(argv);
        // The counts are totals for the screen's life, so this holds for the first run in a test:
        // one suspend done, its resume still to come.
        suspendedWhileRunning = screen_.suspends() == 1 && screen_.resumes() == 0;
        // With no `during` the program counts as ended with status 0. An exception from `during`
        // passes straight out of run, after the request has been recorded.
        return during_ ? during_() : 0;
    }
    std::vector<std::vector<std::string>> runs;
    bool suspendedWhileRunning = false;

  private:
    HeadlessScreen& screen_;
    std::function<int()> during_;
};

// Standard output and error go to a file while it lives, as the shell's would to the
// terminal.
class CapturedOutput {
  public:
    explicit CapturedOutput(const std::string& path) {
        // Text still buffered belongs to the old output and would otherwise land in the file.
        std::fflush(nullptr);
        // The duplicates keep the real output open while descriptors 1 and 2 point at the file.
        // Working on descriptors rather than streams means a child process inherits the
        // redirection too.
        savedOut_ = ::dup(STDOUT_FILENO);
        savedErr_ = ::dup(STDERR_FILENO);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDOUT_FILENO);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedOutput() {
        // Flushed before the descriptors go back, so that what was printed during the capture ends
        // up in the file.
        std::fflush(nullptr);
        ::dup2(savedOut_, STDOUT_FILENO);
        ::dup2(savedErr_, STDERR_FILENO);
        ::close(savedOut_);
        ::close(savedErr_);
    }
    // A copy would restore and close the same saved descriptors a second time.
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;

  private:
    int savedOut_ = -1;
    int savedErr_ = -1;
};

// Compared exactly, so the padding blanks and the CR LF between lines are part of what is checked.
const char* const kNotice =
    "            Please NOTE!\r\n"
    "\r\n"
    "    To return to SCRIVEX from DOS    \r\n"
    "\r\n"
    "             type  exit             ";

class ShellCommandsTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        const char* path = std::getenv("PATH");
        // Copied at once, because a later setenv may invalidate the pointer getenv gave.
        savedPath_ = path != nullptr ? path : "";
        h.run([&] { ed().show(); });
        // Start 2 and length 3 in "kept text" select "pt ", a selection that a reset caret or a
        // lost length would show up against.
        setDoc("kept text", 2, 3, true);
    }
    void TearDown() override {
        setProgramRunner(nullptr);
        ::setenv("PATH", savedPath_.c_str(), 1);
    }
    frmSDINotePad& ed() { return h.app().form<frmSDINotePad>(); }
    TextBox& box() { return ed().activeEdit(); }
    // The text goes in first because the selection is a position within it. The changed flag is
    // set last, so it holds the wanted value whatever the earlier steps did to it.
    void setDoc(const std::string& text, int start, int length, bool changed) {
        h.run([&] {
            box().setText(text);
            box().setSelStart(start);
            box().setSelLength(length);
            ed().state.DocChanged = changed;
        });
    }
    // Ownership moves to the runner slot. The returned reference is good until setProgramRunner is
    // called again, at the latest in TearDown.
    StandInPrograms& standIn(std::function<int()> during = nullptr) {
        auto owned = std::make_unique<StandInPrograms>(h.screen(), std::move(during));
        StandInPrograms& ref = *owned;
        setProgramRunner(std::move(owned));
        return ref;
    }
    // Ctrl+H, with the notice answered by `key`.
    void shellAnswering(int key) {
        // Set up before the key is pressed, since the notice opens and waits for its answer inside
        // that press.
        h.whenModal([this, key](Form&) { h.queueKey(key); });
        h.press(ctrlKey('H'));
    }
    void expectEditorUnchanged() {
        EXPECT_EQ(box().text(), "kept text");
        EXPECT_EQ(box().selStart(), 2);
        EXPECT_EQ(box().selLength(), 3);
        EXPECT_TRUE(ed().state.DocChanged);
        EXPECT_EQ(h.app().activeForm(), &ed());
        EXPECT_EQ(h.app().modalDepth(), 0);
    }
    TempFolder dir;
    Headless h;

  private:
    std::string savedPath_;
};

TEST_F(ShellCommandsTest, NoticeAndCancelStartsNothing) {
    StandInPrograms& programs = standIn();
    shellAnswering(key::Escape);
    ASSERT_EQ(h.dialogs().size(), 1u);
    const DialogRecord& r = h.dialogs().back();
    EXPECT_EQ(r.text, kNotice);
    EXPECT_EQ(r.title, "Shell to DOS");
    // Style 1 is the OK and Cancel pair listed next, and 2 is the result for Cancel, which Escape
    // gives.
    EXPECT_EQ(r.style, 1);
    EXPECT_EQ(r.buttons, (std::vector<std::string>{"OK", "Cancel"}));
    EXPECT_EQ(r.result, 2);
    EXPECT_TRUE(programs.runs.empty());
    EXPECT_EQ(h.screen().suspends(), 0);
    EXPECT_EQ(h.screen().resumes(), 0);
    expectEditorUnchanged();
}

TEST_F(ShellCommandsTest, OkRunsTheUsersShellWithTheScreenSteppedAside) {
    StandInPrograms& programs = standIn();
    shellAnswering(key::Enter);
    ASSERT_EQ(programs.runs.size(), 1u);
    // The login shell, at its prompt: no command and no arguments.
    const passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    // The expected shell is worked out from the account running the test: its own shell if that
    // can be executed, otherwise /bin/sh.
    const std::string expected =
        pw->pw_shell != nullptr && ::access(pw->pw_shell, X_OK) == 0 ? pw->pw_shell : "/bin/sh";
    EXPECT_EQ(programs.runs[0], std::vector<std::string>{expected});
    EXPECT_TRUE(programs.suspendedWhileRunning);
    EXPECT_EQ(h.screen().suspends(), 1);
    EXPECT_EQ(h.screen().resumes(), 1);
    EXPECT_EQ(h.screen().keyWaits(), 0);
    EXPECT_EQ(h.dialogs().size(), 1u);  // the notice alone
    expectEditorUnchanged();
}

TEST_F(ShellCommandsTest, ScreenComesBackAtTheSizeTheShellLeft) {
    standIn([this] {
        // The size changes between suspend and resume, while the shell has the screen.
        h.screen().resize(30, 100);
        return 0;
    });
    // Maximised, the editor follows the screen it comes back to.
    h.run([&] { ed().setWindowState(WindowState::Maximized); });
    shellAnswering(key::Enter);
    EXPECT_EQ(h.screen().shown().rows(), 30);
    EXPECT_EQ(h.screen().shown().cols(), 100);
    EXPECT_EQ(ed().rect(), (Rect{0, 0, 30, 100}));
    EXPECT_NE(h.find("kept text").row, -1) << h.screenText();
    expectEditorUnchanged();
}

TEST_F(ShellCommandsTest, ShellThatCannotStartIsReported) {
    std::string reason;
    // The return type is spelled out because the body only throws: it would be deduced as void,
    // which does not fit a function returning int.
    standIn([&]() -> int {
        try {
            raiseErrno(EAGAIN);  // no process to be had
        } catch (const PlatformError& e) {
            // Taken from the exception itself, so the test need not know the system's wording.
            reason = e.text();
            throw;
        }
    });
    // One handler for each box, used in the order they are set.
    h.whenModal([this](Form&) { h.queueKey(key::Enter); });  // the notice
    h.whenModal([this](Form&) { h.queueKey(key::Enter); });  // the report
    h.press(ctrlKey('H'));
    ASSERT_EQ(h.dialogs().size(), 2u);
    EXPECT_EQ(h.dialogs().back().title, "Scrivex");
    EXPECT_EQ(h.dialogs().back().style, 0);
    // Keeps the next comparison from passing on two empty texts.
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(h.dialogs().back().text, reason);
    EXPECT_EQ(h.screen().suspends(), 1);
    // The screen must be resumed even when the runner throws, and before the report can be seen.
    EXPECT_EQ(h.screen().resumes(), 1);
    expectEditorUnchanged();
}

// Read Manual runs "manual" through the real shell, found on PATH.
TEST_F(ShellCommandsTest, MissingManualLeavesTheShellsComplaintUntilAKey) {
    ::setenv("PATH", dir.path().c_str(), 1);
    // PATH now names just the temporary folder, which has no "manual" in it.
    const std::string out = dir / "screen.txt";
    {
        // The inner block ends the capture before the file is read, and before a failed check has
        // anything to print.
        CapturedOutput captured(out);
        h.press(altKey('H'));
        h.press(charKey('m'));
    }
    const std::string shown = readFile(out);
    // Looks for fragments, since shells word and prefix this message differently.
    EXPECT_NE(shown.find("manual"), std::string::npos) << shown;
    EXPECT_NE(shown.find("not found"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Press any key to continue..."), std::string::npos) << shown;
    EXPECT_EQ(h.screen().keyWaits(), 1);
    EXPECT_EQ(h.screen().suspends(), 1);
    EXPECT_EQ(h.screen().resumes(), 1);
    EXPECT_TRUE(h.dialogs().empty());  // the editor adds nothing of its own
    expectEditorUnchanged();
}

TEST_F(ShellCommandsTest, ManualReaderRunsWithNothingPassed) {
    const std::string reader = dir / "manual";
    const std::string args = dir / "args.txt";
    // The script writes its argument count. echo is built into sh, so it works although PATH holds
    // nothing but this folder.
    writeFile(reader, "#!/bin/sh\necho \"$#\" > '" + args + "'\n");
    ::chmod(reader.c_str(), 0755);
    ::setenv("PATH", dir.path().c_str(), 1);
    h.press(altKey('H'));
    h.press(charKey('m'));
    // "0" shows both that the reader ran and that it was given no arguments.
    EXPECT_EQ(readFile(args), "0\n");
    EXPECT_EQ(h.screen().keyWaits(), 0);  // it ended well: nothing to read
    EXPECT_EQ(h.screen().suspends(), 1);
    EXPECT_EQ(h.screen().resumes(), 1);
    expectEditorUnchanged();
}

}  // namespace
}  // namespace scrivex
