/*
 * Builds a complete WAV image in memory and writes it to a file. The encoding is finished before
 * the file is opened, and so before any old contents are truncated.
 */
#include "platform/runtime/wav.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/errors.h"

namespace scrivex {

namespace {

// Low byte first, whatever the machine's own order: 36 in four bytes becomes 24 00 00 00 in hex.
void putLe(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
    constexpr uint32_t kChannels = 1;
    constexpr uint32_t kBytesPerSample = 2;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    const uint32_t rate = sampleRate > 0 ? static_cast<uint32_t>(sampleRate) : 0;
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the first 8 bytes of the file: 1000 samples give 2000 data bytes, 2036
    // here and 2044 in all.
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);  // size of the format chunk
    putLe(out, 1, 2);   // PCM
    putLe(out, kChannels, 2);
    putLe(out, rate, 4);
    putLe(out, rate * kChannels * kBytesPerSample, 4);  // bytes per second
    putLe(out, kChannels * kBytesPerSample, 2);         // block alignment
    putLe(out, 8 * kBytesPerSample, 2);                 // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, static_cast<uint16_t>(s), 2);
    return out;
}

void writeWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate) {
    std::string bytes = encodeWav(samples, sampleRate);
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) raiseErrno(errno);
    size_t done = 0;
    while (done < bytes.size()) {
        // One call may take only part of the bytes, so the loop goes on from where it stopped.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may change errno.
            int err = errno;
            close(fd);
            raiseErrno(err);
        }
        done += static_cast<size_t>(n);
    }
    // Some write errors are reported only at close.
    if (close(fd) != 0) raiseErrno(errno);
}

}  // namespace scrivex
