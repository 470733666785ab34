// The sounds at start-up and playSound.

#include "app/startup.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

using SoundTest = StubbedGameFixture;

TEST_F(SoundTest, PlaySoundPlaysOnlyWhenSoundsAreEnabled) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        // Has to be set before the relaunch, because the settings take effect at start-up.
        adjustSettings = [enabled](Settings& edit) { edit.soundsEnabled = enabled; };
        relaunch();
        // Drops the music and volume calls made at start-up, so the empty list expected below
        // speaks only for the two `playSound` calls.
        sound().clearCalls();
        game->playSound(game->sndClick, kClickChannel, 0);
        game->playSound(game->sndEngine, kEngineChannel, -1);
        EXPECT_EQ(sound().playingOn(kClickChannel), enabled ? "sounds/click.mp3" : "");
        EXPECT_EQ(sound().playingOn(kEngineChannel), enabled ? "sounds/engine.mp3" : "");
        if (!enabled) {
            EXPECT_TRUE(sound().calls().empty());
        }
        // Silences both channels, so nothing from the enabled pass can be mistaken for a sound in
        // the disabled one.
        game->audio.stop(kClickChannel);
        game->audio.stop(kEngineChannel);
    }
}

TEST_F(SoundTest, MusicPlaysEndlesslyOnChannel10FromStartUp) {
    EXPECT_EQ(sound().playingOn(kMusicChannel), "sounds/music.mp3");
    int plays = 0;
    for (const auto& call : sound().calls()) {
        // Start-up also sets volumes, which are recorded in the same list.
        if (call.what != "play") continue;
        ++plays;
        EXPECT_EQ(call.channel, kMusicChannel);
        EXPECT_EQ(call.loops, -1);
    }
    EXPECT_EQ(plays, 1);
}

TEST_F(SoundTest, MusicFollowsMusicEnabledAloneEvenWithSoundsOff) {
    struct Case {
        bool music, sounds;
    };
    // The two settings are opposite in both cases, so the outcome shows which one decides; with
    // both on, either could be the cause.
    for (Case c : {Case{true, false}, Case{false, true}}) {
        adjustSettings = [c](Settings& edit) {
            edit.musicEnabled = c.music;
            edit.soundsEnabled = c.sounds;
        };
        relaunch();
        EXPECT_EQ(sound().playingOn(kMusicChannel), c.music ? "sounds/music.mp3" : "");
    }
}

TEST_F(SoundTest, StartUpSetsEveryVolumeToFull) {
    EXPECT_EQ(sound().masterVolume(), 1);
    for (int channel = 1; channel <= 32; ++channel) EXPECT_EQ(sound().volume(channel), 1);
    // A volume of 1 could also be an untouched default, so the calls are counted too: one for each
    // of the 32 channels.
    int channelVolumes = 0;
    for (const auto& call : sound().calls()) channelVolumes += call.what == "volume";
    EXPECT_EQ(channelVolumes, 32);
}

}  // namespace
}  // namespace skidline::app
