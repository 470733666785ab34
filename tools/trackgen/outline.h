#pragma once
// Outlines of placed objects and the few tests the tool needs on them: overlap, and distance
// to the waypoint loop or the road's centre line.

#include <array>
#include <vector>

#include "trackgen/track_plan.h"

namespace skidline::trackgen {

using Outline = std::array<Vec2, 4>;

// The corners of an object's shown rectangle, grown by `margin` on every side.
Outline outlineOf(const PlacedItem& item, double margin = 0);
Outline outlineOf(Vec2 centre, double rotation, double width, double height, double margin = 0);

bool overlap(const Outline& a, const Outline& b);

// Shortest distance between two segments.
double segmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
// Shortest distance from an outline to a polyline (closed: the last point joins the first).
double distanceToLoop(const Outline& outline, const std::vector<Vec2>& loop);

}  // namespace skidline::trackgen
