/*
 * Drives Audio on top of a device that records the calls it gets, so a test can compare three
 * things: what Audio answers, what reached the device and what was logged. Sounds are loaded
 * first, and the handle that comes back is then played on a numbered channel. Audio stands between
 * caller and device: it turns away channels outside 1 to 32 and brings volumes into the range 0 to
 * 1 before passing them on. The last test uses the device alone.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/recording_audio_device.h"

using skidline::engine::Audio;
using skidline::engine::Log;
using skidline::engine::RecordingAudioDevice;
using skidline::engine::Sound;

namespace {

class AudioTest : public ::testing::Test {
  protected:
    AudioTest() { log.setEcho(false); }
    Log log;
    RecordingAudioDevice device;
    // Declared last because members are built in order of declaration and audio is constructed
    // from the device and the log. It is also destroyed before them.
    Audio audio{device, log};
};

TEST_F(AudioTest, SoundsLoadWholeAndMusicStreams) {
    Sound click = audio.loadSound("sounds/click.mp3");
    Sound music = audio.loadStream("sounds/music.mp3");
    EXPECT_TRUE(click.loaded());
    EXPECT_NE(click.id, music.id);
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_EQ(device.calls()[0].what, "load");
    EXPECT_EQ(device.calls()[1].what, "stream");

    audio.play(music, 10, -1);
    audio.play(click, 1);
    EXPECT_EQ(device.playingOn(10), "sounds/music.mp3");
    EXPECT_EQ(device.playingOn(1), "sounds/click.mp3");
    // Calls 0 and 1 were the two loads, so the plays are 2 and 3. Leaving out the loop count means
    // 0, no repeats.
    EXPECT_EQ(device.calls()[2].loops, -1);
    EXPECT_EQ(device.calls()[3].loops, 0);
    audio.stop(10);
    EXPECT_FALSE(audio.isPlaying(10));
    EXPECT_TRUE(audio.isPlaying(1));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioTest, ASoundThatDidNotLoadPlaysNothing) {
    // A default Sound stands for a failed load. Playing it must be harmless, so callers need not
    // check loaded() first.
    audio.play(Sound{}, 5, -1);
    EXPECT_TRUE(device.calls().empty());
    EXPECT_FALSE(audio.isPlaying(5));
}

TEST_F(AudioTest, EveryChannelStartsAndTheMasterStartAtFull) {
    EXPECT_EQ(audio.masterVolume(), 1.0f);
    for (int channel = 1; channel <= 32; ++channel) EXPECT_EQ(audio.volume(channel), 1.0f);
}

class AudioChannels : public AudioTest, public ::testing::WithParamInterface<int> {};

TEST_P(AudioChannels, OutsideOneToThirtyTwoAreRefusedWithALineEach) {
    int channel = GetParam();
    Sound click = audio.loadSound("sounds/click.mp3");
    // The load above was recorded too, so it is cleared to let the empty check below cover just
    // the three refused calls.
    device.clearCalls();
    audio.play(click, channel);
    audio.stop(channel);
    audio.setVolume(channel, 0.5f);
    EXPECT_TRUE(device.calls().empty());
    // One line each for play, stop and setVolume. The count is taken before the two queries below,
    // so it says nothing about whether they log.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FALSE(audio.isPlaying(channel));
    EXPECT_EQ(audio.volume(channel), 0.0f);
}

// The values just past either end, 0 and 33, catch an off-by-one in the range check; -1 and 100
// lie further out.
INSTANTIATE_TEST_SUITE_P(Outside, AudioChannels, ::testing::Values(0, 33, -1, 100));

TEST_F(AudioTest, TheFirstAndLastChannelsWork) {
    Sound engine = audio.loadSound("sounds/engine.mp3");
    for (int channel : {1, 32}) {
        audio.play(engine, channel, -1);
        audio.setVolume(channel, 0.3f);
        EXPECT_EQ(device.playingOn(channel), "sounds/engine.mp3");
        EXPECT_FLOAT_EQ(device.volume(channel), 0.3f);
    }
    EXPECT_TRUE(log.lines().empty());
}

struct VolumeCase {
    float given, expected;
};

class AudioVolumes : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

// Audio and the device must agree exactly: a value in range passes through unchanged and one
// outside becomes the nearer bound, so 1.5 gives 1 and -0.5 gives 0.
TEST_P(AudioVolumes, AreKeptBetweenSilentAndFull) {
    audio.setVolume(5, GetParam().given);
    EXPECT_EQ(audio.volume(5), GetParam().expected);
    EXPECT_EQ(device.volume(5), GetParam().expected);
    audio.setMasterVolume(GetParam().given);
    EXPECT_EQ(audio.masterVolume(), GetParam().expected);
    EXPECT_EQ(device.masterVolume(), GetParam().expected);
}

// NaN compares false with everything, so a plain clamp can let it through. It has to come out as
// 0, silent.
INSTANTIATE_TEST_SUITE_P(Volumes, AudioVolumes,
                         ::testing::Values(VolumeCase{-0.5f, 0}, VolumeCase{0, 0},
                                           VolumeCase{0.1f, 0.1f}, VolumeCase{0.8f, 0.8f},
                                           VolumeCase{1, 1}, VolumeCase{1.5f, 1},
                                           VolumeCase{std::numeric_limits<float>::infinity(), 1},
                                           VolumeCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(AudioTest, TheMasterVolumeLeavesChannelVolumesAsSet) {
    audio.setVolume(5, 0.6f);
    audio.setMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.volume(5), 0.6f);
    EXPECT_FLOAT_EQ(audio.masterVolume(), 0.5f);
    EXPECT_FLOAT_EQ(device.masterVolume(), 0.5f);
    // The device gets the two volumes separately. Had Audio multiplied them itself, this would be
    // 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(device.volume(5), 0.6f);
}

TEST(RecordingAudioDevice, KeepsABoundedRecordOfALongRun) {
    RecordingAudioDevice device;
    // An hour of racing at 60 frames a second sets the engine volume 216000 times.
    for (int frame = 0; frame < 216000; ++frame) device.setVolume(5, 0.6f);
    // The upper bound limits memory. The lower one rules out wiping the record whenever it reaches
    // 100000, which would leave 16000 calls here. The current volume must survive whatever is
    // dropped.
    EXPECT_LE(device.calls().size(), 100000u);
    EXPECT_GE(device.calls().size(), 50000u);
    EXPECT_FLOAT_EQ(device.volume(5), 0.6f);
}

}  // namespace
