#pragma once
// A track laid out in level coordinates, before its objects are named and written: the road
// pieces, the bars and other obstacles, the waypoints and the centre line the road follows.

#include <string>
#include <vector>

#include "trackgen/geometry.h"

namespace skidline::trackgen {

struct PlacedItem {
    std::string asset;
    Pose pose;                  // rotation in whole degrees
    int width = 0, height = 0;  // as shown
};

// A barrier before it is given one of the two barrier assets: where it stands and which way
// its long side runs.
struct Barrier {
    Vec2 centre;
    double axis = 0;    // heading of the long side
    bool wall = false;  // part of the ring round the finish line: always kept
};

struct TrackPlan {
    int track = 0;
    std::vector<PlacedItem> road;
    std::vector<Barrier> bars;
    std::vector<PlacedItem> obstacles;  // barriers included once bars are given their assets
    std::vector<Vec2> waypoints;        // in driving order, from p1
    std::vector<Vec2> centreLine;       // the road's centre line, closed
    double turning = 0;                 // signed degrees turned over a lap, + clockwise
    std::vector<Pose> stepEnds;         // where the turtle stood after each layout step
};

}  // namespace skidline::trackgen
