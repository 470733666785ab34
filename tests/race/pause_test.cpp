// Pausing the race with the pause button, the Back key and by going away, and leaving it: what
// each answer does and when, and that nothing of a race acts once it has been left.

#include "engine/physics/physics_world.h"
#include "race_fixture.h"

namespace skidline::race {
namespace {

class PauseTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(1);
    }
};

TEST_F(PauseTest, ThePauseButtonActsOnlyWhilePlaying) {
    runFor(500);
    tapPauseButton();
    EXPECT_FALSE(openAlert()) << "during the countdown";
    EXPECT_EQ(gameState(), "waiting");

    ASSERT_TRUE(runUntilPlaying());
    tapPauseButton();
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "GAME PAUSED");
    EXPECT_EQ(openAlert()->message, "Game is paused. Resume or quit?");
    EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"RESUME", "QUIT"}));
    EXPECT_EQ(gameState(), "paused");

    // Dismissed without a button, the race stays paused and the pause button does nothing.
    ASSERT_TRUE(dialogs->dismissAlert());
    runFor(100);
    tapPauseButton();
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(gameState(), "paused");
    // The Back key opens the dialog again; RESUME goes on racing.
    EXPECT_TRUE(pressKey("back"));
    ASSERT_TRUE(openAlert());
    ASSERT_TRUE(pressAlertButton("RESUME"));
    EXPECT_EQ(gameState(), "playing");
}

// The pause dialog never strands the player: taps off its buttons (on the pedal, on the pause
// button, anywhere) leave it open and the race paused; Back on it goes on racing.
TEST_F(PauseTest, ThePauseDialogIsModalAndBackOnItResumes) {
    ASSERT_TRUE(runUntilPlaying());
    tapPauseButton();
    ASSERT_TRUE(openAlert());
    const app::ScreenMetrics& m = game->particles;
    for (auto [x, y] : {std::pair{m.screenRight - 150, m.screenBottom - 180},  // the pedal
                        {m.centerX, m.screenTop + 62},                         // pause button
                        {m.screenLeft + 5, m.screenTop + 5},
                        {m.screenLeft + 150, m.screenBottom - 180}}) {
        tap(x, y);
        runFrames(1);
        ASSERT_TRUE(openAlert()) << "tapped at " << x << ", " << y;
        EXPECT_EQ(gameState(), "paused");
    }
    const Pose before{playerCar().x, playerCar().y, playerCar().rotation};
    runFor(500);
    EXPECT_EQ(playerCar().x, before.x) << "still paused";

    pressKey("back");
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(gameState(), "playing");
    // And Back pauses again.
    pressKey("back");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(gameState(), "paused");
}

TEST_F(PauseTest, QuitFadesToBlackAndLeavesSevenHundredMillisecondsLater) {
    ASSERT_TRUE(runUntilPlaying());
    tapPauseButton();
    ASSERT_TRUE(pressAlertButton("QUIT"));
    const double quitAt = engine->now();

    ASSERT_TRUE(runUntil([&] { return engine->now() >= quitAt + 400; }, 1000));
    EXPECT_NEAR(faderAlpha(), 1, 1e-6) << "black after 400 ms";
    ASSERT_TRUE(runUntil([&] { return engine->now() >= quitAt + 700 - kFrameMs; }, 1000));
    EXPECT_EQ(scene(), "play");
    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 2 * kFrameMs));
    EXPECT_NEAR(engine->now() - quitAt, 700, kFrameMs);
}

TEST_F(PauseTest, TheBackKeysQuitLeavesAtOnceWhileTheFadeRuns) {
    runFor(300);
    EXPECT_TRUE(pressKey("back"));
    EXPECT_EQ(gameState(), "paused") << "the Back key pauses in any state";
    ASSERT_TRUE(pressAlertButton("QUIT"));
    EXPECT_EQ(scene(), "tracks");
}

