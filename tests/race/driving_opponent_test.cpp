// The opponent driver against the game's design numbers: constants by mission, settle speeds,
// the bearing table with the axis cases, the shorter turn, the dead angle, laps and stopping.

#include "race/opponent_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace skidline::race {
namespace {

// One 60 Hz frame, about 16.67 ms. Tests with round sums pass 100 ms instead.
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr int kMaxMissions = 5;

// With the modifier at 1, the mission goes into the constants' formulas as it is: mission 8 gives
// an acceleration of 90 + 80 = 170.
OpponentDriver opponentFor(int mission) {
    return OpponentDriver(mission, 1, kMaxMissions);
}

TEST(OpponentConstants, GrowWithTheMission) {
    struct Case {
        int mission;
        double accel, cornerDrag, top;
    };
    // 90 + 10 m, 70 + 15 m and 160 + 10 m with the game's settings.
    const Case cases[] = {{1, 100, 85, 170}, {8, 170, 190, 240}, {15, 240, 295, 310}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        const OpponentDriver o = opponentFor(c.mission);
        EXPECT_DOUBLE_EQ(o.enemyAccel, c.accel);
        EXPECT_DOUBLE_EQ(o.enemyCornerDrag, c.cornerDrag);
        EXPECT_DOUBLE_EQ(o.enemyTopSpeed, c.top);
        // Steering does not grow with the mission, so the turn sums further down use 1.3 for
        // missions 1 and 15 alike.
        EXPECT_DOUBLE_EQ(o.enemySteer, 1.3);
        EXPECT_EQ(o.enemySpeed, 0);
        EXPECT_EQ(o.enemyTarget, 1);
    }
    // A harder modifier speeds the same mission up.
    EXPECT_DOUBLE_EQ(OpponentDriver(1, 2, kMaxMissions).enemyTopSpeed, 180);
}

TEST(OpponentSpeed, SettlesOnAStraightWhereAccelerationMeetsDrag) {
    struct Case {
        int mission;
        double settle;
    };
    // Acceleration fades as accel * (top - speed) / top and drag takes 5 per second. Mission 1
    // balances at 100 * (170 - v) / 170 = 5, so v = 161.5; mission 15 at 310 - 5 * 310 / 240,
    // about 303.5.
    const Case cases[] = {{1, 161.5}, {15, 303.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        OpponentDriver o = opponentFor(c.mission);
        Pose pose{0, 0, 0};
        for (int frame = 0; frame < 3600; ++frame) {
            // The waypoint moves along with the car, so it is never reached and its bearing stays
            // 0. That is why heading and x can be compared exactly below.
            const Point ahead{pose.x, pose.y - 5000};  // always straight up
            o.drive(kFrameMs, ahead, true, 1, 10, pose);
        }
        EXPECT_NEAR(o.enemySpeed, c.settle, 0.2);
        EXPECT_EQ(pose.rotation, 0);
        EXPECT_EQ(pose.x, 0);
    }
}

TEST(OpponentSpeed, OffRoadLosesAHundredPerSecondAboveThirtyPercent) {
    OpponentDriver o = opponentFor(1);
    o.enemySpeed = 100;
    Pose pose;
    // 100 ms: accelerating 10 * 70 / 170, drag 0.5, off road 10 more above 51.
    o.drive(100, Point{0, -1000}, false, 1, 10, pose);
    // The off-road limit is 0.3 * 170 = 51, and 100 is well above it, so the full 10 comes off:
    // 100 + 4.12 - 0.5 - 10 is about 93.62.
    EXPECT_NEAR(o.enemySpeed, 100 + 100 * 0.1 * 70 / 170 - 0.5 - 10, 1e-9);
}

TEST(OpponentBearing, ClockwiseFromStraightUp) {
    struct Case {
        double dx, dy;
        std::optional<double> bearing;
    };
    // Sides of 1 and the root of 3 make angles of 30 and 60 degrees, so swapped or mirrored axes
    // show up where the 45 degree cases alone could hide them.
    const double r3 = std::sqrt(3.0);
    const Case cases[] = {
        {1, -1, 45},
        {1, -r3, 30},
        {1, 1, 135},
        {r3, 1, 120},
        {-1, 1, 225},
        {-1, r3, 210},
        {-1, -1, 315},
        {-r3, -1, 300},
        // On the car's own axes the quadrants meet.
        {0, -5, 0},
        {5, 0, 90},
        {0, 5, 180},
        {-5, 0, 270},
        {0, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        const auto bearing = bearingTo(c.dx, c.dy);
        // A zero offset has no direction, so the result must be empty. The assert also guards the
        // dereference of the expected value below.
        ASSERT_EQ(bearing.has_value(), c.bearing.has_value());
        if (bearing) {
            EXPECT_NEAR(*bearing, *c.bearing, 1e-9);
        }
    }
}

TEST(OpponentSteering, TurnsTheShorterWay) {
    struct Case {
        double bearing, heading, turn;
    };
    // A plain difference of 180 or more loses 360, and one of -180 or less gains 360: 200 - 10 =
    // 190 becomes -170, and 10 - 350 = -340 becomes 20.
    const Case cases[] = {
        {350, 10, -20}, {10, 350, 20},   {90, 0, 90}, {270, 0, -90},
        {0, 360, 0},    {180, 0, -180},  // a tie turns the other way round from 180
        {0, 180, 180},  {200, 10, -170},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bearing) + " from " + std::to_string(c.heading));
        EXPECT_NEAR(shorterTurn(c.bearing, c.heading), c.turn, 1e-9);
    }
}

TEST(OpponentSteering, BearingThreeFiftyFromTenTurnsLeft) {
    OpponentDriver o = opponentFor(1);
    o.enemySpeed = 100;
    Pose pose{0, 0, 10};
    // A waypoint far away at bearing 350.
    const double a = 350 * std::numbers::pi / 180;
    // Bearings run clockwise from up and y grows downwards, so a bearing becomes (sin, -cos).
    o.drive(kFrameMs, Point{1000 * std::sin(a), -1000 * std::cos(a)}, true, 1, 10, pose);
    // One frame turns at most 1.3 * 16.67 * 0.003 * 50 = 3.25 degrees, so the heading goes from 10
    // to 6.75, not the whole 20 degrees. Speed counts as 50 here although the car does 100.
    EXPECT_NEAR(pose.rotation, 10 - 1.3 * kFrameMs * 0.003 * 50, 1e-9);
}

TEST(OpponentSteering, TwoDegreesOffNeedsNoTurnFourDoes) {
    struct Case {
        double off;
        bool turns;
    };
    const Case cases[] = {{2, false}, {-2, false}, {4, true}, {-4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.off);
        // Both cars start alike and only one is off its bearing, so the gap in their speeds is the
        // cost of the turn.
        OpponentDriver straight = opponentFor(15), o = opponentFor(15);
        straight.enemySpeed = o.enemySpeed = 200;
        Pose straightPose, pose;
        straight.drive(kFrameMs, Point{0, -1000}, true, 1, 10, straightPose);
        const double a = c.off * std::numbers::pi / 180;
        o.drive(kFrameMs, Point{1000 * std::sin(a), -1000 * std::cos(a)}, true, 1, 10, pose);
        const double turn = 1.3 * kFrameMs * 0.003 * 50;
        // Adding 360 before fmod keeps a left turn in range: -3.25 becomes 356.75, while 363.25
        // folds back to 3.25.
        EXPECT_NEAR(pose.rotation, c.turns ? std::fmod(360 + std::copysign(turn, c.off), 360) : 0,
                    1e-9);
        // Turning costs speed: 200 * 295 * 0.000005 per ms.
        const double cornerLoss = c.turns ? kFrameMs * 200 * 295 * 0.000005 : 0;
        // A turning frame loses about 4.92, far more than the tolerance of 0.1.
        EXPECT_NEAR(o.enemySpeed, straight.enemySpeed - cornerLoss, 0.1);
    }
}

// The turn uses the speed the frame began with. At 0 there is no turn even with the waypoint 90
// degrees off, though the same frame already speeds the car up.
TEST(OpponentSteering, AtAStandstillItDoesNotTurn) {
    OpponentDriver o = opponentFor(1);
    Pose pose{0, 0, 0};
    o.drive(kFrameMs, Point{1000, 0}, true, 1, 10, pose);  // waypoint straight to the right
    EXPECT_EQ(pose.rotation, 0);
    EXPECT_GT(o.enemySpeed, 0);
}

TEST(OpponentSteering, StandingOnTheWaypointKeepsTheHeading) {
    OpponentDriver o = opponentFor(1);
    o.enemySpeed = 100;
    Pose pose{50, 50, 123};
    o.drive(kFrameMs, Point{50, 50}, true, 1, 10, pose);
    EXPECT_EQ(pose.rotation, 123);
    EXPECT_NE(pose.x, 50);  // and drives on
}

TEST(OpponentSteering, WithoutAWaypointItDrivesStraightOn) {
    OpponentDriver o = opponentFor(1);
    o.enemySpeed = 100;
    Pose pose{0, 0, 90};
    o.drive(100, std::nullopt, true, 1, 10, pose);
    EXPECT_EQ(pose.rotation, 90);
    // The step is speed * ms * 0.005 = 50 units, taken with the speed from before this frame's
    // acceleration.
    EXPECT_NEAR(pose.x, 100 * 100 * 0.005, 1e-9);
}

TEST(OpponentSteering, HeadingOf360DrivesStraightUp) {
    OpponentDriver o = opponentFor(1);
    o.enemySpeed = 100;
    Pose pose{0, 0, 360};
    o.drive(100, Point{0, -5000}, true, 1, 10, pose);
    EXPECT_EQ(pose.rotation, 360);
    EXPECT_NEAR(pose.x, 0, 1e-9);
    EXPECT_NEAR(pose.y, -50, 1e-9);
}

// Drives the opponent over a course of waypoints the way the race does: it reaches a waypoint
// when it comes within the waypoint square's reach (128), and the race tells it so.
struct Course {
    std::vector<Point> waypoints;
    std::vector<std::string> reached;

