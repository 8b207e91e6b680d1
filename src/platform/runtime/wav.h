// WAV (RIFF, PCM) encoding of mono 16-bit sound, as the system's players read it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scrivex {

// The bytes of a complete WAV file: 44-byte header and little-endian samples.
std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate);

// Writes encodeWav's bytes to `path`, replacing the file. Raises a PlatformError on failure.
void writeWavFile(const std::string& path, const std::vector<int16_t>& samples, int sampleRate);

}  // namespace scrivex
