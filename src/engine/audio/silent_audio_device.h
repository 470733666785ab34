#pragma once
// The sound output of a machine without one: every call is accepted and nothing is heard or
// kept, so the game runs the same, silently, for as long as it likes.

#include "engine/audio/audio_device.h"

namespace skidline::engine {

class SilentAudioDevice final : public AudioDevice {
  public:
    // Sounds get ids as if they loaded, so the game treats them like any other.
    SoundId load(const std::string&, bool) override { return ++lastSound_; }
    void play(int, SoundId, int) override {}
    void stop(int) override {}
    void setVolume(int, float) override {}
    void setMasterVolume(float) override {}
    bool isPlaying(int) const override { return false; }

  private:
    SoundId lastSound_ = 0;
};

}  // namespace skidline::engine
