// The command line of the real binary: help and version without a terminal, refused command
// lines with one line and status 2, no terminal with one line and status 1, and FILE opened
// (or started anew, or refused for its size) after the banner in a real terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "e2e/run_program.h"
#include "e2e/scrivex_e2e.h"

namespace scrivex::e2e {
namespace {

// Runs the binary with `args`, standard input from /dev/null and both outputs captured.
Outcome runScrivex(const std::vector<std::string>& args) {
    return runWithoutTerminal(SCRIVEX_BIN, args);
}

TEST(CommandLine, StatusAndTextsWithoutATerminal) {
    const std::string noTerminal = "scrivex: standard input and output must be a terminal\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;  // exact, or for help its first line
        std::string err;
    };
    const Case cases[] = {
        {{"--version"}, 0, "Scrivex 2.10\n", ""},
        {{"-V"}, 0, "Scrivex 2.10\n", ""},
        {{"--help"}, 0, "Usage: scrivex [OPTION] [FILE]\n", ""},
        {{"-h"}, 0, "Usage: scrivex [OPTION] [FILE]\n", ""},
        // The first of help, version or a fault decides.
        {{"notes.txt", "--version"}, 0, "Scrivex 2.10\n", ""},
        {{"--bogus"}, 2, "", "scrivex: unknown option '--bogus' (see scrivex --help)\n"},
        {{"-x", "--help"}, 2, "", "scrivex: unknown option '-x' (see scrivex --help)\n"},
        {{"a.txt", "b.txt"}, 2, "", "scrivex: one file at a time: 'a.txt' and 'b.txt'\n"},
        {{"a.txt", "b.txt", "--help"}, 2, "", "scrivex: one file at a time: 'a.txt' and 'b.txt'\n"},
        // Options end at "--"; a lone "-" is a name. Either way the editor needs a terminal.
        {{"--", "--help"}, 1, "", noTerminal},
        {{"-"}, 1, "", noTerminal},
        {{}, 1, "", noTerminal},
        {{"notes.txt"}, 1, "", noTerminal},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += " " + a;
        SCOPED_TRACE("scrivex" + line);
        const Outcome r = runScrivex(c.args);
        EXPECT_EQ(r.status, c.status);
        if (c.out.rfind("Usage:", 0) == 0)
            EXPECT_EQ(r.out.substr(0, c.out.size()), c.out);
        else
            EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, c.err);
    }
}

TEST(CommandLine, HelpListsTheKeysFilesAndStatuses) {
    const Outcome r = runScrivex({"--help"});
    ASSERT_EQ(r.status, 0);
    for (const char* part : {"-h, --help", "-V, --version", "F5 print", "F9 exit", "Ctrl+Z undo",
                             "Scrivex.ini", "Scrivex.def", "Contact.DAT", "Exit status"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    // Fits a terminal: no line wider than 80 columns.
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) EXPECT_LE(l.size(), 80u) << l;
}

class CommandLineFile : public testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // The binary with `args` in a tmux pane whose working folder is `dir`, then its status.
    std::string command(const std::string& args) const {
        return std::string("'") + SCRIVEX_BIN + "' " + args + "; echo \"status=$?\"";
    }
    TmuxSession::Options options() const {
        TmuxSession::Options o;
        o.workingDirectory = dir.path();
        return o;
    }
    void leave(TmuxSession& s) {
        s.sendKeys({"F9"});
        ASSERT_TRUE(s.waitForText("Exit Scrivex and return to DOS ?")) << s.capture();
        s.sendKeys({"Enter"});
        // The shell after the program reports its status.
        ASSERT_TRUE(s.waitForText("status=0")) << s.capture();
    }
    TempFolder dir;
};

TEST_F(CommandLineFile, OpensTheFileAfterTheBannerAsOpenDoes) {
    std::ofstream(dir / "letter.txt", std::ios::binary) << "Dear Madam\r\nThank you.";
    TmuxSession s(command("LETTER.TXT"), options());  // typed names ignore case
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    ASSERT_TRUE(s.waitForText("Scrivex: letter.txt")) << s.capture();
    EXPECT_TRUE(s.waitForText("Dear Madam")) << s.capture();
    EXPECT_NE(s.capture().find("Thank you."), std::string::npos) << s.capture();
    // The recent-files list holds it with its folder.
    s.sendKeys({"M-f"});
    ASSERT_TRUE(s.waitForText("1 " + dir / "letter.txt")) << s.capture();
    s.sendKeys({"Escape"});
    ASSERT_NO_FATAL_FAILURE(leave(s));
}

TEST_F(CommandLineFile, AMissingFileStartsAnEmptyDocumentThatTheFirstSaveCreates) {
    TmuxSession s(command("new.txt"), options());
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    ASSERT_TRUE(s.waitForText("Scrivex: new.txt")) << s.capture();
    EXPECT_FALSE(std::filesystem::exists(dir / "new.txt")) << "nothing is written before a save";
    s.sendText("first words");
    ASSERT_TRUE(s.waitForText("first words")) << s.capture();
    s.sendKeys({"F4"});  // a named document: saved without a dialog
    ASSERT_TRUE(s.waitUntil([&](const std::string&) {
        return readFile(dir / "new.txt") == "first words\r\n";
    })) << readFile(dir / "new.txt");
    ASSERT_NO_FATAL_FAILURE(leave(s));
}

TEST_F(CommandLineFile, AFileOverTheLimitIsRefusedWithTheOpenMessage) {
    const std::string big(40000, 'x');
    std::ofstream(dir / "big.txt", std::ios::binary) << big;
    TmuxSession s(command("big.txt"), options());
    ASSERT_NO_FATAL_FAILURE(startEditor(s));
    ASSERT_TRUE(s.waitForText("Can't open specified file.")) << s.capture();
    EXPECT_NE(s.capture().find("File is greater than 32K"), std::string::npos) << s.capture();
    s.sendKeys({"Enter"});
    ASSERT_TRUE(s.waitForText("Scrivex: Untitled")) << s.capture();
    ASSERT_NO_FATAL_FAILURE(leave(s));
    EXPECT_EQ(readFile(dir / "big.txt"), big);  // left as it was
}

TEST_F(CommandLineFile, OutputThatIsNotATerminalIsRefusedInOneLine) {
    // Standard input is the pane's terminal here; only the output goes elsewhere.
    TmuxSession s(command("notes.txt > out.txt"), options());
    ASSERT_TRUE(s.started());
    ASSERT_TRUE(s.waitForText("status=1")) << s.capture();
    EXPECT_NE(s.capture().find("scrivex: standard input and output must be a terminal"),
              std::string::npos)
        << s.capture();
    EXPECT_EQ(readFile(dir / "out.txt"), "") << "no screen was drawn into the file";
}

}  // namespace
}  // namespace scrivex::e2e
