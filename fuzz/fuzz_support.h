// What the harnesses that work on real files share: a check that stops the run where it
// fails, the folder of the run, and whole-file reads and writes.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzzing {

// A broken expectation is a finding: the line is printed and the run stops there.
inline void check(bool ok, int line = __builtin_LINE()) {
    if (ok) return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    __builtin_trap();
}

// A new folder for the whole run, on a memory file system where there is one (the contacts
// file's purge and sort flush to the disk); removed when the run ends, which libFuzzer does
// by exit, through a copy of its name that outlives the statics.
inline std::string makeRunFolder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : (::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    std::string path = base + "/scrivex-fuzz-XXXXXX";
    check(::mkdtemp(path.data()) != nullptr);
    static const std::string* made = new std::string(path);
    std::atexit([] { std::filesystem::remove_all(*made); });
    return path;
}

// The bytes of a file, read through links; "" and `exists` false when there is none.
inline std::string readFile(const std::string& path, bool* exists = nullptr) {
    std::string out;
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (exists) *exists = fd >= 0;
    if (fd < 0) return out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    return out;
}

// Writes a whole file (through a link when `path` is one).
inline void writeFile(const std::string& path, const std::string& bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    check(fd >= 0);
    check(::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

}  // namespace fuzzing
