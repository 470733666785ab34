// The player's car model against the game's design numbers: the garage's constants, settle
// speeds, turn rates, off-road and obstacle behaviour, reverse, the standstill brake.

#include "race/player_car.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace skidline::race {
namespace {

constexpr double kFrameMs = 1000.0 / 60.0;

const content::Ratings kCar1{1, 1, 2};
const content::Ratings kCar11{10, 10, 10};

struct Track {
    bool onRoad = true;
    bool onObstacle = false;
};

// Runs whole frames of the car for `ms`.
void runFor(PlayerCar& car, Pose& pose, double ms, Track track = {}) {
    for (double t = 0; t < ms - 1e-9; t += kFrameMs)
        car.drive(kFrameMs, track.onRoad, track.onObstacle, pose);
}

void holdAccelerator(PlayerCar& car) {
    car.flags.accelPressed = car.flags.engineRevving = true;
    car.flags.brakeOn = false;
}

void releaseAccelerator(PlayerCar& car) {
    car.flags.accelPressed = car.flags.engineRevving = false;
    car.flags.brakeOn = true;
}

TEST(PlayerCarConstants, FollowTheGarageRatings) {
    struct Case {
        int car;
        content::Ratings stats;
        double accel, brake, top, steer;
    };
    // The start-up ratings of a few cars and the constants the design lists for them.
    const Case cases[] = {
        {1, {1, 1, 2}, 145, 105, 235, 0.96},    {3, {3, 2, 3}, 175, 155, 250, 1.04},
        {6, {4, 6, 4}, 190, 180, 310, 1.12},    {8, {7, 5, 6}, 235, 255, 295, 1.28},
        {11, {10, 10, 10}, 280, 330, 370, 1.6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("car " + std::to_string(c.car));
        PlayerCar car(c.stats);
        EXPECT_DOUBLE_EQ(car.playerAccel, c.accel);
        EXPECT_DOUBLE_EQ(car.playerBrake, c.brake);
        EXPECT_DOUBLE_EQ(car.playerTopSpeed, c.top);
        EXPECT_NEAR(car.playerSteer, c.steer, 1e-12);
        EXPECT_EQ(car.playerSpeed, 0);
    }
}

TEST(PlayerCarSpeed, SettlesBelowTopSpeedWhereAccelerationMeetsDrag) {
    struct Case {
        const char* name;
        content::Ratings stats;
        double settle, kmh;
    };
    const Case cases[] = {{"car 1", kCar1, 218.8, 175}, {"car 11", kCar11, 356.8, 285}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCar car(c.stats);
        Pose pose;
        holdAccelerator(car);
        runFor(car, pose, 60000);
        EXPECT_NEAR(car.playerSpeed, c.settle, 0.3);
        EXPECT_NEAR(std::floor(0.8 * car.playerSpeed), c.kmh, 1);
        EXPECT_NEAR(pose.x, 0, 1e-6);  // straight up the screen
        EXPECT_LT(pose.y, -50000);
    }
}

TEST(PlayerCarSpeed, MovesWithTheSpeedThePreviousFrameLeft) {
    PlayerCar car(kCar1);
    Pose pose{100, 200, 0};
    holdAccelerator(car);
    car.drive(kFrameMs, true, false, pose);
    EXPECT_EQ(pose.y, 200);  // it stood still when the frame began
    EXPECT_GT(car.playerSpeed, 0);
    const double speed = car.playerSpeed;
    car.drive(kFrameMs, true, false, pose);
    EXPECT_NEAR(pose.y, 200 - speed * kFrameMs * 0.005, 1e-9);
}

TEST(PlayerCarSpeed, StandsStillBeforeTheAcceleratorIsFirstTouched) {
    PlayerCar car(kCar11);
    Pose pose{10, 20, 30};
    runFor(car, pose, 5000);
    EXPECT_EQ(car.playerSpeed, 0);
    EXPECT_EQ(pose.x, 10);
    EXPECT_EQ(pose.y, 20);
}

TEST(PlayerCarSpeed, ReleasedAtAStandstillOscillatesWithinOneBrakingStepOfZero) {
    PlayerCar car(kCar1);
    Pose pose;
    releaseAccelerator(car);
    const double brakeStep = kFrameMs * 0.001 * 105;
    bool sawZero = false, sawStep = false;
    for (int frame = 0; frame < 120; ++frame) {
        car.drive(kFrameMs, true, false, pose);
        EXPECT_GE(car.playerSpeed, -1e-9);
        EXPECT_LE(car.playerSpeed, brakeStep + 1e-9);
        sawZero |= std::abs(car.playerSpeed) < 1e-9;
        sawStep |= std::abs(car.playerSpeed - brakeStep) < 1e-9;
    }
    EXPECT_TRUE(sawZero && sawStep);
    // Half the frames at one braking step: two seconds creep about 8.8 units.
    EXPECT_NEAR(-pose.y, 60 * brakeStep * kFrameMs * 0.005, 0.01);
}

TEST(PlayerCarSpeed, ReleasingTheAcceleratorBrakesToAStop) {
    PlayerCar car(kCar1);
    car.playerSpeed = 200;
    Pose pose;
    releaseAccelerator(car);
    // 105 braking plus 10 drag per second: 200 is gone in about 1.74 s.
    runFor(car, pose, 1700);
    EXPECT_GT(car.playerSpeed, 0);
    runFor(car, pose, 100);
    EXPECT_LE(car.playerSpeed, kFrameMs * 0.001 * 105 + 1e-9);
}

TEST(PlayerCarSteering, TurnRateGrowsWithSpeedUpToFifty) {
    struct Case {
        const char* name;
        content::Ratings stats;
        double speed;
        double degreesPerSecond;
    };
    // playerSteer * 3 degrees per second per unit of speed, speed counted up to 50.
    const Case cases[] = {
        {"car 1 standing", kCar1, 0, 0},
        {"car 1 at 20", kCar1, 20, 57.6},
        {"car 1 at 50", kCar1, 50, 144},
        {"car 1 at 200", kCar1, 200, 144},
        {"car 1 reversing at 20", kCar1, -20, 57.6},
        {"car 11 at 30", kCar11, 30, 144},
        {"car 11 at 300", kCar11, 300, 240},
    };
    for (const auto& c : cases) {
        for (bool right : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (right ? " right" : " left"));
            PlayerCar car(c.stats);
            car.playerSpeed = c.speed;
            car.flags.steerRight = right;
            car.flags.steerLeft = !right;
            Pose pose{0, 0, 180};
            car.drive(100, true, false, pose);  // one frame of 100 ms
            EXPECT_NEAR(pose.rotation, 180 + (right ? 1 : -1) * c.degreesPerSecond / 10, 1e-9);
        }
    }
}

TEST(PlayerCarSteering, CarOneTurns144DegreesInASecondAtSpeed) {
    PlayerCar car(kCar1);
    Pose pose;
    holdAccelerator(car);
    runFor(car, pose, 20000);
    car.flags.steerRight = true;
    pose.rotation = 0;
    runFor(car, pose, 1000);
    EXPECT_NEAR(pose.rotation, 144, 1e-6);
}

TEST(PlayerCarSteering, HeadingWrapsIntoRange) {
    struct Case {
        double start;
        bool right;
        double expected;
    };
    // Car 1 above speed 50 turns 2.4 degrees in a 60th of a second.
    const Case cases[] = {{359, true, 1.4}, {1, false, 358.6}, {180, true, 182.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        PlayerCar car(kCar1);
        car.playerSpeed = 100;
        (c.right ? car.flags.steerRight : car.flags.steerLeft) = true;
        Pose pose{0, 0, c.start};
        car.drive(kFrameMs, true, false, pose);
        EXPECT_NEAR(pose.rotation, c.expected, 1e-9);
    }
    // Only a heading past 360 wraps; 360 itself stays.
    EXPECT_EQ(motion::wrapHeading(360), 360);
    EXPECT_EQ(motion::wrapHeading(360.5), 0.5);
    EXPECT_EQ(motion::wrapHeading(-0.5), 359.5);
    EXPECT_EQ(motion::wrapHeading(0), 0);
}

TEST(PlayerCarSteering, HeadingOf360DrivesStraightUp) {
    PlayerCar car(kCar1);
    car.playerSpeed = 100;
    Pose pose{50, 50, 360};
    car.drive(100, true, false, pose);
    EXPECT_NEAR(pose.x, 50, 1e-9);
    EXPECT_NEAR(pose.y, 50 - 100 * 100 * 0.005, 1e-9);
}

TEST(PlayerCarTrack, OffRoadTheAcceleratorHoldsAboutThirtyPercentOfTopSpeed) {
    struct Case {
        const char* name;
        content::Ratings stats;
        double share;  // 0.3 of the top speed
    };
    const Case cases[] = {{"car 1", kCar1, 70.5}, {"car 11", kCar11, 111}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCar car(c.stats);
        Pose pose;
        holdAccelerator(car);
        runFor(car, pose, 30000);
        runFor(car, pose, 5000, {.onRoad = false});
        // Within one frame's off-road step (200 per second) of the limit.
        EXPECT_NEAR(car.playerSpeed, c.share, 200 * kFrameMs / 1000);
    }
}

TEST(PlayerCarTrack, OffRoadLosesTwoHundredPerSecondAboveThePlayersShare) {
    struct Case {
        double speed;
        bool onRoad;
        double after;
    };
    // One coasting frame of 100 ms: drag 1, off road 20 more while above 70.5 (car 1).
    const Case cases[] = {
        {200, true, 199}, {200, false, 179},
        {72, false, 51},  {71, false, 70},  // drag first takes it to the limit
        {70, false, 69},  {-50, false, -50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.speed) + (c.onRoad ? " on road" : " off road"));
        PlayerCar car(kCar1);
        car.playerSpeed = c.speed;
        Pose pose;
        car.drive(100, c.onRoad, false, pose);
        EXPECT_NEAR(car.playerSpeed, c.after, 1e-9);
    }
}

TEST(PlayerCarTrack, AnObstacleCapsTheSpeedAtThirtyEitherWay) {
    struct Case {
        const char* name;
        bool reverse;
        double low, high;
    };
    // The cap pulls towards 30 and skips a step that would cross it, so the car stays beyond
    // the limit by less than one frame's cap (0.5 % per ms) of it.
    const double capped = 30 / (1 - 0.005 * kFrameMs);
    const Case cases[] = {{"forward", false, 30, capped}, {"reverse", true, -capped, -30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCar car(kCar1);
        Pose pose;
        car.flags.reverseGear = c.reverse;
        holdAccelerator(car);
        runFor(car, pose, 20000);
        runFor(car, pose, 3000, {.onObstacle = true});
        EXPECT_GE(car.playerSpeed, c.low);
        EXPECT_LE(car.playerSpeed, c.high);
    }
}

TEST(PlayerCarTrack, TheCapTakesHalfAPercentPerMillisecond) {
    PlayerCar car(kCar1);
    car.playerSpeed = 200;
    Pose pose;
    car.drive(10, true, true, pose);
    // Drag first (200 - 0.1), then 0.5 % of that per ms over 10 ms.
    EXPECT_NEAR(car.playerSpeed, 199.9 * 0.95, 1e-9);
}

TEST(PlayerCarReverse, BacksUpToThirtyPercentOfTopSpeed) {
    struct Case {
        const char* name;
        content::Ratings stats;
        double limit;
        double step;  // one frame of acceleration, by which it may pass the limit
    };
    const Case cases[] = {{"car 1", kCar1, -70.5, 145 * kFrameMs / 1000},
                          {"car 11", kCar11, -111, 280 * kFrameMs / 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCar car(c.stats);
        Pose pose;
        car.flags.reverseGear = true;
        holdAccelerator(car);
        runFor(car, pose, 10000);
        EXPECT_LE(car.playerSpeed, c.limit);
        EXPECT_GE(car.playerSpeed, c.limit - c.step);
        EXPECT_GT(pose.y, 0);  // backwards: down the screen with the nose up
    }
}

TEST(PlayerCarReverse, TheGearFirstBrakesTheOtherDirectionAtTheBrakingRate) {
    struct Case {
        const char* name;
        bool reverseGear;
        double startSpeed;
        double msToZero;
    };
    // Car 1 brakes 105 per second; a forward-rolling car also has drag 10 per second.
    const Case cases[] = {{"reverse gear, rolling forward", true, 115, 1000},
                          {"forward gear, reversing", false, -70, 666.7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerCar car(kCar1);
        car.playerSpeed = c.startSpeed;
        car.flags.reverseGear = c.reverseGear;
        holdAccelerator(car);
        Pose pose;
        runFor(car, pose, c.msToZero - 2 * kFrameMs);
        EXPECT_EQ(std::signbit(car.playerSpeed), std::signbit(c.startSpeed));
        runFor(car, pose, 4 * kFrameMs);
        EXPECT_NE(std::signbit(car.playerSpeed), std::signbit(c.startSpeed));
    }
}

TEST(PlayerCarReverse, ResetPutsBackTheForwardGearAndTheNewCarsConstants) {
    PlayerCar car(kCar1);
    car.flags.reverseGear = true;
    car.flags.steerLeft = true;
    car.playerSpeed = -40;
    car.reset(kCar11);
    EXPECT_FALSE(car.flags.reverseGear);
    EXPECT_TRUE(car.flags.steerLeft);  // the controls' own
    EXPECT_EQ(car.playerSpeed, 0);
    EXPECT_DOUBLE_EQ(car.playerTopSpeed, 370);
}

TEST(PlayerCarReverse, TheDriveReportsTheGearForTheReverseButton) {
    PlayerCar car(kCar1);
    Pose pose;
    EXPECT_FLOAT_EQ(car.drive(kFrameMs, true, false, pose).reverseButtonAlpha, 0.3f);
    car.flags.reverseGear = true;
    EXPECT_FLOAT_EQ(car.drive(kFrameMs, true, false, pose).reverseButtonAlpha, 1.0f);
}

}  // namespace
}  // namespace skidline::race
