/*
 * Runs real shell commands and checks two things: the status that comes back, and the order in
 * which the screen's owner is told to suspend, wait for a key and resume. A recording host logs
 * each of those calls, and the commands leave files in a temporary folder as proof that they ran.
 * The last test swaps in a runner that starts no process, to see the exact argument lists. Stdin,
 * PATH and the installed runner belong to the whole process, so a test that changes one puts it
 * back before it ends.
 */
#include "platform/runtime/shell.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace scrivex {
namespace {

namespace fs = std::filesystem;

// Records what the shell functions ask of the screen's owner, and what the command had
// done by the time of each call.
class RecordingHost : public ShellHost {
  public:
    explicit RecordingHost(fs::path watched) : watched_(std::move(watched)) {}
    void suspend() override { calls.push_back(note("suspend")); }
    void resume() override { calls.push_back(note("resume")); }
    void waitForKey() override { calls.push_back(note("waitForKey")); }

    std::vector<std::string> calls;

  private:
    // The file is looked up at the moment of the call, so a bare "suspend" followed by
    // "resume+file" shows the command ran between the two. Tests that don't need this watch a path
    // that is not created, and their names stay bare.
    std::string note(const std::string& call) const {
        return call + (fs::exists(watched_) ? "+file" : "");
    }
    fs::path watched_;
};

class ShellTest : public ::testing::Test {
  protected:
    static std::string readFile(const fs::path& p) { return testing_files::readFile(p); }

    testing_files::TempFolder folder_;
    // Initialised from folder_, so it must stay declared after it.
    fs::path dir_{folder_.path()};
};

TEST_F(ShellTest, CommandRunsBetweenSuspendAndResume) {
    fs::path out = dir_ / "out.txt";
    RecordingHost host(out);
    int code = runCommandLine(host, "printf 'it ran' > '" + out.string() + "'");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readFile(out), "it ran");
    // The file did not exist at suspend and did by resume: the call waited for the command.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"suspend", "resume+file"}));
}