TEST_F(PauseTest, GoingAwayPausesLikeTheBackKeyAndSavesTheProfile) {
    ASSERT_TRUE(runUntilPlaying());
    runFor(1000);
    engine->deliverAppEvent(engine::AppEvent::FocusLost);
    EXPECT_EQ(gameState(), "paused");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "GAME PAUSED");
    ASSERT_GT(profile().ratetime, 900);
    EXPECT_EQ(profileFile()["ratetime"], profile().ratetime) << "saved when going away";

    // Going to the background after losing the focus opens no second dialog.
    platform->suspendFor(5000);
    EXPECT_EQ(dialogs->waitingAlerts(), 0u);
    const Pose before{playerCar().x, playerCar().y, playerCar().rotation};
    runFor(1000);
    EXPECT_EQ(enemyCar().x - playerCar().x, enemyCar().x - before.x) << "nothing drove on";
}

TEST_F(PauseTest, TheCountdownOfARaceLeftAtOnceNeverArms) {
    runFrames(3);
    engine->scenes().gotoScene("tracks");
    engine->scenes().gotoScene("play");
    const double reset = engine->now();
    std::map<std::string, double> seen = firstSeen({"3"}, 500);
    ASSERT_TRUE(seen.count("3"));
    EXPECT_GE(seen["3"] - reset, 150 - 1e-6) << "armed by the first race's timer";
}

TEST_F(PauseTest, TheBlockadeOfARaceLeftBeforeItOpenedStaysShut) {
    jumpPlayerTo(levelObject("objects", "unlock"));
    runFrames(1);  // the unlock line is touched: its body goes 50 ms later
    EXPECT_TRUE(pressKey("back"));
    ASSERT_TRUE(pressAlertButton("QUIT"));
    engine->scenes().gotoScene("play");
    runFor(200);
    auto blockade = levelObject("objects", "blockade");
    EXPECT_TRUE(physics->hasBody(blockade->shown.get()));
}

// After the race is complete its 3500 ms change is pending; "QUIT" adds a 700 ms one. Only the
// first to come due changes the scene.
TEST_F(PauseTest, OfTwoPendingChangesOfSceneOnlyTheFirstTakesPlace) {
    ASSERT_TRUE(runUntilPlaying());
    finishByJumps();
    ASSERT_TRUE(rules().raceOver);
    EXPECT_EQ(gameState(), "playing");
    tapPauseButton();
    while (openAlert() && openAlert()->title != "GAME PAUSED") ASSERT_TRUE(dialogs->dismissAlert());
    ASSERT_TRUE(pressAlertButton("QUIT"));
    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 800));

    engine->scenes().gotoScene("menu2");
    runFor(4000);
    EXPECT_EQ(scene(), "menu2");
}

TEST_F(PauseTest, AnotherRaceStartsFromTheLevelsPlaces) {
    auto startOffset = [this] {
        return std::pair{enemyCar().x - playerCar().x, enemyCar().y - playerCar().y};
    };
    runFrames(1);
    const auto atStart = startOffset();
    ASSERT_TRUE(runUntilPlaying());
    keyDown("up");
    runFor(3000);
    ASSERT_NE(startOffset(), atStart);
    jumpPlayerTo(levelObject("objects", "unlock"));
    runFor(100);
    ASSERT_FALSE(physics->hasBody(levelObject("objects", "blockade")->shown.get()));
    finishByJumps();

    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 4000));
    keyUp("up");
    startRace(1);
    runFrames(1);
    EXPECT_EQ(startOffset(), atStart);
    EXPECT_EQ(startOffset(), (std::pair{120.0f, 0.0f})) << "track 1 starts side by side";
    EXPECT_TRUE(physics->hasBody(levelObject("objects", "blockade")->shown.get()));
    EXPECT_EQ(rules().playerFinishCount, 1);
}

class MissingLevelTest : public RaceFixture {};

// A track with no level data cannot be raced: the scene says why and goes back.
TEST_F(MissingLevelTest, SendsThePlayerBackToTrackSelection) {
    profile().trackchosen = 9;
    engine->scenes().gotoScene("play");
    runFrames(1);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_TRUE(log.contains("level9"));
}

}  // namespace
}  // namespace skidline::race
