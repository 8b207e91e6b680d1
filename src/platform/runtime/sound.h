// Sound: the bell and tunes. No sound library is linked; tones go to the system's own
// command-line players, and without them the terminal bell stands in.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scrivex {

// The terminal bell: BEL written to /dev/tty when that can be opened.
void ringTerminalBell();

// Where sound goes. The program has one (sound()); tests install a recording one.
class SoundDevice {
  public:
    virtual ~SoundDevice() = default;
    virtual void beep() = 0;
    // Plays mono 16-bit samples. In the background the call returns at once; otherwise it
    // returns when the sound has ended.
    virtual void playPcm(const std::vector<int16_t>& samples, int sampleRate, bool background) = 0;
};

// The system's sound. beep() rings the terminal bell, which is what a terminal user has
// configured as the beep (audible or visual). playPcm() writes a WAV file into the temporary
// folder and starts the first of pw-play, paplay and aplay found on PATH on it, with no
// shell and with all its output going to /dev/null. Background players are reaped by later
// calls and by the destructor, each taking its temporary file with it. When there is no
// player, or the machine shows no sound device (no /dev/snd and no PulseAudio or PipeWire
// server), or a foreground player fails, the bell rings instead.
class SystemSoundDevice : public SoundDevice {
  public:
    // `bell` rings the bell; by default ringTerminalBell.
    explicit SystemSoundDevice(std::function<void()> bell = ringTerminalBell)
        : bell_(std::move(bell)) {}
    ~SystemSoundDevice() override;
    SystemSoundDevice(const SystemSoundDevice&) = delete;
    SystemSoundDevice& operator=(const SystemSoundDevice&) = delete;

    void beep() override;
    void playPcm(const std::vector<int16_t>& samples, int sampleRate, bool background) override;

    // Background players not yet seen to end.
    size_t playersRunning();

  private:
    struct Player {
        pid_t pid;
        std::string wavPath;
    };
    void reapFinished();

    std::function<void()> bell_;
    std::vector<Player> background_;
};

// Whether a sound server or sound card is visible to this process.
bool soundOutputAvailable();

// The program-wide sound device (a SystemSoundDevice until another is set).
SoundDevice& sound();
// Installs `device` (null restores the system device) and returns the one it replaces.
std::unique_ptr<SoundDevice> setSoundDevice(std::unique_ptr<SoundDevice> device);

void beep();
// Parses `mml` (see tune.h; a bad tune raises PlatformError 5 before anything sounds) and
// plays it on sound(), in the background when the tune says MB.
void playTune(const std::string& mml);

}  // namespace scrivex
