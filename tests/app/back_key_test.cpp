// The Back key (Escape on a desktop) through a running game, screen by screen.

#include "app/back_key.h"
#include "kit/achievements.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

using BackKeyTest = StubbedGameFixture;

constexpr double kFrameMs = 1000.0 / 60;

TEST_F(BackKeyTest, MainMenuAsksBeforeExiting) {
    engine->scenes().gotoScene("menu2");
    EXPECT_TRUE(pressKey("back"));
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "EXIT?");
    EXPECT_EQ(openAlert()->message, "Do you want to exit the game?");
    EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"CANCEL", "EXIT"}));
}

TEST_F(BackKeyTest, CancelLeavesTheMainMenuAsItWas) {
    engine->scenes().gotoScene("menu2");
    const PlayerData before = profile();
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("CANCEL"));
    runFor(500);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(scene(), "menu2");
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(profile(), before);
}

TEST_F(BackKeyTest, ExitClosesTheAppAndKeepsTheProfile) {
    engine->scenes().gotoScene("menu2");
    profile().coins = 30;
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("EXIT"));
    runFrames(1);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(profileFile()["coins"], 30);
}

TEST_F(BackKeyTest, HeldDownWithoutReleaseDoesNothing) {
    for (std::string screen : {"menu", "menu2", "garage", "tracks", "play"}) {
        SCOPED_TRACE(screen);
        launch();
        engine->scenes().gotoScene(screen);
        game->gameState = "playing";
        EXPECT_FALSE(keyDown("back"));
        runFor(2000);
        EXPECT_FALSE(openAlert());
        EXPECT_EQ(scene(), screen);
        EXPECT_EQ(game->gameState, "playing");
        EXPECT_FALSE(engine->quitRequested());
    }
}

TEST_F(BackKeyTest, OnTheTitleTheGlobalHandlerOnlyReportsTheKey) {
    ASSERT_EQ(scene(), "menu");
    EXPECT_TRUE(pressKey("back"));
    runFor(1000);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(scene(), "menu");
}

TEST_F(BackKeyTest, GarageAndTrackSelectionFadeBackToTheMainMenu) {
    for (std::string screen : {"garage", "tracks"}) {
        SCOPED_TRACE(screen);
        launch();
        engine->scenes().gotoScene(screen);
        runFor(500);  // the fader is clear
        ASSERT_TRUE(game->fader);
        ASSERT_EQ(game->fader->alpha, 0);
        pressKey("back");
        runFor(200);
        EXPECT_NEAR(game->fader->alpha, 0.5, 0.05);
        EXPECT_EQ(scene(), screen);
        runFor(400 - 200 - kFrameMs);
        EXPECT_EQ(scene(), screen);
        runFrames(1);
        EXPECT_EQ(scene(), "menu2");
        EXPECT_FALSE(openAlert());
    }
}

TEST_F(BackKeyTest, RacePausesInEveryStateAndResumes) {
    for (std::string state : {"waiting", "playing", "paused"}) {
        SCOPED_TRACE(state);
        engine->scenes().gotoScene("play");
        game->gameState = state;
        EXPECT_TRUE(pressKey("back"));
        EXPECT_EQ(game->gameState, "paused");
        ASSERT_TRUE(openAlert());
        EXPECT_EQ(openAlert()->title, "GAME PAUSED");
        EXPECT_EQ(openAlert()->message, "Game is paused. Resume or quit?");
        EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"RESUME", "QUIT"}));
        ASSERT_TRUE(pressAlertButton("RESUME"));
        runFrames(1);
        EXPECT_EQ(game->gameState, "playing");
        EXPECT_EQ(scene(), "play");
    }
}

TEST_F(BackKeyTest, QuitLeavesTheRaceAtOnceWhileTheFadeRuns) {
    engine->scenes().gotoScene("play");
    runFor(500);
    game->gameState = "playing";
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("QUIT"));
    runFrames(1);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_FALSE(openAlert());
}

TEST_F(BackKeyTest, PauseAnswersAfterTheRaceHasGoneDoNothing) {
    for (std::string button : {"RESUME", "QUIT"}) {
        SCOPED_TRACE(button);
        launch();
        engine->scenes().gotoScene("play");
        pressKey("back");
        engine->scenes().gotoScene("menu2");  // the race ended behind the alert
        ASSERT_TRUE(pressAlertButton(button));
        runFor(1000);
        EXPECT_EQ(scene(), "menu2");
        EXPECT_EQ(game->gameState, "paused");
    }
}

// Back on the open pause dialog goes on racing, as RESUME does; the next Back pauses again.
TEST_F(BackKeyTest, BackDuringThePauseAlertResumes) {
    engine->scenes().gotoScene("play");
    game->gameState = "playing";
    pressKey("back");
    ASSERT_TRUE(openAlert());
    pressKey("back");
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(game->gameState, "playing");
    pressKey("back");
    EXPECT_TRUE(openAlert());
    EXPECT_EQ(game->gameState, "paused");
}

// An open overlay of the kit (here the achievements list; the leaderboard's own tests show the
// same with the board) takes the Back key alone, and keeps it for 300 ms after it closed.
TEST_F(BackKeyTest, BusyOverlayTakesTheKeyAlone) {
    engine->scenes().gotoScene("tracks");
    game->loadAchievements().show();
    EXPECT_TRUE(pressKey("back"));
    runFor(1000);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_TRUE(game->overlaysIdle());
    EXPECT_TRUE(pressKey("back"));
    runFor(kFadeMs);
    EXPECT_EQ(scene(), "menu2");
}

TEST_F(BackKeyTest, EveryKeyEventIsLoggedAndOtherKeysPassOn) {
    EXPECT_FALSE(pressKey("left"));
    EXPECT_FALSE(keyDown("back"));
    EXPECT_TRUE(log.contains("key down left"));
    EXPECT_TRUE(log.contains("key up left"));
    EXPECT_TRUE(log.contains("key down back"));
}

}  // namespace
}  // namespace skidline::app
