/*
 * Runs SdlMixerDevice against the real SDL_mixer library, with SDL's dummy audio driver in place
 * of sound hardware. The fixture writes a short WAV file, which the tests load either as a sound
 * or, with true as the second argument of load(), as music. Results are read back through the
 * device and, for music and volumes, from the mixer's own global state. The driver is chosen by an
 * environment variable, so that has to be set before open() is called. The last test names a
 * driver that does not exist and expects a working but silent device.
 */
#include "engine/audio/sdl_mixer_device.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <fstream>

#include "support/scratch_folder.h"

using skidline::engine::AudioDevice;
using skidline::engine::Log;
using skidline::engine::SdlMixerDevice;
using skidline::testing::ScratchFolder;

namespace {

// Sets an environment variable for one test and puts the old value back.
class Environment {
  public:
    Environment(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string because setenv() may invalidate the pointer
        // getenv() returned.
        if (const char* old = getenv(name)) old_ = old;
        had_ = getenv(name) != nullptr;
        setenv(name, value, 1);
    }
    ~Environment() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::string old_;
    // Tells a variable that was unset from one set to an empty string, since old_ is empty in both
    // cases.
    bool had_ = false;
};

// Two seconds of a quiet 16-bit mono tone, as a WAV file.
void writeTone(const std::filesystem::path& file) {
    constexpr uint32_t kRate = 22050, kSamples = kRate * 2;
    std::ofstream out(file, std::ios::binary);
    auto put32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36, plus 88200 bytes of samples.
    put32(36 + kSamples * 2);
    out << "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(1);  // mono
    put32(kRate);
    // Bytes per second: 22050 samples of 2 bytes each.
    put32(kRate * 2);
    put16(2);
    put16(16);
    out << "data";
    put32(kSamples * 2);
    // A square wave with a period of 100 samples, about 220 Hz. The cast keeps the bit pattern of
    // -300, which a reader of signed samples gets back.
    for (uint32_t i = 0; i < kSamples; ++i) put16(static_cast<uint16_t>(i % 100 < 50 ? 300 : -300));
}

class SdlMixerDeviceTest : public ::testing::Test {
  protected:
    SdlMixerDeviceTest() {
        log.setEcho(false);
        writeTone(folder / "tone.wav");
    }
    // Declared first so that the driver is chosen before the other members are built, and restored
    // after they are gone.
    Environment dummyOutput{"SDL_AUDIODRIVER", "dummy"};
    Log log;
    ScratchFolder folder;
    // Must stay below folder, which its initializer reads. The file itself is written later, in
    // the constructor's body.
    std::string tone = (folder / "tone.wav").string();
};

TEST_F(SdlMixerDeviceTest, OpensOnAMachineWithSoundOutput) {
    auto device = SdlMixerDevice::open(log);
    // open() returns some device even when sound is unavailable, so only the cast shows that the
    // real one was opened.
    EXPECT_NE(dynamic_cast<SdlMixerDevice*>(device.get()), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlMixerDeviceTest, AMissingFileIsNoSoundAndOneLine) {
    auto device = SdlMixerDevice::open(log);
    EXPECT_EQ(device->load((folder / "missing.mp3").string(), false), 0);
    EXPECT_EQ(device->load((folder / "missing.mp3").string(), true), 0);
    EXPECT_EQ(log.lines().size(), 2u);
    // 0 is what a failed load returned; playing it must leave the channel idle.
    device->play(5, 0, -1);
    EXPECT_FALSE(device->isPlaying(5));
}

TEST_F(SdlMixerDeviceTest, SoundsPlayOnTheirOwnChannelUntilStopped) {
    auto device = SdlMixerDevice::open(log);
    auto engine = device->load(tone, false);
    ASSERT_NE(engine, 0);
    device->play(5, engine, -1);
    EXPECT_TRUE(device->isPlaying(5));
    EXPECT_FALSE(device->isPlaying(4));
    device->stop(5);
    EXPECT_FALSE(device->isPlaying(5));
}

TEST_F(SdlMixerDeviceTest, MusicPlaysAsIfOnTheChannelItWasStartedOn) {
    auto device = SdlMixerDevice::open(log);
    auto music = device->load(tone, true);
    auto click = device->load(tone, false);
    ASSERT_NE(music, 0);
    device->play(10, music, -1);
    EXPECT_TRUE(device->isPlaying(10));
    // Asks the mixer directly: the device reports channel 10, while the sound really runs on the
    // mixer's separate music stream.
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_FALSE(device->isPlaying(1));
    device->play(1, click, 0);
    EXPECT_TRUE(device->isPlaying(10));  // a sound elsewhere leaves the music alone

    device->stop(10);
    EXPECT_FALSE(device->isPlaying(10));
    EXPECT_FALSE(Mix_PlayingMusic());

    // A sound started on the music's channel takes the channel over.
    device->play(10, music, -1);
    device->play(10, click, -1);
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_TRUE(device->isPlaying(10));
}

// The mixer's volumes run from 0 to 128: a channel at 0.5 under a master of 0.5 is at a
// quarter, 32.
TEST_F(SdlMixerDeviceTest, TheMasterVolumeScalesEveryChannelAndTheMusic) {
    auto device = SdlMixerDevice::open(log);
    auto music = device->load(tone, true);
    device->setVolume(5, 0.5f);
    device->setVolume(10, 0.25f);
    device->play(10, music, -1);
    // Passing -1 reads a volume without changing it. Channel 5 is at 0.5 * 128 = 64; the music
    // takes the 0.25 set for channel 10 before it started, 32.
    EXPECT_EQ(Mix_Volume(5, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 32);

    device->setMasterVolume(0.5f);
    EXPECT_EQ(Mix_Volume(5, -1), 32);
    // Channel 1 was never given a volume, so it counts as full: 128 * 0.5 = 64.
    EXPECT_EQ(Mix_Volume(1, -1), 64);
    EXPECT_EQ(Mix_VolumeMusic(-1), 16);

    device->setMasterVolume(1);
    EXPECT_EQ(Mix_Volume(5, -1), 64);
    device->setVolume(5, -3);  // never read as "leave it" by the mixer
    EXPECT_EQ(Mix_Volume(5, -1), 0);
}

TEST_F(SdlMixerDeviceTest, ChannelsOutsideOneToThirtyTwoAreIgnored) {
    auto device = SdlMixerDevice::open(log);
    auto engine = device->load(tone, false);
    // 0 and 33 lie just outside the range. -1 matters most: to SDL_mixer it means any free channel
    // when playing and all channels when setting a volume.
    for (int channel : {0, 33, -1}) {
        device->play(channel, engine, -1);
        device->setVolume(channel, 0.5f);
        EXPECT_FALSE(device->isPlaying(channel));
    }
    // With -1 the mixer counts the playing channels, so this also catches a sound that landed on
    // another one.
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST(SdlMixerDevice, WithoutSoundOutputTheGameRunsSilent) {
    Environment noOutput("SDL_AUDIODRIVER", "skidline-no-such-driver");
    Log log;
    log.setEcho(false);
    auto device = SdlMixerDevice::open(log);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(dynamic_cast<SdlMixerDevice*>(device.get()), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
    auto sound = device->load("sounds/engine.mp3", false);
    device->play(5, sound, -1);
    device->setVolume(5, 0.5f);
    EXPECT_FALSE(device->isPlaying(5));
}

}  // namespace
