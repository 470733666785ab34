#pragma once
// The sound output behind the engine's audio channels. One implementation plays through
// SDL2_mixer; the headless one records every call so tests can check what played where and
// how loud. Channels are numbered 1 to 32.

#include <memory>
#include <string>
#include <vector>

namespace skidline::engine {

using SoundId = int;  // 0 is "no sound"

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    // Loads a sound whole, or opens it for streaming (music). 0 when it cannot be read.
    virtual SoundId load(const std::string& path, bool stream) = 0;
    // loops: 0 plays once, -1 endlessly, n repeats n more times.
    virtual void play(int channel, SoundId sound, int loops) = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;  // 0..1
    virtual void setMasterVolume(float volume) = 0;         // 0..1
    virtual bool isPlaying(int channel) const = 0;
};

// What the headless device remembers.
struct AudioCall {
    std::string what;  // "load", "play", "stop", "volume", "master"
    int channel = 0;
    std::string sound;  // file of the sound involved, if any
    int loops = 0;
    float volume = 0;
};

}  // namespace skidline::engine
