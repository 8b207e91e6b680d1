#include "platform/runtime/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/errors.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

namespace fs = std::filesystem;

// Stands in for a parallel port: keeps what each job wrote and whether it was closed.
struct PortLog {
    struct Job {
        int port = 0;
        std::string bytes;
        bool closed = false;
    };
    std::vector<Job> jobs;
};

class RecordingPort : public PrinterDevice {
  public:
    RecordingPort(PortLog& log, int port) : log_(log), index_(log.jobs.size()) {
        log_.jobs.push_back({port, "", false});
    }
    void write(std::string_view bytes) override { log_.jobs[index_].bytes.append(bytes); }
    void close() override { log_.jobs[index_].closed = true; }

  private:
    PortLog& log_;
    size_t index_;
};

class PrinterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        savedPath_ = path != nullptr ? path : "";
    }
    void TearDown() override { setenv("PATH", savedPath_.c_str(), 1); }

    static std::string readFile(const fs::path& p) { return testing_files::readFile(p); }

    // A directory holding only a fake spooler named `name` that copies its standard input
    // to spooled.txt, records its arguments in args.txt and exits with `exitCode`.
    fs::path fakeSpooler(const std::string& name, int exitCode = 0) {
        fs::path bin = dir_ / "bin";
        fs::create_directories(bin);
        fs::path script = bin / name;
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s|' \"$0\" \"$@\" > '" << (dir_ / "args.txt").string()
                              << "'\n"
                              << "PATH=/usr/bin:/bin\n"
                              << "cat >> '" << (dir_ / "spooled.txt").string() << "'\n"
                              << "exit " << exitCode << "\n";
        chmod(script.c_str(), 0755);
        return bin;
    }

    // Ports opened as on the system, but with no parallel port device present.
    PrinterPortFactory systemPortsWithoutDevice() {
        std::string prefix = (dir_ / "no-lp").string();
        return [prefix](int port) { return openPortDevice(port, prefix); };
    }

    testing_files::TempFolder folder_;
    fs::path dir_{folder_.path()};
    std::string savedPath_;
};

TEST_F(PrinterTest, TargetNamesSelectPortsOrFiles) {
    struct Case {
        const char* name;
        int port;
    };
    const Case cases[] = {
        {"prn", 1},  {"PRN", 1},        {"LPT1:", 1},   {"lpt1:", 1}, {"LPT2:", 2},
        {"LPT3", 3}, {"LPT3:", 3},      {"Lpt2", 2},    {"LPT4:", 0}, {"LPT0", 0},
        {"LPT", 0},  {"report.txt", 0}, {"prn.txt", 0}, {"", 0},      {"LPT1::", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(printerPortOf(c.name), c.port) << c.name;
}

TEST_F(PrinterTest, FileTargetIsAddedToWithLineEndsAndFormFeeds) {
    fs::path file = dir_ / "out.prn";
    std::ofstream(file, std::ios::binary) << "earlier\r\n";
    Printer p;
    p.setTarget(file.string());
    // Code page 437 bytes and embedded line ends go out untouched.
    p.print("Caf\x82 \xC9\xCD\xBB");
    p.print("a\r\nb");
    p.print("");
    p.newPage();
    EXPECT_TRUE(p.jobOpen());
    p.endDoc();
    EXPECT_FALSE(p.jobOpen());
    EXPECT_EQ(readFile(file), "earlier\r\nCaf\x82 \xC9\xCD\xBB\r\na\r\nb\r\n\r\n\f");

    // A second job adds to the end again.
    p.print("second");
    p.newPage();
    p.endDoc();
    EXPECT_EQ(readFile(file), "earlier\r\nCaf\x82 \xC9\xCD\xBB\r\na\r\nb\r\n\r\n\fsecond\r\n\f");
}

TEST_F(PrinterTest, FileIsCreatedOnlyByTheFirstOutput) {
    fs::path file = dir_ / "new.txt";
    Printer p;
    p.setTarget(file.string());
    p.endDoc();
    EXPECT_FALSE(fs::exists(file));
    p.print("x");
    EXPECT_TRUE(fs::exists(file));
}

TEST_F(PrinterTest, FileErrorsReachTheCallerAtTheFirstPrint) {
    Printer p;
    p.setTarget((dir_ / "missing-folder" / "out.txt").string());
    try {
        p.print("x");
        FAIL() << "printing into a missing folder succeeded";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), kErrPathNotFound);
    }
    EXPECT_FALSE(p.jobOpen());

    p.setTarget("");
    try {
        p.newPage();
        FAIL() << "printing to an empty file name succeeded";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), kErrBadFileName);
    }
}

