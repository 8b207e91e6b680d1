// The printer object: one program-wide print target that takes lines of text and page breaks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace scrivex {

// Where the bytes of one print job go. A device is opened at the first output of a job and
// closed by close() at its end; close() may deliver the whole job (the spooler does) and
// raises a PlatformError when that fails. Destruction without close() discards nothing that
// was already written, but a collected job that was never closed is not delivered.
class PrinterDevice {
  public:
    virtual ~PrinterDevice() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void close() = 0;
};

// Opens the device of printer port 1 to 3 ("prn" is port 1). Raises a PlatformError when
// the port cannot be used.
using PrinterPortFactory = std::function<std::unique_ptr<PrinterDevice>(int port)>;

// The system's side of a port: the parallel port device `devicePrefix` + (port - 1)
// ("/dev/lp0" for LPT1) when it exists; otherwise a device that collects the job and hands
// it at close() to the print spooler (`lp`, else `lpr`, on PATH), always to the default
// printer. With neither, raises PlatformError 68 "Device unavailable".
//
// A port device is opened without waiting (a printer that is off or has no reader behind
// it fails at once) and written without blocking: when it takes nothing for `stallMs`
// milliseconds, the write raises 24 "Device timeout", so a stuck printer never holds the
// screen for longer than that. The spooler gets the job converted to UTF-8, as the rest
// of the system expects text; line ends, tabs and form feeds stay as they are.
std::unique_ptr<PrinterDevice> openPortDevice(int port, const std::string& devicePrefix = "/dev/lp",
                                              int stallMs = 5000);

// Opens a disk file for printing: created when missing, always added to, never replaced.
std::unique_ptr<PrinterDevice> openPrintFile(const std::string& path);

// The target name as a printer port: 1 to 3 for "prn", "LPT1:" ... "LPT3:" (any case, the
// colon optional), 0 for anything else, which names a file.
int printerPortOf(std::string_view target);

// Sends bytes exactly as given (code page 437 text, CR LF, form feed) to the output target
// (the spooler alone gets them as UTF-8, see openPortDevice).
// A job starts at the first output after the target was set or the previous job ended, and
// holds its device open until endDoc(). Errors are PlatformErrors raised by the call that
// met them, so a missing printer shows at the first print.
class Printer {
  public:
    Printer();
    ~Printer();  // ends an open job, ignoring its errors
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    // Ends an open job (its errors are raised after the new target is in place), then makes
    // `name` the output target. The default target is "prn".
    void setTarget(const std::string& name);
    // As setTarget, but `path` always names a disk file, even one called "prn" or "LPT1".
    void setFileTarget(const std::string& path);
    const std::string& target() const { return target_; }
    bool fileTarget() const { return fileTarget_; }

    // The text followed by CR LF.
    void print(std::string_view text);
    // A form feed (byte 12).
    void newPage();
    // Ends the job and closes the target; does nothing when no job is open.
    void endDoc();
    bool jobOpen() const { return device_ != nullptr; }

    // Replaces how ports are opened (tests substitute the printer device); an empty factory
    // restores openPortDevice. Ends an open job first.
    void setPortFactory(PrinterPortFactory factory);

  private:
    void retarget(const std::string& name, bool file);
    void send(std::string_view bytes);

    std::string target_ = "prn";
    bool fileTarget_ = false;  // target_ names a file whatever it is called
    std::unique_ptr<PrinterDevice> device_;
    PrinterPortFactory portFactory_;
};

// The program-wide printer object.
Printer& printer();

}  // namespace scrivex
