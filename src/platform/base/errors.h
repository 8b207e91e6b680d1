// The platform's error: every failing run-time or toolkit operation raises one.
#pragma once

#include <stdexcept>
#include <string>

namespace scrivex {

// Classic error numbers that users of the program know. Every number the program raises
// or tests for is one of these.
enum ErrorNumber : int {
    kErrIllegalFunctionCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrDeviceTimeout = 24,
    kErrBadFileNameOrNumber = 52,
    kErrFileNotFound = 53,
    kErrBadFileMode = 54,
    kErrFileAlreadyOpen = 55,
    kErrDeviceIO = 57,
    kErrFileAlreadyExists = 58,
    kErrBadRecordLength = 59,
    kErrDiskFull = 61,
    kErrInputPastEnd = 62,
    kErrBadRecordNumber = 63,
    kErrBadFileName = 64,
    kErrTooManyFiles = 67,
    kErrDeviceUnavailable = 68,
    kErrPermissionDenied = 70,
    kErrDiskNotReady = 71,
    kErrRenameAcrossDrives = 74,
    kErrPathFileAccess = 75,
    kErrPathNotFound = 76,
    kErrInvalidPropertyValue = 380,
};

class PlatformError : public std::runtime_error {
  public:
    PlatformError(int number, std::string text);
    // An error with the standard text for its number.
    explicit PlatformError(int number);

    int number() const { return number_; }
    const std::string& text() const { return text_; }

  private:
    int number_;
    std::string text_;
};

// A mistake in the program itself, not in what the user did: a control or menu item asked
// for by a name that does not exist, a reaction bound to no menu item, a table that
// contradicts itself. It is never shown in an error box; it is raised while the window is
// built or first used, so the tests that build every window meet it, and if one ever
// escaped it would end the program with its text on the restored terminal.
class ProgrammingError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

// The standard text for an error number ("File not found" for 53); unknown numbers
// give "Application-defined or object-defined error".
std::string errorText(int number);

// Maps an errno value to the classic number and text; errors without a classic
// number keep the operating system's own text (strerror) under number 75
// (kErrPathFileAccess), the classic catch-all for a failed file operation.
// ENOENT maps to 53; the file services tell a missing folder (76) apart themselves,
// because errno alone cannot.
PlatformError errorFromErrno(int err);

[[noreturn]] void raiseError(int number);
[[noreturn]] void raiseErrno(int err);

}  // namespace scrivex