TEST_F(PrinterTest, PortJobHoldsOneDeviceUntilItEnds) {
    PortLog log;
    Printer p;
    p.setPortFactory([&](int port) { return std::make_unique<RecordingPort>(log, port); });
    EXPECT_EQ(p.target(), "prn");  // the default target

    p.print("one");
    p.print("two");
    p.newPage();
    ASSERT_EQ(log.jobs.size(), 1u);
    EXPECT_EQ(log.jobs[0].port, 1);
    EXPECT_FALSE(log.jobs[0].closed);
    p.endDoc();
    EXPECT_TRUE(log.jobs[0].closed);
    EXPECT_EQ(log.jobs[0].bytes, "one\r\ntwo\r\n\f");

    // A new target ends the open job first; the next output opens the new port.
    p.setTarget("LPT2:");
    p.print("a");
    p.setTarget("lpt3");
    ASSERT_EQ(log.jobs.size(), 2u);
    EXPECT_EQ(log.jobs[1].port, 2);
    EXPECT_TRUE(log.jobs[1].closed);
    p.newPage();
    p.endDoc();
    p.endDoc();  // no job: nothing happens
    ASSERT_EQ(log.jobs.size(), 3u);
    EXPECT_EQ(log.jobs[2].port, 3);
    EXPECT_EQ(log.jobs[2].bytes, "\f");
}

TEST_F(PrinterTest, DestructionEndsAnOpenJob) {
    PortLog log;
    {
        Printer p;
        p.setPortFactory([&](int port) { return std::make_unique<RecordingPort>(log, port); });
        p.setTarget("LPT1:");
        p.print("left open");
    }
    ASSERT_EQ(log.jobs.size(), 1u);
    EXPECT_TRUE(log.jobs[0].closed);
}

TEST_F(PrinterTest, ParallelPortDeviceIsWrittenWhenPresent) {
    // A plain file stands where the port device would be.
    fs::path prefix = dir_ / "lp";
    std::ofstream(prefix.string() + "1");
    setenv("PATH", fakeSpooler("lp").c_str(), 1);
    Printer p;
    p.setPortFactory([&](int port) { return openPortDevice(port, prefix.string()); });
    p.setTarget("LPT2:");
    p.print("to the port");
    p.endDoc();
    EXPECT_EQ(readFile(prefix.string() + "1"), "to the port\r\n");
    EXPECT_FALSE(fs::exists(dir_ / "spooled.txt"));
}

TEST_F(PrinterTest, WithoutPortTheJobGoesToTheSpoolerAtItsEnd) {
    setenv("PATH", fakeSpooler("lp").c_str(), 1);
    Printer p;
    p.setPortFactory(systemPortsWithoutDevice());
    p.setTarget("LPT1:");
    // Text that a shell would act upon must arrive as plain data.
    const std::string hostile = "$(touch pwned); `touch pwned` | touch pwned '\"";
    p.print(hostile);
    p.newPage();
    EXPECT_FALSE(fs::exists(dir_ / "spooled.txt"));  // collected until the job ends
    p.endDoc();
    EXPECT_EQ(readFile(dir_ / "spooled.txt"), hostile + "\r\n\f");
    EXPECT_EQ(readFile(dir_ / "args.txt"), (dir_ / "bin" / "lp").string() + "|");
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));
    EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));

    // Each job is one spooler run.
    p.print("next");
    p.endDoc();
    EXPECT_EQ(readFile(dir_ / "spooled.txt"), hostile + "\r\n\fnext\r\n");
}

TEST_F(PrinterTest, LprServesWhenThereIsNoLp) {
    setenv("PATH", fakeSpooler("lpr").c_str(), 1);
    Printer p;
    p.setPortFactory(systemPortsWithoutDevice());
    p.print("via lpr");
    p.endDoc();
    EXPECT_EQ(readFile(dir_ / "spooled.txt"), "via lpr\r\n");
    EXPECT_EQ(readFile(dir_ / "args.txt"), (dir_ / "bin" / "lpr").string() + "|");
}

