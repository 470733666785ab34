#include "engine/audio/sdl_mixer_device.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/silent_audio_device.h"
#include "engine/audio/volume.h"
#include "engine/system/paths.h"

namespace skidline::engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;  // stereo
constexpr int kBufferFrames = 1024;

bool hasAlsaPlaybackDevice() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with("p")) return true;
    }
    return false;
}

// The drivers to try, quietly, in SDL's order: a driver chosen through SDL_AUDIODRIVER alone;
// otherwise every driver that can make a sound, those over ALSA only where there is a sound
// card (with none, ALSA's library prints eight lines of configuration errors before it gives up).
// An empty name lets SDL choose.
std::vector<std::string> audioDriversToTry() {
    if (const char* chosen = SDL_getenv("SDL_AUDIODRIVER"); chosen && *chosen) return {""};
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
        const std::string name = SDL_GetAudioDriver(i);
        if (name == "dummy" || name == "disk") continue;
        const bool overAlsa = name == "alsa" || name == "sndio";  // sndio plays through ALSA
        if (overAlsa && !hasAlsaPlaybackDevice()) continue;
        drivers.push_back(name);
    }
    return drivers;
}

// "driver: why", unless SDL's message already names the driver.
std::string withDriver(const std::string& driver, const std::string& why) {
    if (driver.empty() || why.starts_with(driver + ":")) return why;
    return fmt::format("{}: {}", driver, why);
}

// Mix_PlayMusic counts plays, where the device's loops count repeats after the first.
int musicPlays(int loops) {
    return loops < 0 ? -1 : loops + 1;
}

}  // namespace

std::unique_ptr<AudioDevice> SdlMixerDevice::open(Log& log, std::filesystem::path assetRoot) {
    std::string failure = "no sound driver";
    for (const std::string& driver : audioDriversToTry()) {
        // Over an empty SDL_AUDIODRIVER in the environment, which SDL would read instead.
        if (!driver.empty())
            SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = withDriver(driver, SDL_GetError());
            continue;
        }
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
            log.say("no MP3 decoder for sounds: {}", Mix_GetError());
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kBufferFrames) == 0) {
            // Channel 0 stays unused so that the game's channel numbers are the mixer's.
            Mix_AllocateChannels(kChannels + 1);
            return std::unique_ptr<AudioDevice>(new SdlMixerDevice(log, std::move(assetRoot)));
        }
        failure = withDriver(driver, Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    log.say("no sound output ({}); the game runs silent", failure);
    return std::make_unique<SilentAudioDevice>();
}

SdlMixerDevice::SdlMixerDevice(Log& log, std::filesystem::path assetRoot)
    : log_(log), assetRoot_(std::move(assetRoot)) {
    volumes_.fill(1);
    for (int channel = 1; channel <= kChannels; ++channel) applyVolume(channel);
}

SdlMixerDevice::~SdlMixerDevice() {
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (const auto& sound : sounds_) {
        if (sound.chunk) Mix_FreeChunk(sound.chunk);
        if (sound.music) Mix_FreeMusic(sound.music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlMixerDevice::load(const std::string& path, bool stream) {
    auto file = insideFolder(assetRoot_, path);
    if (!file) {
        log_.say("could not load sound {}: not a path inside the assets", path);
        return 0;
    }
    Loaded sound;
    if (stream)
        sound.music = Mix_LoadMUS(file->c_str());
    else
        sound.chunk = Mix_LoadWAV(file->c_str());
    if (!sound.chunk && !sound.music) {
        log_.say("could not load sound {}: {}", path, Mix_GetError());
        return 0;
    }
    sounds_.push_back(sound);
    return static_cast<SoundId>(sounds_.size());
}

void SdlMixerDevice::play(int channel, SoundId sound, int loops) {
    if (!isChannel(channel) || sound <= 0 || sound > static_cast<SoundId>(sounds_.size())) return;
    const Loaded& loaded = sounds_[sound - 1];
    if (loaded.music) {
        // The channel now holds the music alone.
        Mix_HaltChannel(channel);
        if (Mix_PlayMusic(loaded.music, musicPlays(loops)) != 0) {
            log_.say("could not play music on channel {}: {}", channel, Mix_GetError());
            musicChannel_ = 0;
            return;
        }
        musicChannel_ = channel;
        applyVolume(channel);
        return;
    }
    if (musicChannel_ == channel) stopMusic();
    if (Mix_PlayChannel(channel, loaded.chunk, loops) < 0)
        log_.say("could not play a sound on channel {}: {}", channel, Mix_GetError());
}

void SdlMixerDevice::stop(int channel) {
    if (!isChannel(channel)) return;
    if (musicChannel_ == channel) stopMusic();
    Mix_HaltChannel(channel);
}

void SdlMixerDevice::setVolume(int channel, float volume) {
    if (!isChannel(channel)) return;
    volumes_[channel] = clampVolume(volume);
    applyVolume(channel);
}

void SdlMixerDevice::setMasterVolume(float volume) {
    // This SDL_mixer has no master volume of its own; each channel carries the product.
    master_ = clampVolume(volume);
    for (int channel = 1; channel <= kChannels; ++channel) applyVolume(channel);
}

bool SdlMixerDevice::isPlaying(int channel) const {
    if (!isChannel(channel)) return false;
    if (musicChannel_ == channel) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel) != 0;
}

void SdlMixerDevice::applyVolume(int channel) {
    int mixerVolume = static_cast<int>(std::lround(volumes_[channel] * master_ * MIX_MAX_VOLUME));
    Mix_Volume(channel, mixerVolume);
    if (musicChannel_ == channel) Mix_VolumeMusic(mixerVolume);
}

void SdlMixerDevice::stopMusic() {
    Mix_HaltMusic();
    musicChannel_ = 0;
}

}  // namespace skidline::engine
