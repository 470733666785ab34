// The reach of a car from the start: a wall with a gap between the start and a finish line.
// Gaps a car's body (52 wide) can pass must be open to the check, whatever its heading; walls
// that meet close the way.

#include <gtest/gtest.h>

#include "trackgen/reach.h"

namespace skidline::trackgen::reach {
namespace {

Shape box(double left, double top, double right, double bottom) {
    return {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}, {}, 0};
}

// A wall across the plane at y 0..70 from x -3000 to 3000 with a gap of `gap` at x = 0, closed
// round both sides by walls down to y 3000 and a floor, so that the only way from the start
// (y 1000) to the finish line (y -500) is through the gap.
Scene walledIn(double gap) {
    Scene s;
    s.solids = {box(-3000, 0, -gap / 2, 70), box(gap / 2, 0, 3000, 70),
                box(-3070, -1000, -3000, 3000), box(3000, -1000, 3070, 3000),
                box(-3070, 3000, 3070, 3070)};
    s.finish = {box(-300, -600, 300, -400)};
    s.start = {0, 1000};
    s.firstWaypoint = {500, 1500};
    return s;
}

TEST(Reach, GapsACarCanPassStayOpenAndClosedOnesSeal) {
    struct Case {
        double gap;
        bool open;
    };
    const Case cases[] = {
        {0, false},   // walls that meet
        {20, false},  // narrower than the car's inner disc
        {60, true},   // a 52-wide car drives through
        {200, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.gap);
        Region r = reachRegion(walledIn(c.gap));
        EXPECT_EQ(r.touchesFinish, c.open);
        EXPECT_TRUE(r.holdsFirstWaypoint);
    }
}

TEST(Reach, TheUnlockBarStopsTheRegionAndTheFinishCountsByTheCarsLength) {
    // The gap is wide open but the unlock bar lies across it: a car that never touches the bar
    // cannot pass.
    Scene s = walledIn(400);
    s.unlock = {box(-512, -64, 512, 0)};
    Region r = reachRegion(s);
    EXPECT_FALSE(r.touchesFinish);
    EXPECT_GT(r.drivingToUnlock, 0);

    // A finish line 40 units behind a closed wall is touched by no car on the other side; one
    // reaching nearer than the car's half length is counted as touched.
    Scene near = walledIn(0);
    near.finish = {box(-300, -240, 300, -40)};
    EXPECT_FALSE(reachRegion(near).touchesFinish);
    Scene through = walledIn(0);
    through.finish = {box(-300, 80, 300, 300)};
    EXPECT_TRUE(reachRegion(through).touchesFinish);
}

TEST(Reach, CirclesAndTheOpenPlaneAroundTheObjects) {
    Scene s;
    s.solids = {{{}, {0, 0}, 200}};  // a pond between the start and the finish line
    s.finish = {box(-50, -600, 50, -500)};
    s.start = {0, 500};
    s.firstWaypoint = {0, 400};
    Region r = reachRegion(s);
    EXPECT_TRUE(r.touchesFinish);  // round it: nothing closes the plane
    EXPECT_GT(r.area, 0);
}

}  // namespace
}  // namespace skidline::trackgen::reach
