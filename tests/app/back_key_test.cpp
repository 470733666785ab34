// The global Back-key handler (Escape on a desktop) through a running game over stand-in
// screens: what it passes to the current screen and when. What each screen does with the key
// is tested with the screens (tests/screens/back_key_test.cpp) and the race
// (tests/race/back_key_test.cpp).

#include "app/back_key.h"
#include "kit/achievements.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

class BackKeyTest : public StubbedGameFixture {
  protected:
    int backsOf(const std::string& screen) {
        auto* stub = dynamic_cast<StubScreen*>(engine->scenes().find(screen));
        return stub ? stub->backs : -1;
    }
};

TEST_F(BackKeyTest, AReleaseGoesToTheCurrentScreenAlone) {
    for (std::string screen : {"menu", "menu2", "garage", "tracks", "play"}) {
        SCOPED_TRACE(screen);
        launch();
        engine->scenes().gotoScene(screen);
        EXPECT_TRUE(pressKey("back"));
        EXPECT_EQ(backsOf(screen), 1);
        EXPECT_EQ(scene(), screen);
    }
}

TEST_F(BackKeyTest, HeldDownWithoutReleaseDoesNothing) {
    for (std::string screen : {"menu", "menu2", "garage", "tracks", "play"}) {
        SCOPED_TRACE(screen);
        launch();
        engine->scenes().gotoScene(screen);
        game->gameState = RaceState::Playing;
        EXPECT_FALSE(keyDown("back"));
        runFor(2000);
        EXPECT_EQ(backsOf(screen), 0);
        EXPECT_FALSE(openAlert());
        EXPECT_EQ(scene(), screen);
        EXPECT_EQ(game->gameState, RaceState::Playing);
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

// An open overlay of the kit (here the achievements list; the leaderboard's own tests show the
// same with the board) takes the Back key alone, and keeps it for 300 ms after it closed.
TEST_F(BackKeyTest, BusyOverlayTakesTheKeyAlone) {
    engine->scenes().gotoScene("tracks");
    game->loadAchievements().show();
    EXPECT_TRUE(pressKey("back"));
    runFor(1000);
    EXPECT_EQ(backsOf("tracks"), 0);
    EXPECT_TRUE(game->overlaysIdle());
    EXPECT_TRUE(pressKey("back"));
    EXPECT_EQ(backsOf("tracks"), 1);
}

TEST_F(BackKeyTest, AnOpenAlertTakesTheKeyFirst) {
    engine->scenes().gotoScene("menu2");
    showExitAlert(*game);
    pressKey("back");
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(backsOf("menu2"), 0);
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
