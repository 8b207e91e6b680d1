// Files read and replaced as a whole: documents, the settings file and the rebuilt contacts
// file. Every failure raises PlatformError (errors.h) with the classic number.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivex {

// One state of a file on disk: which file (device and inode), how long and when it was last
// written. Two stamps differ when another program has replaced or written the file.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;  // modification time in nanoseconds since the epoch

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file `path` names now (links followed); exists is false when there is
// none or it cannot be examined.
FileStamp stampOf(const std::string& path);

// Whether `path` names a plain file (links followed).
bool isRegularFile(const std::string& path);

// Whether anything at all stands at `path`: a file, a folder, a device or a link, even one
// that leads nowhere (saving would follow it).
bool somethingAt(const std::string& path);

// The file a chain of symbolic links ends at (the path itself when it is no link). The end
// need not exist: a link to a file not yet written names the file to create. A loop of links
// raises 75.
std::string followLinks(std::string path);

// Flushes a folder, so that names made or renamed in it last. A folder that cannot be opened
// or flushed is let go: the files themselves are already on the disk.
void flushFolder(const std::string& folder);

// The folder of the running program's binary, "" when the system does not say.
std::string runningBinaryFolder();

// What readWholeFile found.
struct FileContents {
    std::string bytes;
    FileStamp stamp;
    bool tooLarge = false;  // longer than the limit: nothing was read
};

// The bytes of the regular file at `path`, at most `maxBytes` of them. Never blocks on a
// device or a pipe: the file is opened without waiting and anything but a regular file (a
// folder, a device, a FIFO, a socket) is refused with 75 "Path/File access error" before a
// byte is read. A missing file raises 53, a missing folder 76, an unreadable file 70. A
// file longer than `maxBytes` comes back with tooLarge set and no bytes.
FileContents readWholeFile(const std::string& path, std::int64_t maxBytes);

// Opens the regular file at `path` for reading without blocking, as readWholeFile does, and
// returns its descriptor (the caller owns it; blocking reads are restored). For the files
// the program opens by itself, which must never hang it.
int openRegularFileForReading(const std::string& path);

// Replaces the contents of the file at `path` by `bytes` so that the old contents survive any
// failure, and returns the stamp of the file written.
//
// The usual way: the bytes go to a new file beside the target, which takes the old file's
// permission bits, owner and group, is flushed to the disk and renamed over the old one;
// then the folder is flushed so that the rename lasts. Readers see the old or the new
// contents, never a mixture, and two programs replacing one file at once each leave a whole
// file. The temporary file's name is short and of fixed length, starts with a dot and
// carries the process id (".scrivex-<pid>-<n>.tmp", the numbers in hex), so a name close to
// the longest a folder allows can still be saved and a leftover is recognisable.
//
// Where a rename could not keep the file as it was, the file is written in place instead:
// when the folder may not be written, when the file has more than one hard link, or when
// its owner or group cannot be handed to a new file. The whole new contents are ready
// before the file is touched; the room they need is reserved first, so a full disk or a
// file-size limit usually stops the save before a byte changes; then they are written,
// the file is cut to their length and flushed, and any failure is reported.
//
// A symbolic link is followed to the file it names, which is the one replaced; the link
// stays. A new file gets the usual bits (0666 less the umask). Each save also removes
// temporaries in that folder left by processes that no longer run (a save cut short by a
// crash). On failure the old file is untouched (in place: as far as the failure allowed),
// our temporary file is gone and the error says why: 76 for a missing folder, 70 for a
// folder or file that may not be written, 61 for a full disk or a file-size limit, 75
// when the name is a folder, a device or a loop of links.
FileStamp replaceWholeFile(const std::string& path, std::string_view bytes);

// Whether `name` is one of the temporary files replaceWholeFile makes; `pid` gets the id
// of the process that made it.
bool isReplaceTemporary(std::string_view name, long* pid = nullptr);

}  // namespace scrivex
