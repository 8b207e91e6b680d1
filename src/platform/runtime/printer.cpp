#include "platform/runtime/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/base/cp437_unicode.h"
#include "platform/base/errors.h"
#include "platform/runtime/descriptors.h"
#include "platform/runtime/shell.h"

namespace scrivex {

namespace {

// A port device or a disk file: bytes go straight to the descriptor. A port's descriptor
// is non-blocking and `stallMs` bounds how long one write may wait for the device to take
// something; a file's (stallMs < 0) is written plainly.
class FdDevice : public PrinterDevice {
  public:
    explicit FdDevice(int fd, int stallMs = -1) : fd_(fd), stallMs_(stallMs) {}
    ~FdDevice() override {
        if (fd_ >= 0) ::close(fd_);
    }
    FdDevice(const FdDevice&) = delete;
    FdDevice& operator=(const FdDevice&) = delete;

    void write(std::string_view bytes) override {
        if (fd_ < 0) raiseError(kErrBadFileNameOrNumber);
        if (stallMs_ < 0) {
            writeAll(fd_, bytes);
            return;
        }
        while (!bytes.empty()) {
            ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(n));
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) raiseErrno(errno);
            waitWritable();
        }
    }
    void close() override {
        if (fd_ < 0) return;
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) raiseErrno(errno);
    }

  private:
    // Waits until the device takes bytes again, at most stallMs_ in all.
    void waitWritable() const {
        using Clock = std::chrono::steady_clock;
        const auto deadline = Clock::now() + std::chrono::milliseconds(stallMs_);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) raiseError(kErrDeviceTimeout);
            pollfd p{fd_, POLLOUT, 0};
            int rc = ::poll(&p, 1, static_cast<int>(left.count()));
            if (rc < 0 && errno == EINTR) continue;
            if (rc < 0) raiseErrno(errno);
            if (rc == 0) raiseError(kErrDeviceTimeout);
            // A device whose reader went away, or one in error, takes nothing more.
            if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) raiseError(kErrDeviceIO);
            return;
        }
    }

    int fd_;
    int stallMs_;
};

// The job as the spooler wants it: code page 437 turned into UTF-8. Line ends, tabs and
// form feeds keep their meaning; other control bytes become the glyphs the screen shows.
std::string spoolerText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    for (char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte == '\r' || byte == '\n' || byte == '\f' || byte == '\t')
            out += c;
        else
            appendUtf8(out, cp437ToUnicode(byte));
    }
    return out;
}

// Ignores SIGPIPE while feeding a child that may leave early; a dead reader then shows as
// EPIPE instead of ending this program.
class IgnoreSigpipe {
  public:
    IgnoreSigpipe() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGPIPE, &ignore, &old_);
    }
    ~IgnoreSigpipe() { sigaction(SIGPIPE, &old_, nullptr); }
    IgnoreSigpipe(const IgnoreSigpipe&) = delete;
    IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

  private:
    struct sigaction old_ {};
};

// Collects a job and hands it to the spooler at close(). The spooler reads the job on its
// standard input and is started directly with an argument vector, never through a shell,
// so nothing in the printed text can become a command.
class SpoolerDevice : public PrinterDevice {
  public:
    explicit SpoolerDevice(std::string program) : program_(std::move(program)) {}

    void write(std::string_view bytes) override { job_.append(bytes); }

    void close() override {
        if (program_.empty()) return;
        std::string program = std::move(program_);
        program_.clear();
        std::string job = std::move(job_);
        job_.clear();
        // An empty job would print an empty page on some spoolers: send nothing.
        if (job.empty()) return;
        deliver(program, spoolerText(job));
    }

  private:
    static void deliver(const std::string& program, std::string_view job) {
        std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) raiseErrno(errno);
        pid_t pid = fork();
        if (pid < 0) {
            int err = errno;
            ::close(fds[0]);
            ::close(fds[1]);
            raiseErrno(err);
        }
        if (pid == 0) {
            dup2(fds[0], STDIN_FILENO);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            signal(SIGPIPE, SIG_DFL);
            execv(argv[0], argv.data());
            _exit(127);
        }
        ::close(fds[0]);
        bool written = true;
        {
            IgnoreSigpipe ignoring;
            try {
                writeAll(fds[1], job);
            } catch (const PlatformError&) {
                written = false;
            }
        }
        ::close(fds[1]);
        int status = 0;
        while (waitpid(pid, &status, 0) < 0) {
            if (errno != EINTR) {
                status = 1;
                break;
            }
        }
        if (!written || !WIFEXITED(status) || WEXITSTATUS(status) != 0) raiseError(kErrDeviceIO);
    }

    std::string program_;
    std::string job_;
};

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

int printerPortOf(std::string_view target) {
    if (!target.empty() && target.back() == ':') target.remove_suffix(1);
    if (equalsNoCase(target, "PRN")) return 1;
    for (int port = 1; port <= 3; ++port) {
        if (equalsNoCase(target, "LPT" + std::to_string(port))) return port;
    }
    return 0;
}

std::unique_ptr<PrinterDevice> openPortDevice(int port, const std::string& devicePrefix,
                                              int stallMs) {
    if (port < 1 || port > 3) raiseError(kErrBadFileNameOrNumber);
    std::string device = devicePrefix + std::to_string(port - 1);
    struct stat st {};
    if (stat(device.c_str(), &st) == 0) {
        // Without O_NONBLOCK the open itself may wait for the printer indefinitely.
        int fd = open(device.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) raiseErrno(errno);
        return std::make_unique<FdDevice>(fd, stallMs < 0 ? 0 : stallMs);
    }
    std::string spooler = findProgram("lp");
    if (spooler.empty()) spooler = findProgram("lpr");
    if (spooler.empty()) raiseError(kErrDeviceUnavailable);
    return std::make_unique<SpoolerDevice>(spooler);
}

std::unique_ptr<PrinterDevice> openPrintFile(const std::string& path) {
    if (path.empty()) raiseError(kErrBadFileName);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) raisePathErrno(errno, path);  // a missing folder is "Path not found"
    return std::make_unique<FdDevice>(fd);
}

Printer::Printer() = default;

Printer::~Printer() {
    try {
        endDoc();
    } catch (...) {
        // Program end: nobody is left to report a failed last job to.
    }
}

void Printer::setTarget(const std::string& name) {
    retarget(name, false);
}

void Printer::setFileTarget(const std::string& path) {
    retarget(path, true);
}

void Printer::retarget(const std::string& name, bool file) {
    std::unique_ptr<PrinterDevice> open = std::move(device_);
    target_ = name;
    fileTarget_ = file;
    if (open) open->close();
}

void Printer::print(std::string_view text) {
    std::string line(text);
    line += "\r\n";
    send(line);
}

void Printer::newPage() {
    send("\f");
}

void Printer::endDoc() {
    // The job is over even if closing fails, so the next print starts a new one.
    std::unique_ptr<PrinterDevice> open = std::move(device_);
    if (open) open->close();
}

void Printer::setPortFactory(PrinterPortFactory factory) {
    portFactory_ = std::move(factory);
    endDoc();
}

void Printer::send(std::string_view bytes) {
    if (!device_) {
        int port = fileTarget_ ? 0 : printerPortOf(target_);
        if (port == 0)
            device_ = openPrintFile(target_);
        else if (portFactory_)
            device_ = portFactory_(port);
        else
            device_ = openPortDevice(port);
        if (!device_) raiseError(kErrDeviceUnavailable);
    }
    device_->write(bytes);
}

Printer& printer() {
    static Printer instance;
    return instance;
}

}  // namespace scrivex
