// Keyboard and gamepad on the menus: the focus ring, moving it, pressing the focused button as
// a tap would, the pad's B as Back, and touch taking over again.

#include "screens_fixture.h"

namespace skidline::screens {
namespace {

class KeyFocusTest : public ScreensFixture {
  protected:
    engine::DisplayObject* ring() const {
        auto rings = objectsNamed("focus ring");
        return rings.empty() ? nullptr : rings.front();
    }
};

TEST_F(KeyFocusTest, TheRingIsHiddenUntilAKeyThenShowsOnRaceWithoutMoving) {
    open("menu2");
    engine::DisplayObject* ring = this->ring();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->isVisible);
    EXPECT_TRUE(pressKey("left"));
    EXPECT_TRUE(ring->isVisible);
    EXPECT_FLOAT_EQ(ring->x, kCenterX + 250);  // still on RACE
    EXPECT_TRUE(pressKey("left"));
    EXPECT_FLOAT_EQ(ring->x, kCenterX - 250);  // now on the garage
}

// The same click, press and change as a tap on the button.
TEST_F(KeyFocusTest, EnterPressesTheFocusedButtonAsATapWould) {
    open("menu2");
    engine::DisplayObject& race = objectNamed("race");
    pressKey("down");
    sound().clearCalls();
    EXPECT_TRUE(pressKey("enter"));
    EXPECT_EQ(clicks(), 1);
    runFor(100);
    EXPECT_FLOAT_EQ(race.xScale, 1.2f);
    runFor(300);
    EXPECT_EQ(scene(), "tracks");
}

TEST_F(KeyFocusTest, ATouchHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    open("menu2");
    pressKey("left");
    pressKey("left");
    engine::DisplayObject* ring = this->ring();
    touch(engine::TouchPhase::Began, 1, 100, 100);
    touch(engine::TouchPhase::Ended, 1, 100, 100);
    EXPECT_FALSE(ring->isVisible);
    pressKey("right");
    EXPECT_TRUE(ring->isVisible);
    EXPECT_FLOAT_EQ(ring->x, kCenterX - 250);
}

TEST_F(KeyFocusTest, NothingMovesOrPressesBehindAnOpenAlert) {
    open("menu2");
    pressKey("down");
    pressKey("down");  // to the credits
    pressKey("enter");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "CREDITS");
    EXPECT_FALSE(pressKey("up"));
    EXPECT_FALSE(pressKey("enter"));
    runFor(500);
    EXPECT_EQ(scene(), "menu2");
    EXPECT_TRUE(openAlert());
}

TEST_F(KeyFocusTest, ThePadsBIsTheBackKey) {
    open("menu2");
    pressKey("gamepad:b");
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "EXIT?");
    pressKey("gamepad:b");  // closes the alert, as Back does
    EXPECT_FALSE(openAlert());
    open("garage");
    pressKey("gamepad:b");
    runFor(450);
    EXPECT_EQ(scene(), "menu2");
}

// In the track selection the focus starts on go and moves to the nearest shown button in
// each direction; the hidden previous-track arrow of track 1 never takes it.
TEST_F(KeyFocusTest, TheTrackSelectionStartsOnGoAndSkipsHiddenButtons) {
    open("tracks");
    engine::DisplayObject* ring = this->ring();
    pressKey("up");
    EXPECT_FLOAT_EQ(ring->x, kCenterX + 380);  // go
    EXPECT_FLOAT_EQ(ring->y, kCenterY + 220);
    pressKey("left");
    EXPECT_FLOAT_EQ(ring->x, kCenterX);  // the furious tier
    EXPECT_FLOAT_EQ(ring->y, kCenterY + 150);
    pressKey("left");
    EXPECT_FLOAT_EQ(ring->x, kCenterX - 380);  // back
    pressKey("up");  // past the hidden arrow, to the leaderboard button in the corner
    EXPECT_LT(ring->x, 200);
    EXPECT_LT(ring->y, 200);
}

}  // namespace
}  // namespace skidline::screens
