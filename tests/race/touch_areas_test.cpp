// The on-screen controls of the race, touched through the engine's input: the invisible areas
// over the accelerator and the arrows, and the reverse button.

#include "race_fixture.h"

namespace skidline::race {
namespace {

class TouchAreasTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(1);
        ASSERT_TRUE(runUntilPlaying());
    }
    engine::DisplayObject& control(const std::string& name) {
        for (const auto& child : race()->view()->children())
            if (child->name == name) return *child;
        throw std::runtime_error("no control " + name);
    }
};

TEST_F(TouchAreasTest, TheAcceleratorAreaDrivesAndItsOuterBandReleases) {
    const auto& acc = control("acc.png");
    const auto& area = control("acc_area");
    touch(engine::TouchPhase::Began, 2, acc.x, acc.y);
    runFor(1000);
    const double speed = race()->car().playerSpeed;
    EXPECT_GT(speed, 100);
    // Inside the area, outside its active zone (80 % of its width): released, so it brakes.
    touch(engine::TouchPhase::Moved, 2, area.x + 0.45f * area.contentWidth(), acc.y);
    runFor(500);
    EXPECT_LT(race()->car().playerSpeed, speed - 30);
}

TEST_F(TouchAreasTest, TheArrowAreasSteerAndTheReverseButtonShowsTheGear) {
    keyDown("up");
    runFor(1000);
    const float heading = playerCar().rotation;
    const auto& right = control("right_area");
    touch(engine::TouchPhase::Began, 3, right.x, right.y);
    runFor(300);
    EXPECT_GT(playerCar().rotation, heading + 10) << "turned right";
    touch(engine::TouchPhase::Ended, 3, right.x, right.y);

    const auto& reverse = control("reverse.png");
    EXPECT_FLOAT_EQ(reverse.alpha, 0.3f);
    tap(reverse.x, reverse.y);
    runFrames(1);
    EXPECT_FLOAT_EQ(reverse.alpha, 1);
}

// Keys drive: the pictures fade out of the way within 400 ms (still touchable); the first touch
// brings them back at once.
TEST_F(TouchAreasTest, TheControlsFadeWhileKeysDriveAndComeBackAtTheFirstTouch) {
    const auto& acc = control("acc.png");
    const auto& left = control("arrow.png");
    const auto& reverse = control("reverse.png");
    keyDown("up");
    runFor(200);
    EXPECT_GT(acc.alpha, 0.3f);
    EXPECT_LT(acc.alpha, 0.7f);
    runFor(250);
    for (const auto* picture : {&acc, &left, &reverse}) EXPECT_FLOAT_EQ(picture->alpha, 0.01f);
    EXPECT_FLOAT_EQ(control("acc_area").alpha, 0.01f);  // the areas keep taking touches
    touch(engine::TouchPhase::Began, 2, acc.x, acc.y);
    runFrames(1);
    EXPECT_FLOAT_EQ(acc.alpha, 1);
    EXPECT_FLOAT_EQ(left.alpha, 1);
    EXPECT_FLOAT_EQ(reverse.alpha, 0.3f);  // the gear's own alpha
    EXPECT_GT(race()->car().playerSpeed, 0);
}

}  // namespace
}  // namespace skidline::race
