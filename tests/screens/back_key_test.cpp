// The Back key (Escape on a desktop) on the menu screens: the main menu asks before exiting,
// the garage and track selection fade back to the main menu.

#include "screens_fixture.h"

namespace skidline::screens {
namespace {

using BackKeyTest = ScreensFixture;

TEST_F(BackKeyTest, MainMenuAsksBeforeExiting) {
    open("menu2");
    EXPECT_TRUE(pressKey("back"));
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "EXIT?");
    EXPECT_EQ(openAlert()->message, "Do you want to exit the game?");
    EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"CANCEL", "EXIT"}));
}

TEST_F(BackKeyTest, CancelLeavesTheMainMenuAsItWas) {
    open("menu2");
    // A copy, not a reference: a reference would compare the profile with itself at the end and
    // could not show a change.
    const app::PlayerData before = profile();
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("CANCEL"));
    runFor(500);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(scene(), "menu2");
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(profile(), before);
}

TEST_F(BackKeyTest, ExitClosesTheAppAndKeepsTheProfile) {
    open("menu2");
    // Changed in memory only, so finding 30 in the file afterwards shows that leaving through EXIT
    // wrote the profile.
    profile().coins = 30;
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("EXIT"));
    runFrames(1);
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(profileFile()["coins"], 30);
}

// Follows the 400 ms fade in three steps: half dark at 200 ms, still on the old screen one frame
// before 400 ms, and on the main menu one frame later.
TEST_F(BackKeyTest, GarageAndTrackSelectionFadeBackToTheMainMenu) {
    for (std::string screen : {"garage", "tracks"}) {
        SCOPED_TRACE(screen);
        // A fresh launch for each screen, so the second round does not start from the main menu
        // that the first one ended on.
        launch();
        open(screen);
        ASSERT_TRUE(game->fader);
        ASSERT_EQ(game->fader->alpha, 0);
        pressKey("back");
        runFor(200);
        EXPECT_NEAR(game->fader->alpha, 0.5, 0.05);
        EXPECT_EQ(scene(), screen);
        // Together with the 200 ms above this stops exactly one frame short of 400 ms.
        runFor(400 - 200 - kFrameMs);
        EXPECT_EQ(scene(), screen);
        runFrames(1);
        EXPECT_EQ(scene(), "menu2");
        EXPECT_FALSE(openAlert());
    }
}

TEST_F(BackKeyTest, TheTitleIgnoresTheGlobalHandler) {
    runFrames(1);
    ASSERT_EQ(scene(), "menu");
    // The press returns true even on the title, so only the missing alert tells this screen from
    // the main menu.
    EXPECT_TRUE(pressKey("back"));
    EXPECT_FALSE(openAlert());
}

}  // namespace
}  // namespace skidline::screens
