/*
 * Keeps the current state of each channel in maps, beside a log of the calls that led to it. An id
 * from load leads play back to the file name, which stop and setVolume then log for the channel.
 * Trimming or clearing the log leaves the channel state untouched.
 */
#include "engine/audio/recording_audio_device.h"

namespace skidline::engine {

namespace {
constexpr size_t kMaxKeptCalls = 100000;
}  // namespace

void RecordingAudioDevice::record(AudioCall call) {
    // At 100000 entries the oldest 50000 go in one erase, so the remaining ones are not shifted on
    // every call.
    if (calls_.size() >= kMaxKeptCalls)
        calls_.erase(calls_.begin(), calls_.begin() + kMaxKeptCalls / 2);
    calls_.push_back(std::move(call));
}

SoundId RecordingAudioDevice::load(const std::string& path, bool stream) {
    files_.push_back(path);
    record({stream ? "stream" : "load", 0, path, 0, 0});
    // The size after the push: the first file gets id 1, leaving 0 for "no sound".
    return static_cast<SoundId>(files_.size());
}

void RecordingAudioDevice::play(int channel, SoundId sound, int loops) {
    std::string file =
        sound > 0 && sound <= static_cast<SoundId>(files_.size()) ? files_[sound - 1] : "";
    record({"play", channel, file, loops, volume(channel)});
    playing_[channel] = file;
}

void RecordingAudioDevice::stop(int channel) {
    // Recorded before the erase, while playingOn can still name the file.
    record({"stop", channel, playingOn(channel), 0, 0});
    playing_.erase(channel);
}

void RecordingAudioDevice::setVolume(int channel, float v) {
    volumes_[channel] = v;
    record({"volume", channel, playingOn(channel), 0, v});
}

void RecordingAudioDevice::setMasterVolume(float v) {
    master_ = v;
    record({"master", 0, "", 0, v});
}

bool RecordingAudioDevice::isPlaying(int channel) const {
    return playing_.count(channel) > 0;
}

float RecordingAudioDevice::volume(int channel) const {
    auto it = volumes_.find(channel);
    // Audio's constructor sends no volumes, so a channel never set reads as full here too.
    return it == volumes_.end() ? 1.0f : it->second;
}

std::string RecordingAudioDevice::playingOn(int channel) const {
    auto it = playing_.find(channel);
    return it == playing_.end() ? "" : it->second;
}

}  // namespace skidline::engine