TEST_F(PrinterTest, NoPortAndNoSpoolerIsDeviceUnavailableAtFirstPrint) {
    fs::path empty = dir_ / "empty-bin";
    fs::create_directories(empty);
    setenv("PATH", empty.c_str(), 1);
    Printer p;
    p.setPortFactory(systemPortsWithoutDevice());
    p.setTarget("LPT3");  // setting the target alone does not fail
    try {
        p.print("x");
        FAIL() << "printing without any printer succeeded";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), kErrDeviceUnavailable);
        EXPECT_EQ(e.text(), "Device unavailable");
    }
    EXPECT_FALSE(p.jobOpen());
}

TEST_F(PrinterTest, FailingSpoolerIsADeviceErrorAtEndOfJob) {
    setenv("PATH", fakeSpooler("lp", 1).c_str(), 1);
    Printer p;
    p.setPortFactory(systemPortsWithoutDevice());
    p.print("x");
    try {
        p.endDoc();
        FAIL() << "a failing spooler went unnoticed";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), kErrDeviceIO);
    }
    EXPECT_FALSE(p.jobOpen());  // the job is over all the same
}

TEST_F(PrinterTest, FileTargetNamedLikeAPortIsAFile) {
    // The names are relative, as typed, so the job lands in the current folder.
    const fs::path saved = fs::current_path();
    fs::current_path(dir_);
    PortLog log;
    Printer p;
    p.setPortFactory([&](int port) { return std::make_unique<RecordingPort>(log, port); });
    for (const char* name : {"prn", "LPT1", "lpt2:"}) {
        p.setFileTarget(name);
        EXPECT_TRUE(p.fileTarget());
        p.print(name);
        p.endDoc();
    }
    // Setting a name plainly makes it a port again.
    p.setTarget("LPT1");
    EXPECT_FALSE(p.fileTarget());
    p.print("port");
    p.endDoc();
    fs::current_path(saved);
    EXPECT_EQ(readFile(dir_ / "prn"), "prn\r\n");
    EXPECT_EQ(readFile(dir_ / "LPT1"), "LPT1\r\n");
    EXPECT_EQ(readFile(dir_ / "lpt2:"), "lpt2:\r\n");
    ASSERT_EQ(log.jobs.size(), 1u);
    EXPECT_EQ(log.jobs[0].bytes, "port\r\n");
}

TEST_F(PrinterTest, SpoolerGetsUtf8WithLineEndsAndFormFeedsKept) {
    setenv("PATH", fakeSpooler("lp").c_str(), 1);
    Printer p;
    p.setPortFactory(systemPortsWithoutDevice());
    p.print("Caf\x82 \xC9\xCD\xBB\tx");
    p.newPage();
    p.endDoc();
    EXPECT_EQ(readFile(dir_ / "spooled.txt"), "Caf\u00e9 \u2554\u2550\u2557\tx\r\n\f");
}

// A FIFO stands where the port device would be: it refuses a writer without a reader as a
// printer that is off does, and it stops taking bytes when its reader stops reading.
TEST_F(PrinterTest, PortDeviceNeverBlocks) {
    fs::path prefix = dir_ / "lp";
    const std::string fifo = prefix.string() + "0";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    Printer p;
    p.setPortFactory([&](int port) { return openPortDevice(port, prefix.string(), 200); });
    p.setTarget("LPT1:");
    EXPECT_EQ(testing_files::errorOf([&] { p.print("nobody reads"); }), kErrDeviceUnavailable);
    EXPECT_FALSE(p.jobOpen());

    // A reader that takes nothing: the pipe fills, then the write gives up.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const auto started = std::chrono::steady_clock::now();
    try {
        for (int i = 0; i < 1000; ++i) p.print(std::string(1024, 'x'));
        FAIL() << "a full device took a megabyte";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), kErrDeviceTimeout);
        EXPECT_EQ(e.text(), "Device timeout");
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    p.endDoc();
    EXPECT_FALSE(p.jobOpen());
    close(reader);
}

}  // namespace
}  // namespace scrivex
