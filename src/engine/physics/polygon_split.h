#pragma once
// Splits an outline into convex pieces small enough to be one physics fixture each, so a
// level may give a body any simple outline: concave, or with many vertices.

#include <cstddef>
#include <vector>

namespace skidline::engine::physics {

struct Point {
    float x = 0, y = 0;
};

using Outline = std::vector<Point>;

// Pieces of a simple polygon (either winding), each convex with 3 to `maxVertices` vertices,
// all wound the same way, together covering the outline. Repeated points and points in the
// middle of a straight edge are dropped first. A degenerate outline (fewer than 3 distinct
// points, or no area) gives no pieces. A self-crossing outline gives pieces that need not
// match its shape, never a failure.
std::vector<Outline> splitIntoConvex(const Outline& outline, std::size_t maxVertices = 8);

// The outline's area with a sign: positive when it turns from +x towards +y.
double signedArea(const Outline& outline);

}  // namespace skidline::engine::physics
