#pragma once
// The game's sound: sounds loaded whole or streamed, played on numbered channels 1 to 32 with
// a repeat count, a volume per channel and a master volume over all of them.
//
// A channel outside 1 to 32 gets one console line and the call is ignored. Volumes are
// brought into 0 to 1. Channel volumes and the master volume start at 1 (full).

#include "engine/audio/audio_device.h"
#include "engine/system/log.h"

#include <array>
#include <string>

namespace skidline::engine {

struct Sound {
    SoundId id = 0;  // 0: the file could not be loaded; playing it does nothing
    bool loaded() const { return id != 0; }
};

class Audio {
  public:
    static constexpr int kFirstChannel = 1;
    static constexpr int kLastChannel = 32;

    Audio(AudioDevice& device, Log& log);

    // Loads a short sound whole into memory.
    Sound loadSound(const std::string& path);
    // Opens a long sound (music) to be streamed from its file while it plays.
    Sound loadStream(const std::string& path);

    // loops: 0 plays once, n repeats n more times, -1 repeats until the channel is stopped.
    // Whatever played on the channel before stops.
    void play(Sound sound, int channel, int loops = 0);
    void stop(int channel);
    bool isPlaying(int channel) const;

    void setVolume(int channel, float volume);
    // The channel's own volume, before the master volume; 0 for a channel outside 1 to 32.
    float volume(int channel) const;
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }

  private:
    bool checkChannel(int channel, const char* action) const;

    AudioDevice& device_;
    Log& log_;
    std::array<float, kLastChannel + 1> volumes_;
    float master_ = 1;
};

}  // namespace skidline::engine
