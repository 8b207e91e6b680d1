/*
 * Turns a PLAY string into timed notes and renders those notes as square-wave samples. The parser
 * walks the text once, and each command either changes the running tempo, length, octave or
 * articulation or appends one entry to the tune, so a setting affects only what follows it. Letter
 * notes and numbered notes both pass through a key number from 1 to 84 and then a frequency.
 * Rendering needs only the finished tune, and checks all of its times before it makes a sample.
 */
#include "platform/runtime/tune.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/errors.h"

namespace scrivex {

namespace {

[[noreturn]] void illegal() {
    throw PlatformError(kErrIllegalFunctionCall);
}

// Reads the tune left to right, keeping PLAY's running state between commands.
class TuneParser {
  public:
    explicit TuneParser(std::string_view text) : text_(text) {}

    Tune parse() {
        while (pos_ < text_.size()) {
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text_[pos_++])));
            if (c == ' ' || c == '\t' || c == ';') continue;
            if (c >= 'A' && c <= 'G') {
                note(c);
            } else {
                command(c);
            }
        }
        // The tune is moved out, so a parser serves for one call.
        return std::move(tune_);
    }

  private:
    void command(char c) {
        switch (c) {
            case 'T':
                tempo_ = number(32, 255);
                break;
            case 'L':
                length_ = number(1, 64);
                break;
            case 'O':
                octave_ = number(0, 6);
                break;
            case '>':
                octave_ = std::min(octave_ + 1, 6);
                break;
            case '<':
                octave_ = std::max(octave_ - 1, 0);
                break;
            case 'N': {
                int n = number(0, 84);
                double ms = dotted(lengthMs(length_));
                if (n == 0)
                    rest(ms);
                else
                    tone(noteFrequency(n), ms);
                break;
            }
            case 'P':
            case 'R':
                // The number is read first and the dots after it: at tempo 120, P4. gives 240000 /
                // (4 * 120) = 500 ms, then 750 ms.
                rest(dotted(lengthMs(number(1, 64))));
                break;
            case 'M':
                mode();
                break;
            default:
                illegal();
        }
    }

    void mode() {
        if (pos_ >= text_.size()) illegal();
        switch (std::toupper(static_cast<unsigned char>(text_[pos_++]))) {
            case 'N':
                articulation_ = 7.0 / 8.0;
                break;
            case 'L':
                articulation_ = 1.0;
                break;
            case 'S':
                articulation_ = 3.0 / 4.0;
                break;
            case 'B':
                tune_.background = true;
                break;
            case 'F':
                tune_.background = false;
                break;
            default:
                illegal();
        }
    }

    void note(char letter) {
        static constexpr int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
        // The 1 is added because key 0 means a rest. A in octave 3 gives 3 * 12 + 9 + 1 = 46, the
        // key that noteFrequency maps to 440 Hz.
        int n = octave_ * 12 + kSemitone[letter - 'A'] + 1;
        if (pos_ < text_.size()) {
            char accidental = text_[pos_];
            if (accidental == '#' || accidental == '+') {
                ++n;
                ++pos_;
            } else if (accidental == '-') {
                --n;
                ++pos_;
            }
        }
        // C- of octave 0 and B+ of octave 6 have no key.
        if (n < 1 || n > 84) illegal();
        int length = length_;
        if (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            length = number(1, 64);
        tone(noteFrequency(n), dotted(lengthMs(length)));
    }

    // A number that must follow a command, within [lo, hi].
    int number(int lo, int hi) {
        // Blanks are not skipped here, so "T 120" is refused while "T120" is accepted.
        if (pos_ >= text_.size() || !std::isdigit(static_cast<unsigned char>(text_[pos_])))
            illegal();
        long value = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            // The cap keeps a long run of digits from overflowing, and it lies above every upper
            // limit passed in, so a capped value is still refused.
            value = std::min(value * 10 + (text_[pos_] - '0'), 1000000L);
            ++pos_;
        }
        if (value < lo || value > hi) illegal();
        return static_cast<int>(value);
    }

    // Each dot checks the limit, so no run of dots can make a length infinite.
    double dotted(double ms) {
        while (pos_ < text_.size() && text_[pos_] == '.') {
            ms *= 1.5;
            ++pos_;
            if (ms > kMaxTuneMs) illegal();
        }
        return ms;
    }

    // A whole note is four beats of 60/tempo seconds.
    double lengthMs(int length) const { return 240000.0 / (length * tempo_); }

    void tone(double frequency, double ms) {
        addTime(ms);
        // A 500 ms note at 7/8 sounds for 437.5 ms and is silent for 62.5 ms; the two parts add up
        // to the counted time.
        double sound = ms * articulation_;
        tune_.notes.push_back({frequency, sound, ms - sound});
    }
    void rest(double ms) {
        addTime(ms);
        tune_.notes.push_back({0, 0, ms});
    }
    void addTime(double ms) {
        totalMs_ += ms;
        if (totalMs_ > kMaxTuneMs) illegal();
    }

    std::string_view text_;
    size_t pos_ = 0;
    Tune tune_;
    int tempo_ = 120;
    int length_ = 4;
    int octave_ = 4;
    double articulation_ = 7.0 / 8.0;
    double totalMs_ = 0;
};

}  // namespace

