// The countdown, the race clock, the HUD and the engine's volume, through a real race on
// track 1: texts and their times (ordinary frames, a long frame, a Back-key pause), the HUD's
// numbers, and what a pause freezes.

#include "app/startup.h"
#include "race/countdown_hud.h"
#include "race_fixture.h"
#include "text/number_text.h"

namespace skidline::race {
namespace {

const std::set<std::string> kCountdownTexts = {"3", "2", "1", "go!"};

class CountdownTest : public RaceFixture {};

// Armed 150 ms after the reset, the countdown shows "3", "2", "1" and "go!" 500 ms apart and
// starts the race with "go!". Each lands within one frame of its time.
TEST_F(CountdownTest, ShowsItsTextsHalfASecondApartFromTheArming) {
    startRace(1);
    const double reset = engine->now();
    EXPECT_EQ(gameState(), "waiting");

    double playingAt = 0;
    std::map<std::string, double> seen;
    while (engine->now() < reset + 2500) {
        engine->step();
        for (const auto& shown : textsOnScreen())
            if (kCountdownTexts.count(shown.text) && !seen.count(shown.text))
                seen[shown.text] = engine->now();
        if (gameState() == "playing" && playingAt == 0) playingAt = engine->now();
    }
    const std::pair<const char*, double> expected[] = {
        {"3", 150}, {"2", 650}, {"1", 1150}, {"go!", 1650}};
    for (const auto& [text, at] : expected) {
        ASSERT_TRUE(seen.count(text)) << text << " was never shown";
        EXPECT_NEAR(seen[text] - reset, at, kFrameMs + 0.01) << text;
    }
    EXPECT_EQ(playingAt, seen["go!"]) << "the race starts in the frame that shows go!";
}

TEST_F(CountdownTest, ALongFrameShowsOneTextAndStartsTheRaceWithoutGo) {
    startRace(1);
    ASSERT_TRUE(runUntil([this] { return showsText("2"); }, 1000));
    runFor(300);  // the countdown clock now stands between 500 and 1000
    ASSERT_EQ(gameState(), "waiting");

    runLongFrame(700);
    EXPECT_TRUE(showsText("1"));
    EXPECT_EQ(gameState(), "playing");
    EXPECT_TRUE(firstSeen({"go!"}, 2000).empty());
}

TEST_F(CountdownTest, ABackKeyPauseStopsItAndResumeStartsTheRaceAtOnce) {
    startRace(1);
    ASSERT_TRUE(runUntil([this] { return showsText("3"); }, 500));

    EXPECT_TRUE(pressKey("back"));
    EXPECT_EQ(gameState(), "paused");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "GAME PAUSED");
    const std::set<std::string> later = {"2", "1", "go!"};
    EXPECT_TRUE(firstSeen(later, 2000).empty()) << "the countdown went on";
    EXPECT_EQ(gameState(), "paused");

