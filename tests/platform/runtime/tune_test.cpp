/*
 * Follows a tune from its text to the player. Parsing gives notes with a frequency, a sounding
 * time and a silent time; synthesis turns them into 16-bit samples; the samples are written as WAV
 * or handed to a sound device. The results are measured independently, by a separate WAV reader
 * and by counting zero crossings, so a mistake in the writer is not hidden by the same mistake in
 * the reader. Device tests either install a recorder in place of the program-wide device or put
 * fake player scripts on PATH, and both restore what they replaced.
 */
#include "platform/runtime/tune.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/errors.h"
#include "platform/runtime/sound.h"
#include "platform/runtime/wav.h"
#include "support/temp_folder.h"

namespace scrivex {
namespace {

namespace fs = std::filesystem;

// Three runs of C G E D C B, the last without its B, which makes 6 + 6 + 5 = 17 notes. Only the
// first two letters are the background command; each B before a T is a note.
const char kAlarmTune[] = "MBT255L16O6CO4GEDCBT255L16O6CO4GEDCBT255L16O6CO4GEDC";

// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A WAV reader written against the file format, independent of the writer.
struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    std::vector<int16_t> samples;
};

// Reads a little-endian number from its highest byte down: the bytes 22 56 (hex) give 0x5622,
// which is 22050. The cast keeps bytes above 0x7f from being sign-extended. The caller must make
// sure that the bytes lie inside the string, and four is the most that fit the result.
uint32_t le(const std::string& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::optional<Wav> parseWav(const std::string& b) {
    // The length test comes first because compare throws when its start lies past the end of the
    // string.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return std::nullopt;
    // The RIFF size counts what follows the tag and the size field itself, hence 8 less than the
    // file.
    if (le(b, 4, 4) != b.size() - 8) return std::nullopt;
    Wav wav;
    size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        size_t size = le(b, at + 4, 4);
        size_t body = at + 8;
        // A chunk that claims more bytes than the file holds makes the whole file invalid, instead
        // of being cut short.
        if (body + size > b.size()) return std::nullopt;
        if (id == "fmt ") {
            if (le(b, body, 2) != 1) return std::nullopt;  // PCM only
            wav.channels = static_cast<int>(le(b, body + 2, 2));
            wav.rate = static_cast<int>(le(b, body + 4, 4));
            wav.bits = static_cast<int>(le(b, body + 14, 2));
            haveFormat = true;
        } else if (id == "data" && haveFormat) {
            // Reads two bytes per sample whatever the header says, so callers check the bit depth
            // and channel count themselves. An odd last byte is dropped.
            for (size_t i = 0; i + 1 < size; i += 2)
                wav.samples.push_back(static_cast<int16_t>(le(b, body + i, 2)));
            return wav;
        }
        // Chunks start at even offsets: a 5-byte body is followed by one pad byte that its size
        // does not count.
        at = body + size + (size & 1);
    }
    // Reached when no data chunk follows a format chunk.
    return std::nullopt;
}

// A stretch of sound between silences, with its frequency measured from zero crossings.
struct Segment {
    size_t start = 0;
    size_t length = 0;
    double frequency = 0;
};

// Splits at runs of at least 1 ms of exact silence.
std::vector<Segment> segments(const std::vector<int16_t>& pcm, int rate) {
    std::vector<Segment> out;
    // At 22050 samples a second this is 22 samples. The rate must be at least 1000, since the
    // inner loop needs a gap of one sample or more to move forward.
    const size_t minGap = static_cast<size_t>(rate / 1000);
    size_t i = 0;
    while (i < pcm.size()) {
        while (i < pcm.size() && pcm[i] == 0) ++i;
        if (i == pcm.size()) break;
        size_t start = i, zeros = 0, end = i;
        // Counts the current run of zeros, so a lone zero where the wave crosses the axis does not
        // split a note. The end stays just past the last non-zero sample, which keeps the closing
        // silence out of the length.
        while (i < pcm.size() && zeros < minGap) {
            if (pcm[i] == 0) {
                ++zeros;
            } else {
                zeros = 0;
                end = i + 1;
            }
            ++i;
        }
        Segment s{start, end - start, 0};
        std::vector<size_t> crossings;
        for (size_t k = start + 1; k < end; ++k) {
            // Zero counts as positive, so a step from -5 to 0 is a crossing and one from 0 to 5 is
            // not.
            if ((pcm[k - 1] < 0) != (pcm[k] < 0)) crossings.push_back(k);
        }
        if (crossings.size() >= 3) {
            double span = static_cast<double>(crossings.back() - crossings.front()) / rate;
            // Two crossings are half a period apart, so n of them span n - 1 half periods: 11
            // crossings over 0.01 s are 5 periods, or 500 Hz. With fewer than three the frequency
            // stays 0.
            s.frequency = (crossings.size() - 1) / 2.0 / span;
        }
        out.push_back(s);
    }
    return out;
}

// Each case is one note or rest, so its three numbers show the commands before it at work. N
// counts semitones from 1 at the C of octave 0, so the A of octave 3 is 3 * 12 + 10 = 46. Each dot
// multiplies the length by 1.5, so two dots make 500 ms into 1125 ms, not 875. At the lowest and
// highest octave the shift commands change nothing. Legato sounds for the full length and staccato
// for three quarters of it.
TEST(TuneParse, NotesLengthsAndModes) {
    struct Case {
        const char* mml;
        double frequency, soundMs, silenceMs;
    };
    // Defaults: T120 L4 O4 MN, so a plain note lasts 500 ms and sounds for 7/8 of it.
    const Case cases[] = {
        {"C", 523.25, 437.5, 62.5},
        {"O3A", 440.0, 437.5, 62.5},
        {"O2A", 220.0, 437.5, 62.5},
        {"O3C", 261.63, 437.5, 62.5},
        {"O6C", 2093.0, 437.5, 62.5},
        {"N46", 440.0, 437.5, 62.5},
        {"N1", 32.703, 437.5, 62.5},
        {"N84", 3951.07, 437.5, 62.5},
        {"C#", 554.37, 437.5, 62.5},
        {"C+", 554.37, 437.5, 62.5},
        {"D-", 554.37, 437.5, 62.5},
        {"C-", 493.88, 437.5, 62.5},
        {">C", 1046.5, 437.5, 62.5},
        {"O6>C", 2093.0, 437.5, 62.5},
        {"O0<C", 32.703, 437.5, 62.5},
        {"O4<<A", 220.0, 437.5, 62.5},
        {"C8", 523.25, 218.75, 31.25},
        {"L8C", 523.25, 218.75, 31.25},
        {"L8C2", 523.25, 875, 125},
        {"C.", 523.25, 656.25, 93.75},
        {"C..", 523.25, 984.375, 140.625},
        {"C8.", 523.25, 328.125, 46.875},
        {"T60C", 523.25, 875, 125},
        {"T255L16C", 523.25, 51.47, 7.353},
        {"MLC", 523.25, 500, 0},
        {"MSC", 523.25, 375, 125},
        {"MSMNC", 523.25, 437.5, 62.5},
        {"P4", 0, 0, 500},
        {"R2", 0, 0, 1000},
        {"P8.", 0, 0, 375},
        {"N0", 0, 0, 500},
        {" o3 a ", 440.0, 437.5, 62.5},
        {"t60 l2 ml c", 523.25, 2000, 0},
        {"MSP4", 0, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mml);
        Tune t = parseTune(c.mml);
        ASSERT_EQ(t.notes.size(), 1u);
        // The tolerance scales with the pitch and is far below a semitone, which is about 6%. For
        // a rest it is zero, so the frequency must be exactly 0.
        EXPECT_NEAR(t.notes[0].frequency, c.frequency, c.frequency * 0.0005);
        EXPECT_NEAR(t.notes[0].soundMs, c.soundMs, 0.01);
        EXPECT_NEAR(t.notes[0].silenceMs, c.silenceMs, 0.01);
    }
}

TEST(TuneParse, StateCarriesAcrossNotesAndModesSetBackground) {
    Tune t = parseTune("T240 L8 O2 C D4 E MB");
    ASSERT_EQ(t.notes.size(), 3u);
    EXPECT_NEAR(t.notes[0].frequency, 130.81, 0.01);                    // C of octave 2
    EXPECT_NEAR(t.notes[1].soundMs + t.notes[1].silenceMs, 250, 0.01);  // D4 at T240
    EXPECT_NEAR(t.notes[2].soundMs + t.notes[2].silenceMs, 125, 0.01);  // back to L8
    EXPECT_TRUE(t.background);
    // The last mode command decides for the whole tune, even after the notes.
    EXPECT_FALSE(parseTune("MBMFC").background);
    EXPECT_FALSE(parseTune("C").background);
    // Text without notes is a valid, empty tune, not an error.
    EXPECT_TRUE(parseTune("").notes.empty());
    EXPECT_TRUE(parseTune("  ;").notes.empty());
}

TEST(TuneParse, InvalidCommandsAreIllegalFunctionCalls) {
    // Mostly values just outside a range, such as T31 and T256, or commands that lack their
    // number. O0C- and O6B+ use valid parts but step below the lowest and above the highest note.
    // CDE! fails only after three good notes, and the last entry is too big for a 32-bit integer.
    const char* bad[] = {"T31",  "T256", "T",  "L0",  "L65", "L",  "O7",   "O",
                         "N85",  "N",    "P0", "P65", "P",   "C0", "C65",  "O0C-",
                         "O6B+", "H",    "X",  "M",   "MX",  "C=", "CDE!", "T99999999999"};
    for (const char* mml : bad) {
        SCOPED_TRACE(mml);
        try {
            parseTune(mml);
            ADD_FAILURE() << "accepted";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.number(), 5);
            EXPECT_EQ(e.text(), "Illegal function call");
        }
    }
}

