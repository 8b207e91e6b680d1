/*
 * Turns error numbers and errno values into PlatformError exceptions. Two lookups do the work: a
 * table pairs an error number with its standard text, and a switch folds related errno values onto
 * one number. The functions that throw only pass on what these lookups build, so an error gets the
 * same text whether it began as a number or as an errno. An errno that the switch does not know
 * bypasses the table and carries the system's own text.
 */
#include "platform/base/errors.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace scrivex {

namespace {

struct ErrorEntry {
    int number;
    const char* text;
};

// Every ErrorNumber has a row here. A number added there without one would be reported with
// errorText's fallback text.
constexpr ErrorEntry kErrorTexts[] = {
    {kErrIllegalFunctionCall, "Illegal function call"},
    {kErrOverflow, "Overflow"},
    {kErrOutOfMemory, "Out of memory"},
    {kErrDeviceTimeout, "Device timeout"},
    {kErrBadFileNameOrNumber, "Bad file name or number"},
    {kErrFileNotFound, "File not found"},
    {kErrBadFileMode, "Bad file mode"},
    {kErrFileAlreadyOpen, "File already open"},
    {kErrDeviceIO, "Device I/O error"},
    {kErrFileAlreadyExists, "File already exists"},
    {kErrBadRecordLength, "Bad record length"},
    {kErrDiskFull, "Disk full"},
    {kErrInputPastEnd, "Input past end of file"},
    {kErrBadRecordNumber, "Bad record number"},
    {kErrBadFileName, "Bad file name"},
    {kErrTooManyFiles, "Too many files"},
    {kErrDeviceUnavailable, "Device unavailable"},
    {kErrPermissionDenied, "Permission denied"},
    {kErrDiskNotReady, "Disk not ready"},
    {kErrRenameAcrossDrives, "Can't rename with different drive"},
    {kErrPathFileAccess, "Path/File access error"},
    {kErrPathNotFound, "Path not found"},
    {kErrInvalidPropertyValue, "Invalid property value"},
};

// The classic number for an errno value, or 0 when there is none.
int classicNumber(int err) {
    // 0 can stand for "none" because no ErrorNumber has that value.
    switch (err) {
        case ENOENT:
            return kErrFileNotFound;
        case ENOTDIR:
            return kErrPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
            return kErrPermissionDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kErrDiskFull;
        case ENOMEM:
            return kErrOutOfMemory;
        case EIO:
            return kErrDeviceIO;
        case ENOMEDIUM:  // a removable drive with nothing in it
            return kErrDiskNotReady;
        case EISDIR:
        case ELOOP:
            return kErrPathFileAccess;
        case ENAMETOOLONG:
            return kErrBadFileName;
        case EBADF:
            return kErrBadFileNameOrNumber;
        case EBUSY:
        case ENXIO:
        case ENODEV:
            return kErrDeviceUnavailable;
        case EEXIST:
        case ENOTEMPTY:
            return kErrFileAlreadyExists;
        case EMFILE:
        case ENFILE:
            return kErrTooManyFiles;
        case EXDEV:
            return kErrRenameAcrossDrives;
        default:
            return 0;
    }
}

}  // namespace

// The base is initialised before the members, so runtime_error has copied the text by the time
// text_ takes it over by move.
PlatformError::PlatformError(int number, std::string text)
    : std::runtime_error(text), number_(number), text_(std::move(text)) {}

PlatformError::PlatformError(int number) : PlatformError(number, errorText(number)) {}

std::string errorText(int number) {
    for (const ErrorEntry& e : kErrorTexts) {
        if (e.number == number) return e.text;
    }
    return "Application-defined or object-defined error";
}

PlatformError errorFromErrno(int err) {
    // EROFS, for example, becomes 70 with "Permission denied", while EINVAL has no case in the
    // switch and becomes 75 with strerror's wording.
    if (int number = classicNumber(err); number != 0) return PlatformError(number);
    return PlatformError(kErrPathFileAccess, std::strerror(err));
}

void raiseError(int number) {
    throw PlatformError(number);
}

void raiseErrno(int err) {
    throw errorFromErrno(err);
}

}  // namespace scrivex
