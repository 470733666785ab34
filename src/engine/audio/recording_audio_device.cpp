#include "engine/audio/recording_audio_device.h"

namespace skidline::engine {

SoundId RecordingAudioDevice::load(const std::string& path, bool stream) {
    files_.push_back(path);
    calls_.push_back({stream ? "stream" : "load", 0, path, 0, 0});
    return static_cast<SoundId>(files_.size());
}

void RecordingAudioDevice::play(int channel, SoundId sound, int loops) {
    std::string file =
        sound > 0 && sound <= static_cast<SoundId>(files_.size()) ? files_[sound - 1] : "";
    calls_.push_back({"play", channel, file, loops, volume(channel)});
    playing_[channel] = file;
}

void RecordingAudioDevice::stop(int channel) {
    calls_.push_back({"stop", channel, playingOn(channel), 0, 0});
    playing_.erase(channel);
}

void RecordingAudioDevice::setVolume(int channel, float v) {
    volumes_[channel] = v;
    calls_.push_back({"volume", channel, playingOn(channel), 0, v});
}

void RecordingAudioDevice::setMasterVolume(float v) {
    master_ = v;
    calls_.push_back({"master", 0, "", 0, v});
}

bool RecordingAudioDevice::isPlaying(int channel) const {
    return playing_.count(channel) > 0;
}

float RecordingAudioDevice::volume(int channel) const {
    auto it = volumes_.find(channel);
    return it == volumes_.end() ? 1.0f : it->second;
}

std::string RecordingAudioDevice::playingOn(int channel) const {
    auto it = playing_.find(channel);
    return it == playing_.end() ? "" : it->second;
}

}  // namespace skidline::engine
