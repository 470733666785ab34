// The title screen: the prompt, a tap that leads to the main menu, the Back key that closes
// the app, and the title going away for good.

#include "screens_fixture.h"

namespace skidline::screens {
namespace {

using TitleTest = ScreensFixture;

TEST_F(TitleTest, ShowsThePromptNearTheBottomBehindTheFadeIn) {
    ASSERT_EQ(scene(), "menu");
    runFrames(1);
    ASSERT_TRUE(game->fader);
    EXPECT_GT(game->fader->alpha, 0.9f);
    runFor(400);
    EXPECT_EQ(game->fader->alpha, 0);
    auto texts = textsOnScreen();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "tap to play!");
    EXPECT_FLOAT_EQ(texts[0].x, kCenterX);
    EXPECT_FLOAT_EQ(texts[0].y, 720 - 100);
}

TEST_F(TitleTest, ATapDuringTheFadeInOpensTheMainMenu400MsAfterTheTap) {
    runFor(100);
    ASSERT_GT(game->fader->alpha, 0.5f);  // still fading in
    tap(200, 150);
    runFor(400 - kFrameMs);
    EXPECT_EQ(scene(), "menu");
    EXPECT_GT(game->fader->alpha, 0.9f);
    runFrames(1);
    EXPECT_EQ(scene(), "menu2");
    EXPECT_EQ(game->fader->alpha, 1);
    // The main menu fades in over the next 400 ms.
    runFor(400);
    EXPECT_EQ(game->fader->alpha, 0);
}

TEST_F(TitleTest, TwoTapsStillEndOnTheMainMenu) {
    runFor(500);
    tap(640, 360);
    runFor(200);
    tap(640, 360);
    runFor(1500);
    EXPECT_EQ(scene(), "menu2");
    EXPECT_EQ(game->fader->alpha, 0);
}

TEST_F(TitleTest, IsDiscardedOnceTheMainMenuIsShownAndTakesItsPromptAlong) {
    runFor(500);
    tap(640, 360);
    runFor(500);
    ASSERT_EQ(scene(), "menu2");
    EXPECT_EQ(engine->scenes().find("menu"), nullptr);
    EXPECT_FALSE(showsText("tap to play!"));
    EXPECT_TRUE(game->fader && !game->fader->removed());
}

TEST_F(TitleTest, BackKeyClosesTheAppAndKeepsTheProfile) {
    runFor(500);
    profile().coins = 1234;
    EXPECT_TRUE(pressKey("back"));
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(profileFile()["coins"], 1234);
}

TEST_F(TitleTest, BackKeyHeldDownDoesNotClose) {
    runFor(500);
    keyDown("back");
    runFor(1000);
    EXPECT_FALSE(engine->quitRequested());
    EXPECT_EQ(scene(), "menu");
}

}  // namespace
}  // namespace skidline::screens