// A whole note at T32 lasts 7.5 s; ten dots make 432 s, eleven 649 s. Eighty whole notes
// fill the ten minutes exactly.
TEST(TuneParse, NotesAndTunesLongerThanTenMinutesAreRefused) {
    std::string eighty = "T32L1";
    for (int i = 0; i < 80; ++i) eighty += "N0";
    struct Case {
        std::string mml;
        bool accepted;
    };
    // 38 dots stretch 500 ms to about 2.5 thousand million ms, past a 32-bit integer, and 5000
    // dots go past the range of a double; both must still end in a refusal. Swapping the last rest
    // of the eighty for C1 keeps the total at 600 s, so sounding and silent time count alike.
    const Case cases[] = {
        {"T32L1C" + std::string(10, '.'), true},
        {"T32L1C" + std::string(11, '.'), false},
        {"C" + std::string(38, '.'), false},
        {"P1" + std::string(5000, '.'), false},
        {eighty, true},
        {eighty + "P64", false},
        {eighty.substr(0, eighty.size() - 2) + "C1", true},
        {eighty + "C64", false},
    };
    for (const Case& c : cases) {
        // Shortened because some of these tunes run to thousands of characters.
        SCOPED_TRACE(c.mml.substr(0, 40));
        try {
            Tune t = parseTune(c.mml);
            EXPECT_TRUE(c.accepted) << t.durationMs();
            EXPECT_LE(t.durationMs(), kMaxTuneMs);
        } catch (const PlatformError& e) {
            EXPECT_FALSE(c.accepted);
            EXPECT_EQ(e.number(), 5);
        }
    }
    // A tune built by hand is held to the same bound before any sample is made.
    Tune tooLong;
    // The sounding time alone is just within the bound; only the sum with the 1 ms of silence
    // exceeds it.
    tooLong.notes = {{440, kMaxTuneMs, 1}};
    Tune undefined;
    // Comparisons with NaN are false, so a plain "greater than the limit" test would let this note
    // through.
    undefined.notes = {{440, std::nan(""), 0}};
    for (const Tune& t : {tooLong, undefined}) {
        try {
            synthesiseTune(t, 8000);
            ADD_FAILURE() << "synthesised";
        } catch (const PlatformError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

TEST(TuneParse, AlarmTuneIsSeventeenSixteenths) {
    Tune t = parseTune(kAlarmTune);
    // Octave 4 begins an octave above middle C.
    const std::vector<double> group = {2093.0, 783.99, 659.26, 587.33, 523.25, 987.77};
    std::vector<double> expected;
    for (int g = 0; g < 3; ++g) expected.insert(expected.end(), group.begin(), group.end());
    expected.pop_back();  // the last group has no B
    ASSERT_EQ(t.notes.size(), 17u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(t.notes[i].frequency, expected[i], expected[i] * 0.001) << "note " << i;
        EXPECT_NEAR(t.notes[i].soundMs + t.notes[i].silenceMs, 60000.0 / 255 / 4, 0.001);
    }
    EXPECT_TRUE(t.background);
    // 17 sixteenths of 60000 / 255 / 4 = 58.82 ms each come to 1000 ms.
    EXPECT_NEAR(t.durationMs(), 1000, 1);
}

// Gives each test a temporary folder; dir_ is built from folder_ and so has to follow it.
class TempDirTest : public ::testing::Test {
  protected:
    testing_files::TempFolder folder_;
    fs::path dir_{folder_.path()};
};

using TuneSynthesis = TempDirTest;

TEST_F(TuneSynthesis, AlarmTuneSoundsAsWrittenInTheWavFile) {
    Tune tune = parseTune(kAlarmTune);
    const int rate = 22050;
    fs::path file = dir_ / "alarm.wav";
    writeWavFile(file.string(), synthesiseTune(tune, rate), rate);

    std::optional<Wav> wav = parseWav(readFile(file));
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->channels, 1);
    EXPECT_EQ(wav->rate, rate);
    EXPECT_EQ(wav->bits, 16);
    // The length includes the silence after the last note, which is what brings it to a full
    // second.
    EXPECT_NEAR(static_cast<double>(wav->samples.size()) / rate, 1.0, 0.005);

    std::vector<Segment> notes = segments(wav->samples, rate);
    ASSERT_EQ(notes.size(), 17u);
    // About 1297.06, not a whole number. Starts are compared with multiples of the exact value, so
    // rounding may not add up to more than 2 samples by the last note.
    const double step = rate * 60.0 / 255 / 4;  // samples per sixteenth
    for (size_t i = 0; i < notes.size(); ++i) {
        SCOPED_TRACE("note " + std::to_string(i));
        // Looser than the parser's check because crossings are only located to a whole sample, yet
        // still well under a semitone.
        EXPECT_NEAR(notes[i].frequency, tune.notes[i].frequency, tune.notes[i].frequency * 0.015);
        EXPECT_NEAR(static_cast<double>(notes[i].start), i * step, 2);
        EXPECT_NEAR(static_cast<double>(notes[i].length), step * 7 / 8, 2);
    }
    // The loop compares with the parser's own figures; this ties the pitch to a fixed number as
    // well.
    EXPECT_NEAR(notes[0].frequency, 2093, 30);
}

TEST_F(TuneSynthesis, TonesStartAndEndSoftly) {
    const int rate = 8000;  // the eighth note is a whole number of samples
    // Legato leaves no gap in the note: at 8000 samples a second the eighth fills samples 0 to
    // 1999 and the rest fills 2000 to 3999.
    std::vector<int16_t> pcm = synthesiseTune(parseTune("MLO3A8P8"), rate);
    ASSERT_EQ(pcm.size(), static_cast<size_t>(rate / 2));
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    ASSERT_GT(peak, 1000);
    EXPECT_LT(peak, 32767);  // headroom: a square wave at full scale is harsh and clips
    size_t toneEnd = rate / 4;
    // The first and last samples of the tone must be well below the peak, since a jump to or from
    // full level is heard as a click.
    EXPECT_LT(std::abs(pcm[0]), peak / 4);
    EXPECT_LT(std::abs(pcm[toneEnd - 1]), peak / 4);
    // A non-zero last sample shows that the fade ends with the note and not before it.
    EXPECT_NE(pcm[toneEnd - 1], 0);
    for (size_t i = toneEnd; i < pcm.size(); ++i) ASSERT_EQ(pcm[i], 0) << i;
}

// Sound on the program-wide device, replaced by one that keeps what it was asked to play.
class RecordingSound : public SoundDevice {
  public:
    struct Play {
        size_t samples;
        int rate;
        bool background;
    };
    void beep() override { ++beeps; }
    void playPcm(const std::vector<int16_t>& s, int rate, bool background) override {
        // Keeps the number of samples, not their values; with the rate, that is enough to work out
        // how long a tune lasts.
        plays.push_back({s.size(), rate, background});
    }
    int beeps = 0;
    std::vector<Play> plays;
};

TEST(SoundFunctions, TunesAndBeepsGoToTheInstalledDevice) {
    auto owned = std::make_unique<RecordingSound>();
    // Ownership moves to the program with the next statement; this pointer is good only while the
    // device stays installed.
    RecordingSound* rec = owned.get();
    std::unique_ptr<SoundDevice> previous = setSoundDevice(std::move(owned));

    playTune(kAlarmTune);
    playTune("MF T120 L4 C");
    playTune("");
    beep();
    // The three good notes before the Z must not be played: the count below allows for just the
    // first two tunes. The empty tune adds nothing to it either.
    EXPECT_THROW(playTune("CDEZ"), PlatformError);

    ASSERT_EQ(rec->plays.size(), 2u);
    EXPECT_TRUE(rec->plays[0].background);
    EXPECT_NEAR(static_cast<double>(rec->plays[0].samples) / rec->plays[0].rate, 1.0, 0.005);
    EXPECT_FALSE(rec->plays[1].background);
    EXPECT_NEAR(static_cast<double>(rec->plays[1].samples) / rec->plays[1].rate, 0.5, 0.005);
    EXPECT_EQ(rec->beeps, 1);

    // Must come last, because the recorder may be gone once it has been replaced.
    setSoundDevice(std::move(previous));
}

// The system device with fake players on PATH: real processes that record what they got.
class SystemSound : public TempDirTest {
  protected:
    void SetUp() override {
        TempDirTest::SetUp();
        for (const char* var : {"PATH", "PULSE_SERVER", "PIPEWIRE_REMOTE", "XDG_RUNTIME_DIR"}) {
            const char* v = std::getenv(var);
            // Only variables that were set are stored; a missing entry tells TearDown to unset the
            // variable instead of leaving it empty.
            if (v != nullptr) saved_[var] = v;
        }
        bin_ = dir_ / "bin";
        fs::create_directories(bin_);
        // PATH holds nothing but this folder, so a player installed on the machine cannot be
        // picked by accident.
        setenv("PATH", bin_.c_str(), 1);
        // A sound server address is enough for the device to try its player.
        setenv("PULSE_SERVER", "unix:/nonexistent", 1);
    }
    void TearDown() override {
        for (const char* var : {"PATH", "PULSE_SERVER", "PIPEWIRE_REMOTE", "XDG_RUNTIME_DIR"}) {
            auto it = saved_.find(var);
            if (it != saved_.end())
                setenv(var, it->second.c_str(), 1);
            else
                unsetenv(var);
        }
        TempDirTest::TearDown();
    }

    // A player that copies the file it is given to <name>.wav, notes its arguments in
    // <name>.args, and exits with `exitCode`.
    void fakePlayer(const std::string& name, int exitCode = 0) {
        fs::path script = bin_ / name;
        // The stream is a temporary, closed at the end of the statement, so the script is complete
        // before it can be run. It inherits the narrowed PATH and has to widen it to find cp. Its
        // first argument must be the WAV file.
        std::ofstream(script) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$@\" > '" << (dir_ / (name + ".args")).string()
                              << "'\n"
                              << "PATH=/usr/bin:/bin\n"
                              << "cp \"$1\" '" << (dir_ / (name + ".wav")).string() << "'\n"
                              << "echo noise; echo noise >&2\n"
                              << "exit " << exitCode << "\n";
        chmod(script.c_str(), 0755);
    }

    // The script writes one argument per line, so the first line is the path of the temporary WAV.
    std::string playedFile(const std::string& name) {
        std::string args = readFile(dir_ / (name + ".args"));
        return args.substr(0, args.find('\n'));
    }

    // A bell that counts its rings.
    std::function<void()> countedBell() {
        // Captures the fixture, so a device that holds this bell must not outlive the test; the
        // tests keep theirs as locals.
        return [this] { ++bells_; };
    }

    fs::path bin_;
    int bells_ = 0;
    std::map<std::string, std::string> saved_;
};

TEST_F(SystemSound, ForegroundPlaysTheWavThroughThePlayerAndCleansUp) {
    fakePlayer("aplay");
    std::vector<int16_t> pcm = synthesiseTune(parseTune("T200 L8 CDE"), 22050);
    SystemSoundDevice device(countedBell());
    // A foreground call returns after the player has ended, so its files can be read at once,
    // without waiting.
    device.playPcm(pcm, 22050, false);

    EXPECT_EQ(readFile(dir_ / "aplay.wav"), encodeWav(pcm, 22050));
    std::string tempWav = playedFile("aplay");
    EXPECT_EQ(fs::path(tempWav).extension(), ".wav");
    EXPECT_FALSE(fs::exists(tempWav));  // removed once played
    EXPECT_EQ(bells_, 0);
}

TEST_F(SystemSound, PlayersArePreferredInOrder) {
    fakePlayer("aplay");
    fakePlayer("paplay");
    fakePlayer("pw-play");
    SystemSoundDevice device(countedBell());
    device.playPcm({1000, -1000}, 8000, false);
    EXPECT_TRUE(fs::exists(dir_ / "pw-play.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "paplay.wav"));
    // The same device must now turn to the next player, so the choice cannot be fixed when the
    // device is made.
    fs::remove(bin_ / "pw-play");
    device.playPcm({1000, -1000}, 8000, false);
    EXPECT_TRUE(fs::exists(dir_ / "paplay.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "aplay.wav"));
}

TEST_F(SystemSound, BackgroundReturnsAtOnceAndIsReapedLater) {
    fakePlayer("paplay");
    SystemSoundDevice device(countedBell());
    device.playPcm({1, 2, 3}, 8000, true);
    // Wait for the player to end; reaping removes its temporary file.
    for (int i = 0; i < 500 && device.playersRunning() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The loop gives up after about 5 seconds, so the count has to be checked again here. The copy
    // is read only afterwards, when the script has finished writing it.
    EXPECT_EQ(device.playersRunning(), 0u);
    EXPECT_EQ(readFile(dir_ / "paplay.wav"), encodeWav({1, 2, 3}, 8000));
    EXPECT_FALSE(fs::exists(playedFile("paplay")));
}

TEST_F(SystemSound, BellStandsInWhenPlayingIsImpossible) {
    SystemSoundDevice device(countedBell());
    device.playPcm({1, 2}, 8000, false);  // no player at all
    EXPECT_EQ(bells_, 1);

    fakePlayer("aplay", 1);  // a player that fails
    device.playPcm({1, 2}, 8000, false);
    EXPECT_EQ(bells_, 2);
    // Shows that the player was started and its failure led to the bell, not that it was passed
    // over.
    EXPECT_TRUE(fs::exists(dir_ / "aplay.wav"));

    device.beep();
    EXPECT_EQ(bells_, 3);
    device.playPcm({}, 8000, false);  // nothing to play: no bell either
    EXPECT_EQ(bells_, 3);
}

TEST_F(SystemSound, NoSoundOutputMeansTheBellAndNoPlayer) {
    if (fs::exists("/dev/snd")) GTEST_SKIP() << "this machine has a sound card";
    unsetenv("PULSE_SERVER");
    unsetenv("PIPEWIRE_REMOTE");
    // An empty folder in place of the real runtime directory hides any sound server running for
    // the user.
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    fakePlayer("aplay");
    EXPECT_FALSE(soundOutputAvailable());
    SystemSoundDevice device(countedBell());
    device.playPcm({1, 2}, 8000, false);
    EXPECT_EQ(bells_, 1);
    // The player is on PATH, but without an output it must not be started at all.
    EXPECT_FALSE(fs::exists(dir_ / "aplay.wav"));

    fs::create_directories(dir_ / "pulse");
    // An ordinary empty file is enough: availability is judged without a server that answers.
    std::ofstream(dir_ / "pulse" / "native");
    EXPECT_TRUE(soundOutputAvailable());
}

}  // namespace
}  // namespace scrivex
