// How the race's cars meet solid things. Both cars are moved by position only: a solid body in
// the way stops a car, the two cars never pass through each other, a car pushed out of a solid
// body keeps no velocity of its own, and a car held against a wall stands still, frame after
// frame.

#include "engine/physics/physics_world.h"
#include "race_fixture.h"

#include <cmath>

namespace skidline::race {
namespace {

class PhysicsRulesTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(1);
        runFrames(2);
    }
    // Where the opponent stands seen from the player's car (the camera moves both).
    std::pair<float, float> enemyFromPlayer() {
        return {enemyCar().x - playerCar().x, enemyCar().y - playerCar().y};
    }
};

// On track 1 the cars start side by side, the opponent 120 to the right. Shoving it by moving
// the player's car into its side, 10 units a frame, pushes it away; once the shoving stops it
// stays where it was pushed.
TEST_F(PhysicsRulesTest, AShovedCarKeepsNoVelocityOfItsOwn) {
    ASSERT_EQ(enemyFromPlayer(), (std::pair{120.0f, 0.0f}));
    for (int frame = 0; frame < 8; ++frame) {
        playerCar().x += 10;
        runFrames(1);
    }
    const auto pushed = enemyFromPlayer();
    EXPECT_GT(pushed.first, 50) << "the cars overlap";
    runFrames(60);
    const auto later = enemyFromPlayer();
    EXPECT_NEAR(later.first, pushed.first, 0.05);
    EXPECT_NEAR(later.second, pushed.second, 0.05);
    EXPECT_EQ(enemyCar().rotation, 0) << "a push never turns a car";
}

// Driving the player's car sideways into the opponent at 30 units a frame (faster than the
// fastest car) for a second: the opponent is pushed ahead of it and never ends up on the far
// side.
TEST_F(PhysicsRulesTest, TheTwoCarsNeverPassThroughEachOther) {
    for (int frame = 0; frame < 60; ++frame) {
        playerCar().x += 30;
        runFrames(1);
        ASSERT_GT(enemyFromPlayer().first, 40) << "frame " << frame;
    }
}

// Behind the start the blockade lies across the road: reversing into it stops the car, which
// then stands still against it without shaking, until the blockade's body is removed.
TEST_F(PhysicsRulesTest, TheBlockadeStopsTheCarWithoutJitterUntilItOpens) {
    ASSERT_TRUE(runUntilPlaying());
    auto blockade = levelObject("objects", "blockade");
    keyDown("r");  // reverse gear
    keyUp("r");
    keyDown("up");
    ASSERT_TRUE(runUntil(
        [&] { return rules().playerOnObstacle || race()->car().playerSpeed < -50; }, 3000));
    runFor(3000);  // long enough to reach it from the start and press against it
    const float gap = blockade->shown->y - playerCar().y;
    std::vector<float> gaps;
    for (int frame = 0; frame < 60; ++frame) {
        runFrames(1);
        gaps.push_back(blockade->shown->y - playerCar().y);
    }
    const auto [low, high] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_LT(*high - *low, 0.5f) << "the car shakes against the blockade";
    EXPECT_NEAR(gaps.back(), gap, 0.5f);
    EXPECT_LT(race()->car().playerSpeed, -50) << "the driving model knows nothing of walls";

    game->physics.removeBody(blockade->shown.get());
    runFor(500);
    EXPECT_LT(blockade->shown->y - playerCar().y, gap - 50) << "through the open blockade";
}

}  // namespace
}  // namespace skidline::race