    ASSERT_TRUE(pressAlertButton("RESUME"));
    ASSERT_TRUE(runUntil([this] { return gameState() == "playing"; }, 100));
    EXPECT_TRUE(firstSeen(later, 2000).empty()) << "the rest of the countdown showed";
    EXPECT_GT(race()->hud().raceTime, 1900) << "the race runs from the resume";
}

TEST_F(CountdownTest, TheHudShowsSpeedAndTimeFromTheFirstFrameUntilTheRaceIsLeft) {
    startRace(1);
    runFrames(1);
    EXPECT_TRUE(showsText("v: 0 km/h"));
    EXPECT_TRUE(showsText("time: 0"));

    ASSERT_TRUE(runUntilPlaying());
    keyDown("up");
    runFor(3000);
    const double shown = shownSpeed(race()->car().playerSpeed);
    runFrames(6);  // a refresh at most 100 ms old
    EXPECT_GT(race()->hud().raceTime, 2900);
    bool timeShown = false, speedShown = false;
    for (const auto& text : textsOnScreen()) {
        timeShown |= text.text.rfind("time: ", 0) == 0 && text.text != "time: 0";
        speedShown |= text.text.rfind("v: ", 0) == 0 && text.text != "v: 0 km/h";
    }
    EXPECT_TRUE(timeShown);
    EXPECT_TRUE(speedShown) << "after speeding up to " << shown;

    engine->scenes().gotoScene("tracks");
    for (const auto& text : textsOnScreen()) {
        EXPECT_NE(text.text.rfind("time: ", 0), 0u) << text.text;
        EXPECT_NE(text.text.rfind("v: ", 0), 0u) << text.text;
    }
}

struct HudNumberCase {
    const char* name;
    double value;
    bool isSpeed;
    const char* shown;
};

class HudNumbers : public ::testing::TestWithParam<HudNumberCase> {};

// The floor is taken before the absolute value; the time is cut to tenths, a whole number
// without a decimal point.
TEST_P(HudNumbers, AreWrittenAsTheHudShowsThem) {
    const HudNumberCase& c = GetParam();
    const double value = c.isSpeed ? shownSpeed(c.value) : shownTime(c.value);
    EXPECT_EQ(text::numberText(value), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, HudNumbers,
                         ::testing::Values(HudNumberCase{"speed_tenth", 0.1, true, "0"},
                                           HudNumberCase{"speed_minus_tenth", -0.1, true, "1"},
                                           HudNumberCase{"car1_settled", 218.8, true, "175"},
                                           HudNumberCase{"car11_settled", 356.8, true, "285"},
                                           HudNumberCase{"time_cut_not_rounded", 12345, false,
                                                         "12.3"},
                                           HudNumberCase{"time_whole", 12000, false, "12"},
                                           HudNumberCase{"time_just_below", 12099.9, false, "12"}),
                         [](const auto& info) { return std::string(info.param.name); });

class EngineVolumeTest : public RaceFixture {
  protected:
    float engineChannelVolume() { return audio->volume(app::kEngineChannel); }
};

// The first race after start-up keeps channel 5 at full volume until "go!"; from there the
// volume starts at 0.1, rises to about 0.8 while the accelerator is held and falls back to
// about 0.6 once it is let go.
TEST_F(EngineVolumeTest, FollowsTheAcceleratorOnceTheRaceRuns) {
    startRace(1);
    runFor(1000);
    EXPECT_FLOAT_EQ(engineChannelVolume(), 1);
    ASSERT_TRUE(runUntilPlaying());
    EXPECT_FLOAT_EQ(engineChannelVolume(), 1) << "set only from the first playing frame on";
    runFrames(1);
    EXPECT_NEAR(engineChannelVolume(), 0.1, 1e-6);

    keyDown("up");
    runFor(1000);
    EXPECT_NEAR(engineChannelVolume(), 0.8, 0.06);
    keyUp("up");
    runFor(1000);
    EXPECT_NEAR(engineChannelVolume(), 0.6, 0.06);
    EXPECT_GE(engineChannelVolume(), 0.6 - 0.003 * kFrameMs);
}

TEST_F(EngineVolumeTest, APauseFreezesTheVolumeTheClockAndTheRateCounter) {
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    keyDown("up");
    runFor(100);
    tapPauseButton();
    ASSERT_EQ(gameState(), "paused");
    const float volume = engineChannelVolume();
    const double raceTime = race()->hud().raceTime;
    const double ratetime = profile().ratetime;

    runFor(2000);
    EXPECT_FLOAT_EQ(engineChannelVolume(), volume);
    EXPECT_EQ(race()->hud().raceTime, raceTime);
    EXPECT_EQ(profile().ratetime, ratetime);
    EXPECT_TRUE(sound().isPlaying(app::kEngineChannel)) << "the engine keeps playing";
}

}  // namespace
}  // namespace skidline::race
