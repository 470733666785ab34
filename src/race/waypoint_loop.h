#pragma once
// The waypoint loop as a closed line, measured along its length: where a point lies along it
// (its nearest point, over the whole loop or only within reach of a known place), and the
// point and direction at a given distance along it.
//
// The loop is kept relative to its first waypoint, so it stays valid while the camera moves
// the whole world: callers hand in points relative to that waypoint where it is now.

#include "race/player_car.h"

#include <cstddef>
#include <vector>

namespace skidline::race {

class WaypointLoop {
  public:
    // `waypoints` in driving order; the line closes from the last back to the first.
    explicit WaypointLoop(const std::vector<Point>& waypoints);

    bool empty() const { return length_ <= 0; }
    double length() const { return length_; }
    // The first waypoint's place in the coordinates the waypoints were given in.
    Point origin() const { return origin_; }

    struct Projection {
        double along = 0;     // distance along the loop from the first waypoint, [0, length)
        Point at;             // the nearest point, relative to the first waypoint
        double distance = 0;  // from the point to the loop
    };
    // The nearest point of the whole loop.
    Projection nearest(Point point) const;
    // The nearest point among those at most `reach` along the loop from `along`, either way.
    Projection nearestNear(Point point, double along, double reach) const;

    // The point `along` the loop (any value: it wraps), relative to the first waypoint.
    Point pointAt(double along) const;
    // The unit direction of driving there.
    Point directionAt(double along) const;
    // The way from `from` to `to` along the loop, the shorter way round: in (-length/2,
    // length/2], positive when `to` lies ahead.
    double signedGap(double from, double to) const;

  private:
    std::size_t segmentAt(double along) const;
    // The line of the loop that `along` (any distance, wrapped) falls on: its ends, how far
    // along it, and its length.
    struct Span {
        Point a, b;
        double into, length;
    };
    Span spanAt(double along) const;

    Point origin_;
    std::vector<Point> points_;    // relative to the first waypoint
    std::vector<double> starts_;   // distance along the loop where each segment begins
    std::vector<double> lengths_;  // of each segment
    double length_ = 0;
};

}  // namespace skidline::race
