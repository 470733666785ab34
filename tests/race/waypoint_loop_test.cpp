// The waypoint loop's geometry on a loop whose answers are known by hand: a square of side
// 100 driven clockwise from its top left corner (length 400).

#include "race/waypoint_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace skidline::race {
namespace {

const WaypointLoop kSquare({{10, 20}, {110, 20}, {110, 120}, {10, 120}});

TEST(WaypointLoopTest, TheNearestPointOfTheWholeLoop) {
    struct Case {
        Point at;  // relative to the first waypoint
        double along, distance;
    };
    for (const Case& c : {Case{{50, -30}, 50, 30}, Case{{130, 40}, 140, 30},
                          // Beyond a corner the corner itself is nearest: 30, 40 from it.
                          Case{{130, 140}, 200, 50}, Case{{-5, 60}, 340, 5}, Case{{0, 0}, 0, 0}}) {
        const WaypointLoop::Projection p = kSquare.nearest(c.at);
        EXPECT_NEAR(p.along, c.along, 1e-9) << c.at.x << ", " << c.at.y;
        EXPECT_NEAR(p.distance, c.distance, 1e-9) << c.at.x << ", " << c.at.y;
        const Point on = kSquare.pointAt(p.along);
        EXPECT_NEAR(p.at.x, on.x, 1e-9);
        EXPECT_NEAR(p.at.y, on.y, 1e-9);
    }
}

TEST(WaypointLoopTest, ANearSearchKeepsWithinReachAlongTheLoop) {
    // Here the left side is nearest, but within 60 of along 100 only the stretch round the top
    // right corner counts: from 40 to 160.
    const Point middle{40, 50};
    EXPECT_NEAR(kSquare.nearest(middle).along, 350, 1e-9);
    const WaypointLoop::Projection near = kSquare.nearestNear(middle, 100, 60);
    EXPECT_NEAR(near.along, 40, 1e-9) << "the top side straight above, the reach's end";
    EXPECT_NEAR(near.distance, 50, 1e-9);
    // Round the start: within 30 of along 390, from 360 to 20.
    const WaypointLoop::Projection wrapped = kSquare.nearestNear({30, 10}, 390, 30);
    EXPECT_NEAR(wrapped.along, 20, 1e-9) << "the reach ends 20 along the top side";
    EXPECT_NEAR(wrapped.distance, 10 * std::sqrt(2.0), 1e-9);
}

// Against a walk along the loop in small steps, on a loop of uneven sides: the near search
// finds the nearest point within reach, wherever the reach lies round the first waypoint.
TEST(WaypointLoopTest, ANearSearchFindsWhatAWalkWithinReachFinds) {
    const WaypointLoop loop({{0, 0}, {300, 0}, {320, 40}, {320, 400}, {100, 420}, {-50, 200}});
    for (double along = 0; along < loop.length(); along += 97)
        for (double reach : {5.0, 60.0, 250.0, 700.0})
            for (const Point point : {Point{150, 30}, Point{330, 200}, Point{-80, 100},
                                      Point{200, 500}, Point{10, -20}}) {
                double nearest = 1e18;
                for (double step = -reach; step <= reach; step += 0.25) {
                    const Point at = loop.pointAt(along + step);
                    nearest = std::min(nearest, std::hypot(point.x - at.x, point.y - at.y));
                }
                const WaypointLoop::Projection found = loop.nearestNear(point, along, reach);
                EXPECT_NEAR(found.distance, nearest, 0.3)
                    << "along " << along << ", reach " << reach << ", at " << point.x << ", "
                    << point.y;
                EXPECT_LE(std::abs(loop.signedGap(along, found.along)), reach + 1e-9);
            }
}

TEST(WaypointLoopTest, GapsGoTheShorterWayRound) {
    struct Case {
        double from, to, gap;
    };
    for (const Case& c :
         {Case{10, 30, 20}, Case{30, 10, -20}, Case{390, 10, 20}, Case{10, 390, -20},
          Case{0, 200, 200}, Case{200, 0, 200},
          // More than a length apart: whole laps are taken off first.
          Case{0, 1030, -170}, Case{0, -1030, 170}, Case{5, 405, 0}, Case{0, 400, 0}})
        EXPECT_NEAR(kSquare.signedGap(c.from, c.to), c.gap, 1e-9) << c.from << " to " << c.to;
}

TEST(WaypointLoopTest, PointsAndDirectionsWrapRound) {
    struct Case {
        double along;
        Point at, direction;
    };
    for (const Case& c : {Case{50, {50, 0}, {1, 0}}, Case{150, {100, 50}, {0, 1}},
                          Case{450, {50, 0}, {1, 0}}, Case{-50, {0, 50}, {0, -1}}}) {
        const Point at = kSquare.pointAt(c.along), direction = kSquare.directionAt(c.along);
        EXPECT_NEAR(at.x, c.at.x, 1e-9) << c.along;
        EXPECT_NEAR(at.y, c.at.y, 1e-9) << c.along;
        EXPECT_NEAR(direction.x, c.direction.x, 1e-9) << c.along;
        EXPECT_NEAR(direction.y, c.direction.y, 1e-9) << c.along;
    }
}

}  // namespace
}  // namespace skidline::race
