/*
 * Pins down the error numbers and their texts, the translation of errno values into those numbers,
 * and what the two raise functions throw. The tests build on one another: errorText is checked
 * against literal texts first and then serves as the reference for errorFromErrno.
 */
#include "platform/base/errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace scrivex {
namespace {

TEST(ErrorText, ClassicTexts) {
    // The last two numbers, 0 and 9999, have no text of their own and share the general one.
    const struct {
        int number;
        const char* text;
    } cases[] = {
        {6, "Overflow"},
        {7, "Out of memory"},
        {52, "Bad file name or number"},
        {53, "File not found"},
        {55, "File already open"},
        {57, "Device I/O error"},
        {61, "Disk full"},
        {62, "Input past end of file"},
        {64, "Bad file name"},
        {68, "Device unavailable"},
        {70, "Permission denied"},
        {71, "Disk not ready"},
        {75, "Path/File access error"},
        {76, "Path not found"},
        {380, "Invalid property value"},
        {0, "Application-defined or object-defined error"},
        {9999, "Application-defined or object-defined error"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorText(c.number), c.text) << c.number;
        // Built from the number alone, the exception finds its text in the same table.
        PlatformError e(c.number);
        EXPECT_EQ(e.number(), c.number);
        EXPECT_EQ(e.text(), c.text);
        EXPECT_STREQ(e.what(), c.text);
    }
}

// Several errno values share a number, as EACCES, EPERM and EROFS all give 70, so the original
// cause cannot be recovered from it.
TEST(ErrorFromErrno, Mapping) {
    const struct {
        int err;
        int number;
    } cases[] = {
        {ENOENT, 53}, {ENOTDIR, 76},      {EACCES, 70}, {EPERM, 70}, {EROFS, 70},
        {ENOSPC, 61}, {EDQUOT, 61},       {EFBIG, 61},  {ENOMEM, 7}, {EIO, 57},
        {EISDIR, 75}, {ENAMETOOLONG, 64}, {EBADF, 52},  {EBUSY, 68}, {ENXIO, 68},
        {ENODEV, 68}, {EEXIST, 58},       {EMFILE, 67}, {EXDEV, 74},
    };
    for (const auto& c : cases) {
        PlatformError e = errorFromErrno(c.err);
        EXPECT_EQ(e.number(), c.number) << std::strerror(c.err);
        EXPECT_EQ(e.text(), errorText(c.number));
    }
}

TEST(ErrorFromErrno, UnknownKeepsSystemText) {
    PlatformError e = errorFromErrno(EPROTO);
    EXPECT_EQ(e.number(), kErrPathFileAccess);
    // Only the number is a general stand-by; the text stays the system's own, so the user still
    // sees the actual cause.
    EXPECT_EQ(e.text(), std::strerror(EPROTO));
}

TEST(RaiseError, ThrowsTheNumber) {
    try {
        raiseError(kErrDiskFull);
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 61);
        EXPECT_EQ(e.text(), "Disk full");
    }
    try {
        raiseErrno(EACCES);
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.number(), 70);
    }
}

}  // namespace
}  // namespace scrivex
