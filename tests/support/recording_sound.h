// A sound device that keeps what it was asked to play, installed as the program's sound
// for the life of the object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/sound.h"

namespace scrivex::testing_sound {

class RecordingSound final : public SoundDevice {
  public:
    struct Play {
        std::size_t samples;
        int rate;
        bool background;
    };
    void beep() override { ++beeps; }
    void playPcm(const std::vector<int16_t>& s, int rate, bool background) override {
        plays.push_back({s.size(), rate, background});
    }
    int beeps = 0;
    std::vector<Play> plays;
};

// Installs a RecordingSound and puts the previous device back on destruction.
class SoundRecorder {
  public:
    SoundRecorder() {
        auto owned = std::make_unique<RecordingSound>();
        rec_ = owned.get();
        previous_ = setSoundDevice(std::move(owned));
    }
    ~SoundRecorder() { setSoundDevice(std::move(previous_)); }
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    RecordingSound& operator*() const { return *rec_; }
    RecordingSound* operator->() const { return rec_; }

  private:
    RecordingSound* rec_;
    std::unique_ptr<SoundDevice> previous_;
};

}  // namespace scrivex::testing_sound
