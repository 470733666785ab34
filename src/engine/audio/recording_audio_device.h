#pragma once
// The headless sound output: plays nothing and remembers every call, so tests can check what
// played on which channel and how loud.

#include "engine/audio/audio_device.h"

#include <map>
#include <vector>

namespace skidline::engine {

class RecordingAudioDevice : public AudioDevice {
  public:
    SoundId load(const std::string& path, bool stream) override;
    void play(int channel, SoundId sound, int loops) override;
    void stop(int channel) override;
    void setVolume(int channel, float volume) override;
    void setMasterVolume(float volume) override;
    bool isPlaying(int channel) const override;

    // Every call, oldest first, kept up to a bound (the race sets a volume every frame, so a
    // long headless run would otherwise grow without end); past it the oldest half goes.
    const std::vector<AudioCall>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    float volume(int channel) const;
    float masterVolume() const { return master_; }
    // The file playing on a channel, "" when none. Sounds that play once are taken as playing
    // until stopped; there is no clock here.
    std::string playingOn(int channel) const;

  private:
    void record(AudioCall call);

    std::vector<std::string> files_;  // by SoundId - 1
    std::vector<AudioCall> calls_;
    std::map<int, std::string> playing_;
    std::map<int, float> volumes_;
    float master_ = 1;
};

}  // namespace skidline::engine
