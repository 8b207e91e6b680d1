// Tunes in the music macro language of classic BASIC's PLAY statement: parsing to notes and
// synthesising them as PCM.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace scrivex {

// One note or rest as it sounds: the tone for soundMs, then silence for silenceMs.
// A rest has frequency 0 and all its time in silenceMs.
struct TuneNote {
    double frequency = 0;  // Hz
    double soundMs = 0;
    double silenceMs = 0;
};

struct Tune {
    std::vector<TuneNote> notes;
    bool background = false;  // MB was the last of MB/MF
    double durationMs() const;
};

// The language:
//   Tn  tempo, 32-255 quarter notes a minute (120)     Ln  note length 1-64 (4 = quarter)
//   On  octave 0-6 (4); octave 3 starts at middle C     > <  octave up / down, kept in 0-6
//   A-G a note, then # or + (sharp) or - (flat), then an optional length 1-64
//   Nn  note number 0-84 (0 rests, 1 is C of octave 0)  Pn, Rn  pause of length n
//   .   after a note or pause: each dot makes it half as long again
//   MN MS ML  the tone fills 7/8, 3/4 or all of a note  MB MF  background / foreground
// Blanks and ';' separate; lower case is accepted. Anything else, any number out of its
// range, and a note or a whole tune longer than kMaxTuneMs (dots can make a length grow
// without end) raise PlatformError 5 "Illegal function call".
Tune parseTune(std::string_view mml);

// Ten minutes: the longest note and the longest tune, which bounds the memory that
// synthesising it takes (about 26 MB at 22,050 samples a second).
inline constexpr double kMaxTuneMs = 10 * 60 * 1000;

// The frequency of note number n (1 to 84): C of octave 3 (n 37) is 261.63 Hz, A above it
// is 440 Hz.
double noteFrequency(int noteNumber);

// Mono 16-bit PCM of the tune: a square wave for each tone, with a short linear attack and
// release so notes start and end without clicks, and exact zeros for silence. Note edges
// fall on the nearest sample of the running time, so long tunes do not drift. A tune longer
// than kMaxTuneMs, or with a negative or undefined length, raises 5 "Illegal function call".
std::vector<int16_t> synthesiseTune(const Tune& tune, int sampleRate = 22050);

}  // namespace scrivex
