// The main menu: the race and garage buttons with their press, the credits alert.

#include "screens_fixture.h"

namespace skidline::screens {
namespace {

using MainMenuTest = ScreensFixture;

struct ButtonCase {
    const char* button;
    float x;
    const char* leadsTo;
};
void PrintTo(const ButtonCase& c, std::ostream* out) {
    *out << c.button;
}

class MainMenuButtonTest : public ScreensFixture,
                           public ::testing::WithParamInterface<ButtonCase> {};

// The buttons stand 250 units either side of the centre.
TEST_P(MainMenuButtonTest, ClicksPressesAndLeaves400MsAfterTheTap) {
    const ButtonCase& c = GetParam();
    open("menu2");
    engine::DisplayObject& button = objectNamed(c.button);
    sound().clearCalls();
    tap(c.x, kCenterY);
    EXPECT_EQ(clicks(), 1);
    runFor(100);
    EXPECT_FLOAT_EQ(button.xScale, 1.2f);
    EXPECT_FLOAT_EQ(button.yScale, 1.2f);
    runFor(100);
    EXPECT_FLOAT_EQ(button.xScale, 1);
    EXPECT_NEAR(game->fader->alpha, 0.5, 0.05);
    runFor(200 - kFrameMs);
    EXPECT_EQ(scene(), "menu2");
    runFrames(1);
    EXPECT_EQ(scene(), c.leadsTo);
}

// Back released while the menu is already on its way out: the exit question belongs to the
// menu and goes with it, so it can never quit the game from the next screen.
TEST_P(MainMenuButtonTest, BackJustAfterTheTapAsksNothingOnceTheMenuHasGone) {
    const ButtonCase& c = GetParam();
    for (double backAfter : {0.0, 100.0, 350.0}) {
        SCOPED_TRACE(backAfter);
        relaunch();
        open("menu2");
        tap(c.x, kCenterY);
        runFor(backAfter);
        pressKey("back");
        ASSERT_TRUE(runUntil([this, &c] { return scene() == c.leadsTo; }, 1000));
        runFrames(1);
        EXPECT_FALSE(openAlert());
        EXPECT_EQ(dialogs->waitingAlerts(), 0u);
        EXPECT_FALSE(pressAlertButton("EXIT"));
        runFor(500);
        EXPECT_FALSE(engine->quitRequested());
        EXPECT_EQ(scene(), c.leadsTo);
    }
}

INSTANTIATE_TEST_SUITE_P(Buttons, MainMenuButtonTest,
                         ::testing::Values(ButtonCase{"race", kCenterX + 250, "tracks"},
                                           ButtonCase{"garage", kCenterX - 250, "garage"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(MainMenuTest, ShowsCreditsNearTheBottom) {
    open("menu2");
    auto texts = textsOnScreen();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "credits");
    EXPECT_FLOAT_EQ(texts[0].x, kCenterX);
    EXPECT_FLOAT_EQ(texts[0].y, 620);
}

// "credits" at scale 0.6 spans 640 +- 105; the area around it spans 640 +- 150 and 620 +- 40.
TEST_F(MainMenuTest, ATapBesideTheLettersOpensTheCreditsAndOkChangesNothing) {
    open("menu2");
    const app::PlayerData before = profile();
    sound().clearCalls();
    tap(500, 650);
    EXPECT_EQ(clicks(), 1);
    runFrames(1);
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "CREDITS");
    EXPECT_EQ(openAlert()->message, game->edit.creditsDescription);
    EXPECT_FALSE(openAlert()->message.empty());
    EXPECT_EQ(openAlert()->buttons, std::vector<std::string>{"OK"});
    ASSERT_TRUE(pressAlertButton("OK"));
    runFor(500);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(scene(), "menu2");
    EXPECT_TRUE(showsText("credits"));
    EXPECT_EQ(profile(), before);
}

TEST_F(MainMenuTest, ATapOutsideTheCreditsAreaOpensNothing) {
    open("menu2");
    tap(640 + 160, 620);
    tap(640, 620 - 45);
    runFor(300);
    EXPECT_FALSE(openAlert());
}

TEST_F(MainMenuTest, LeavingTakesTheCreditsLabelAway) {
    open("menu2");
    engine->scenes().gotoScene("garage");
    EXPECT_FALSE(showsText("credits"));
}

}  // namespace
}  // namespace skidline::screens