    void run(OpponentDriver& o, Pose& pose, double ms, int finishCount = 1) {
        for (double t = 0; t < ms; t += kFrameMs) {
            const int n = static_cast<int>(waypoints.size());
            std::optional<Point> target;
            // Targets count from 1. Past the last waypoint the target stays empty, and drive()
            // then spends a frame setting enemyTarget back to 1 if laps remain.
            if (o.enemyTarget <= n) target = waypoints[o.enemyTarget - 1];
            o.drive(kFrameMs, target, true, finishCount, n, pose);
            if (target && std::abs(target->x - pose.x) < 128 &&
                std::abs(target->y - pose.y) < 128) {
                // The name has to be read before touched(), which moves the target on; read
                // afterwards, it would be the next waypoint's.
                const std::string name = o.targetName();
                if (o.touched(name)) reached.push_back(name);
            }
        }
    }
};

TEST(OpponentCourse, PushedPastItsWaypointItTurnsBackForIt) {
    Course course{{{0, -3000}, {0, -6000}}};
    OpponentDriver o = opponentFor(15);
    // From here p1 lies at (-400, 600), a bearing of about 213.7, so the shorter way round is
    // about 146 degrees to the left.
    Pose pose{400, -3600, 0};  // beside and beyond p1, nose away from it
    o.enemySpeed = 200;
    course.run(o, pose, 20000);
    ASSERT_GE(course.reached.size(), 2u);
    EXPECT_EQ(course.reached[0], "p1");
    EXPECT_EQ(course.reached[1], "p2");
}

TEST(OpponentCourse, OnlyTheCurrentWaypointMovesTheTargetOn) {
    OpponentDriver o = opponentFor(1);
    // Refused names must leave the target at 1, or the car would skip a waypoint it has not
    // reached.
    EXPECT_FALSE(o.touched("p2"));
    EXPECT_FALSE(o.touched("finish"));
    EXPECT_EQ(o.enemyTarget, 1);
    EXPECT_TRUE(o.touched("p1"));
    EXPECT_EQ(o.enemyTarget, 2);
    EXPECT_EQ(o.targetName(), "p2");
}

TEST(OpponentCourse, AfterTheLastWaypointItLapsUntilItsRaceIsComplete) {
    struct Case {
        int finishCount;
        int targetAfter;
    };
    // The limit lies between 2 and 3: up to 2 the target returns to p1, from 3 on it stays past
    // the last waypoint.
    const Case cases[] = {{1, 1}, {2, 1}, {3, 5}, {4, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE("finish count " + std::to_string(c.finishCount));
        OpponentDriver o = opponentFor(1);
        o.enemySpeed = 150;
        o.enemyTarget = 5;  // past the last of four
        Pose pose{10, 20, 30};
        o.drive(kFrameMs, std::nullopt, true, c.finishCount, 4, pose);
        EXPECT_EQ(o.enemyTarget, c.targetAfter);
        EXPECT_EQ(pose.x, 10);  // it does not move in that frame
        EXPECT_EQ(pose.y, 20);
        // Neither acceleration nor drag applies in that frame, so the speed is exactly what it
        // was.
        EXPECT_EQ(o.enemySpeed, 150);
    }
}

TEST(OpponentCourse, DrivesASquareLoopTwiceInOrder) {
    Course course{{{0, -2000}, {2000, -2000}, {2000, 0}, {0, 0}}};
    OpponentDriver o = opponentFor(8);
    Pose pose{0, 0, 0};
    // Two laps are 16000 units, about 14 s at mission 8's settle speed of roughly 233, so a minute
    // leaves ample time for the corners. The default finish count of 1 keeps the car lapping.
    course.run(o, pose, 60000);
    ASSERT_GE(course.reached.size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(course.reached[i], "p" + std::to_string(i % 4 + 1));
}

}  // namespace
}  // namespace skidline::race
