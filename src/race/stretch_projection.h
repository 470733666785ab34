#pragma once
// The nearest point of a straight stretch to a point: the autopilot following its curve and
// its drives, the drive map measuring how near a solid's edge a cell lies.

#include "race/player_car.h"

#include <algorithm>

namespace skidline::race {

struct Projection {
    double t = 0;        // along the stretch: 0 at its start, 1 at its end
    double squared = 0;  // the squared distance from the point to the stretch
    Point at;            // the nearest point of the stretch
};

// A stretch of no length is its end.
inline Projection project(Point p, Point a, Point b) {
    const double abx = b.x - a.x, aby = b.y - a.y;
    const double lengthSquared = abx * abx + aby * aby;
    Projection out;
    out.t = lengthSquared > 0 ? ((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared : 1;
    const double on = std::clamp(out.t, 0.0, 1.0);
    out.at = {a.x + abx * on, a.y + aby * on};
    const double dx = p.x - out.at.x, dy = p.y - out.at.y;
    out.squared = dx * dx + dy * dy;
    return out;
}

}  // namespace skidline::race
