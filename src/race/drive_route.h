#pragma once
// The shortest drive over the drive map from the car to the nearest of several places, for
// a car that has to find its way back to the road round what stands in the way.
//
// Each place comes with a cost of its own, added to the drive there: the autopilot offers
// points of the road ahead, each costing the road still to drive from the first, so a way
// back that comes out farther on is taken only when it saves more than the road it skips.
// Cells where the nose could touch a solid cost more, so the way keeps clear of walls where
// there is room. The search stays inside a window round the car and the places, so one that
// finds nothing ends soon.

#include "race/drive_map.h"

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace skidline::race {

struct RouteGoal {
    Point at;
    double cost = 0;  // added to the drive there
};

struct Route {
    // From the car's place to the goal: the car drives in straight lines between them.
    std::vector<Point> points;
    size_t goal = 0;  // the index of the goal reached
};

// Nothing when no goal can be reached within the window. `opened`: whether the solids that
// open during the race are open.
std::optional<Route> findRoute(const DriveMap& map, Point from, std::span<const RouteGoal> goals,
                               bool opened);

}  // namespace skidline::race