TEST_F(ShellTest, ExitStatusComesBackAndFailureWaitsForKey) {
    struct Case {
        std::string command;
        int code;
    };
    // A shell reports 127 for a command it cannot find and 128 plus the signal number for one
    // killed by a signal, so SIGTERM (15) gives 143. If the command inherited an ignored SIGINT,
    // the kill would do nothing and the last case would return 0.
    const Case cases[] = {
        {"true", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"no-such-command-scrivex 2>/dev/null", 127},
        {"kill -TERM $$", 128 + SIGTERM},
        // SIGINT is ignored by the caller while it waits; the command must still die of it.
        {"kill -INT $$; exit 0", 128 + SIGINT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        RecordingHost host(dir_ / "none");
        EXPECT_EQ(runCommandLine(host, c.command), c.code);
        std::vector<std::string> expected{"suspend", "resume"};
        // The key is awaited before the screen goes back to its owner: "exit 3" must give suspend,
        // waitForKey, resume.
        if (c.code != 0) expected.insert(expected.begin() + 1, "waitForKey");
        EXPECT_EQ(host.calls, expected);
    }
}

TEST_F(ShellTest, InterruptHandlingIsRestoredAfterTheRun) {
    struct sigaction before {};
    // With no new action given, sigaction only reads the current one.
    sigaction(SIGINT, nullptr, &before);
    RecordingHost host(dir_ / "none");
    runCommandLine(host, "true");
    struct sigaction after {};
    sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    // Equality alone would also hold if SIGINT had been ignored from the start.
    EXPECT_NE(after.sa_handler, SIG_IGN);
}

TEST_F(ShellTest, CommandTextIsPassedWholeToTheShell) {
    fs::path out = dir_ / "args.txt";
    RecordingHost host(out);
    // Quoting, a pipe and a variable are the shell's to interpret.
    EXPECT_EQ(runCommandLine(host, "X='a  b'; echo \"$X\" | tr a A > '" + out.string() + "'"), 0);
    // Both spaces survive only if the quotes around $X reach the shell untouched.
    EXPECT_EQ(readFile(out), "A  b\n");
}

TEST_F(ShellTest, InteractiveShellRunsUntilItExits) {
    // The login shell reads its commands from standard input; give it a script there.
    fs::path out = dir_ / "interactive.txt";
    fs::path script = dir_ / "input.sh";
    {
        std::ofstream s(script);
        s << "echo interactive > '" << out.string() << "'\nexit 4\n";
    }
    // Keeps the real standard input reachable while descriptor 0 points at the script.
    int savedStdin = dup(STDIN_FILENO);
    ASSERT_GE(savedStdin, 0);
    FILE* in = std::fopen(script.c_str(), "r");
    ASSERT_NE(in, nullptr);
    // Descriptor 0 is now its own reference to the open script, so closing the stream does not end
    // it.
    dup2(fileno(in), STDIN_FILENO);
    std::fclose(in);

    RecordingHost host(out);
    int code = runInteractiveShell(host);

    // Restored before the checks, so that a failing one cannot leave later tests reading the
    // script.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    EXPECT_EQ(code, 4);
    EXPECT_EQ(readFile(out), "interactive\n");
    // Status 4 brings no waitForKey here, unlike a failing command line.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"suspend", "resume+file"}));
}

TEST_F(ShellTest, FindProgramSearchesPathInOrder) {
    fs::path first = dir_ / "first";
    fs::path second = dir_ / "second";
    fs::create_directories(first);
    fs::create_directories(second);
    auto makeTool = [](const fs::path& p, bool executable) {
        std::ofstream(p) << "#!/bin/sh\n";
        chmod(p.c_str(), executable ? 0755 : 0644);
    };
    makeTool(first / "tool", false);  // not executable: skipped
    makeTool(second / "tool", true);
    fs::create_directories(first / "dirtool");  // a directory is not a program

    const char* old = std::getenv("PATH");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = old != nullptr ? old : "";
    setenv("PATH", (first.string() + ":" + second.string()).c_str(), 1);
    std::string found = findProgram("tool");
    std::string missing = findProgram("dirtool");
    setenv("PATH", saved.c_str(), 1);

    EXPECT_EQ(found, (second / "tool").string());
    EXPECT_EQ(missing, "");
    // PATH no longer lists the two folders here, so a name given with its directory must be found
    // without the search.
    EXPECT_EQ(findProgram((second / "tool").string()), (second / "tool").string());
    EXPECT_EQ(findProgram(""), "");
}

}  // namespace
}  // namespace scrivex

namespace scrivex {
namespace {

class RecordingRunner final : public ProgramRunner {
  public:
    // Holds a reference because the runner is given away on installation, while the test still
    // reads the list after the runner has been cleared.
    explicit RecordingRunner(std::vector<std::vector<std::string>>& runs) : runs_(runs) {}
    int run(const std::vector<std::string>& argv) override {
        runs_.push_back(argv);
        return 5;
    }

  private:
    std::vector<std::vector<std::string>>& runs_;
};

// Every run goes through the installed runner, in the same protocol; clearing it brings
// the system's processes back.
TEST_F(ShellTest, RunsGoThroughTheInstalledRunner) {
    std::vector<std::vector<std::string>> runs;
    setProgramRunner(std::make_unique<RecordingRunner>(runs));
    RecordingHost host(dir_ / "none");
    EXPECT_EQ(runCommandLine(host, "echo hi"), 5);
    EXPECT_EQ(runInteractiveShell(host), 5);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0], (std::vector<std::string>{"/bin/sh", "-c", "echo hi"}));
    ASSERT_EQ(runs[1].size(), 1u);
    EXPECT_EQ(runs[1][0].front(), '/');
    // The runner's status 5 counts as a failure, so the command line waits for a key; the
    // interactive shell does not, even with the same status.
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"suspend", "waitForKey", "resume", "suspend", "resume"}));

    // Also needed for later tests: the runner refers to the local list, which ends with this test.
    setProgramRunner(nullptr);
    fs::path out = dir_ / "real.txt";
    RecordingHost real(out);
    EXPECT_EQ(runCommandLine(real, "printf x > '" + out.string() + "'"), 0);
    EXPECT_EQ(readFile(out), "x");
    EXPECT_EQ(runs.size(), 2u);
}

}  // namespace
}  // namespace scrivex
