#pragma once
// The sound output over SDL2_mixer. Channels 1 to 32 are the mixer's own channels of the same
// numbers. Music (a streamed sound) has no mixer channel; it is played as if on the channel
// it was started on, so stopping that channel stops it and that channel's volume is its
// volume. The master volume scales every channel, music included.
//
// SDL_mixer has one output per program, so there is one of these at a time.

#include "engine/audio/audio_device.h"
#include "engine/system/log.h"

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace skidline::engine {

class SdlMixerDevice final : public AudioDevice {
  public:
    // The machine's sound output, loading sounds by their paths inside `assetRoot` whatever
    // the working folder; when it has none, one console line and a device that plays
    // nothing, so the game runs silent.
    static std::unique_ptr<AudioDevice> open(Log& log, std::filesystem::path assetRoot);
    ~SdlMixerDevice() override;

    SdlMixerDevice(const SdlMixerDevice&) = delete;
    SdlMixerDevice& operator=(const SdlMixerDevice&) = delete;

    // `path` inside the asset root ("sounds/click.mp3"). 0, with one console line, when the
    // file cannot be read or the path leads outside the assets.
    SoundId load(const std::string& path, bool stream) override;
    void play(int channel, SoundId sound, int loops) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setMasterVolume(float volume) override;
    bool isPlaying(int channel) const override;

    static constexpr int kChannels = 32;

  private:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        _Mix_Music* music = nullptr;
    };

    SdlMixerDevice(Log& log, std::filesystem::path assetRoot);
    void applyVolume(int channel);
    void stopMusic();
    static bool isChannel(int channel) { return channel >= 1 && channel <= kChannels; }

    Log& log_;
    std::filesystem::path assetRoot_;
    std::vector<Loaded> sounds_;  // by SoundId - 1
    std::array<float, kChannels + 1> volumes_;
    float master_ = 1;
    int musicChannel_ = 0;  // the channel the music was started on; 0 when none plays
};

}  // namespace skidline::engine
