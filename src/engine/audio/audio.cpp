/*
 * Checks channel numbers and clamps volumes before passing calls on to the AudioDevice. The device
 * issues the ids that Sound carries and does the playing. Volumes are also kept here, so reading
 * one back does not ask the device.
 */
#include "engine/audio/audio.h"

#include "engine/audio/volume.h"

namespace skidline::engine {

Audio::Audio(AudioDevice& device, Log& log) : device_(device), log_(log) {
    // The array has kLastChannel + 1 slots, so a channel number is its own index and slot 0 goes
    // unused.
    volumes_.fill(1);
}

Sound Audio::loadSound(const std::string& path) {
    return {device_.load(path, false)};
}

Sound Audio::loadStream(const std::string& path) {
    return {device_.load(path, true)};
}

bool Audio::checkChannel(int channel, const char* action) const {
    if (channel >= kFirstChannel && channel <= kLastChannel) return true;
    log_.say("no audio channel {} to {} (channels are {} to {})", channel, action, kFirstChannel,
             kLastChannel);
    return false;
}

void Audio::play(Sound sound, int channel, int loops) {
    // A sound that failed to load was reported when it was loaded.
    if (!checkChannel(channel, "play on") || !sound.loaded()) return;
    device_.play(channel, sound.id, loops);
}

void Audio::stop(int channel) {
    if (checkChannel(channel, "stop")) device_.stop(channel);
}

bool Audio::isPlaying(int channel) const {
    // Tests the range without checkChannel, so asking about a channel outside it logs nothing.
    return channel >= kFirstChannel && channel <= kLastChannel && device_.isPlaying(channel);
}

void Audio::setVolume(int channel, float volume) {
    if (!checkChannel(channel, "set the volume of")) return;
    volumes_[channel] = clampVolume(volume);
    device_.setVolume(channel, volumes_[channel]);
}

float Audio::volume(int channel) const {
    if (channel < kFirstChannel || channel > kLastChannel) return 0;
    return volumes_[channel];
}

void Audio::setMasterVolume(float volume) {
    master_ = clampVolume(volume);
    device_.setMasterVolume(master_);
}

}  // namespace skidline::engine
