// Small pieces for working on files by descriptor, shared by the file services, the printer
// and the document files. Failures raise the platform's error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace scrivex {

// Owns one descriptor and closes it on every way out.
class Descriptor {
  public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(Descriptor&& o) noexcept : fd_(o.fd_) { o.fd_ = -1; }
    Descriptor& operator=(Descriptor&&) = delete;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    // Hands the descriptor to the caller, who then closes it.
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }
    void reset();
    // Closes and returns what close() said: a write can fail late (on NFS, say).
    int close();

  private:
    int fd_;
};

// Writes all of `data`; a write that makes no progress is a full disk.
void writeAll(int fd, std::string_view data);
// The same at `offset`, leaving the descriptor's own position alone.
void writeAllAt(int fd, std::string_view data, std::int64_t offset);

// The folder part of a path: "." for a bare name, "/" for a name in the root.
std::string folderOf(const std::string& path);

// 64 "Bad file name" for an empty name or one with a NUL byte.
void checkName(const std::string& path);

// Raises the error for a failed operation on `path`: ENOENT is 76 "Path not found" when the
// folder it names is missing, else 53 "File not found"; others map as errorFromErrno does.
[[noreturn]] void raisePathErrno(int err, const std::string& path);

}  // namespace scrivex
