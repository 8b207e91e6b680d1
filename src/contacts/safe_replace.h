// Replacing a file so that a complete copy survives a crash, a kill or a full disk at any
// moment: the new contents go to a file of their own beside the old one, are flushed to
// the disk, and only then renamed over the old file, after which the folder is flushed so
// that the rename itself lasts.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/runtime/descriptors.h"
#include "platform/runtime/whole_file.h"

namespace scrivex {

// A new file that will take the place of `target` (a path that is no symbolic link). It is
// made in the target's folder under a hidden name, with the old file's permission bits and,
// where allowed, its owner (a new target gets 0666 less the umask). Until commit(), the old
// file is untouched; a replacement that is destroyed uncommitted removes its file.
class ReplacementFile {
  public:
    explicit ReplacementFile(const std::string& target);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    int fd() const { return fd_; }
    const std::string& tempPath() const { return temp_; }
    // Adds bytes at the end; a full disk raises 61.
    void write(std::string_view bytes);
    // Flushes the contents to the disk.
    void flush();
    // Renames the flushed file over the target and flushes the folder. Returns the new
    // file's descriptor, open for reading and writing, which the caller closes.
    int commit();

  private:
    std::string target_;
    std::string temp_;
    int fd_ = -1;
};

// Removes what replacements of `target` left behind when their process was killed: the
// hidden files beside it that ReplacementFile and a link made for it are named after it.
// Only for a caller that alone may replace `target` (one that holds its lock).
void removeLeftovers(const std::string& target);

}  // namespace scrivex