double Tune::durationMs() const {
    double total = 0;
    for (const TuneNote& n : notes) total += n.soundMs + n.silenceMs;
    return total;
}

Tune parseTune(std::string_view mml) {
    return TuneParser(mml).parse();
}

double noteFrequency(int noteNumber) {
    return 440.0 * std::pow(2.0, (noteNumber - 46) / 12.0);
}

std::vector<int16_t> synthesiseTune(const Tune& tune, int sampleRate) {
    constexpr double kAmplitude = 9000;  // well below full scale: square waves are loud
    constexpr double kRampMs = 3;
    std::vector<int16_t> pcm;
    if (sampleRate <= 0) return pcm;
    // A tune built by hand gets the parser's bound too: its samples are held in memory.
    const double total = tune.durationMs();
    // Written as a negated test so that an undefined total (NaN), which fails every comparison, is
    // refused as well.
    if (!(total <= kMaxTuneMs)) illegal();
    for (const TuneNote& note : tune.notes) {
        // The total alone is not enough, since a negative time could cancel a long one.
        if (!(note.soundMs >= 0 && note.silenceMs >= 0)) illegal();
    }
    // Takes a time from the start of the tune, not the length of one note, so rounding errors do
    // not add up from note to note.
    auto sampleAt = [&](double ms) {
        return static_cast<size_t>(std::llround(ms * sampleRate / 1000));
    };

    double elapsedMs = 0;
    for (const TuneNote& note : tune.notes) {
        size_t toneStart = sampleAt(elapsedMs);
        size_t toneEnd = sampleAt(elapsedMs + note.soundMs);
        elapsedMs += note.soundMs + note.silenceMs;
        size_t noteEnd = sampleAt(elapsedMs);
        // Fills the tone and the silence with zeros; the loop below overwrites only the tone.
        // Times never decrease, so this never cuts off earlier notes, and toneEnd cannot pass
        // noteEnd.
        pcm.resize(noteEnd, 0);
        if (note.frequency <= 0 || toneEnd <= toneStart) continue;

        size_t count = toneEnd - toneStart;
        // At 22,050 samples a second, 3 ms is 66.15 samples. A short tone uses a quarter of its
        // samples instead, so attack and release never overlap.
        double ramp = std::min(kRampMs * sampleRate / 1000, count / 4.0);
        double cyclesPerSample = note.frequency / sampleRate;
        for (size_t i = 0; i < count; ++i) {
            // Computed from the index rather than by adding steps, so rounding does not build up;
            // each tone starts at the high half of its wave.
            double phase = std::fmod(i * cyclesPerSample, 1.0);
            double level = phase < 0.5 ? 1.0 : -1.0;
            // Half-sample offsets keep the envelope above zero at both ends, so a sounding
            // sample is never mistaken for silence.
            double envelope = 1.0;
            if (i + 0.5 < ramp) envelope = (i + 0.5) / ramp;
            double fromEnd = count - i - 0.5;
            if (fromEnd < ramp) envelope = std::min(envelope, fromEnd / ramp);
            // With a ramp of 66.15 samples the first one is 0.5 / 66.15 * 9000, which rounds to 68
            // and not to 0.
            pcm[toneStart + i] = static_cast<int16_t>(std::lround(level * envelope * kAmplitude));
        }
    }
    return pcm;
}

}  // namespace scrivex
