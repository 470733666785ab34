/*
 * Geometry tests on rotated rectangles held as four corners. The corners run round the rectangle
 * in order, and the loops here rely on that when they join each corner to the next, the last to
 * the first.
 */
#include "trackgen/outline.h"

#include <algorithm>
#include <limits>

namespace skidline::trackgen {

Outline outlineOf(Vec2 centre, double rotation, double width, double height, double margin) {
    // The margin is added to each half, so a 100 by 40 object with a margin of 10 reaches 60 and
    // 30 from its centre.
    double hw = width / 2 + margin, hh = height / 2 + margin;
    Pose pose{centre, rotation};
    return {pose.toLevel({-hw, -hh}), pose.toLevel({hw, -hh}), pose.toLevel({hw, hh}),
            pose.toLevel({-hw, hh})};
}

Outline outlineOf(const PlacedItem& item, double margin) {
    return outlineOf(item.pose.centre, item.pose.rotation, item.width, item.height, margin);
}

namespace {

// Whether an edge of `a` separates the two outlines.
bool separatedByEdgeOf(const Outline& a, const Outline& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        Vec2 edge = a[(i + 1) % a.size()] - a[i];
        // The normal is not of unit length, which does no harm because both outlines are projected
        // on the same one and only compared. The test holds for convex outlines.
        Vec2 normal{-edge.y, edge.x};
        double minA = std::numeric_limits<double>::max(), maxA = -minA;
        double minB = minA, maxB = -minA;
        for (auto& p : a)
            minA = std::min(minA, dot(p, normal)), maxA = std::max(maxA, dot(p, normal));
        for (auto& p : b)
            minB = std::min(minB, dot(p, normal)), maxB = std::max(maxB, dot(p, normal));
        // Strict comparisons, so outlines that just touch count as overlapping.
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

// Each segment's ends must lie on different sides of the other's line. Collinear segments give
// false even when they overlap; segmentDistance() still returns 0 for them through its end points.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    double d1 = cross(b - a, c - a), d2 = cross(b - a, d - a);
    double d3 = cross(d - c, a - c), d4 = cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Accepts corners in either winding, and a point on the edge counts as inside.
bool inside(const Outline& o, Vec2 p) {
    bool allLeft = true, allRight = true;
    for (size_t i = 0; i < o.size(); ++i) {
        double c = cross(o[(i + 1) % o.size()] - o[i], p - o[i]);
        allLeft = allLeft && c >= 0;
        allRight = allRight && c <= 0;
    }
    return allLeft || allRight;
}

}  // namespace

bool overlap(const Outline& a, const Outline& b) {
    // Both calls are needed, since the separating edge may belong to either outline.
    return !separatedByEdgeOf(a, b) && !separatedByEdgeOf(b, a);
}

double segmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    if (segmentsCross(a, b, c, d)) return 0;
    // When two segments do not cross, their shortest distance is reached at an end of one of them.
    return std::min({distanceToSegment(a, c, d), distanceToSegment(b, c, d),
                     distanceToSegment(c, a, b), distanceToSegment(d, a, b)});
}

double distanceToLoop(const Outline& outline, const std::vector<Vec2>& loop) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < loop.size(); ++i) {
        Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        // Needed for a loop that lies wholly within the outline: it crosses no edge, so the edge
        // distances alone would be above 0. An empty loop returns the largest double.
        if (inside(outline, a)) return 0;
        for (size_t k = 0; k < outline.size(); ++k)
            best = std::min(best,
                            segmentDistance(a, b, outline[k], outline[(k + 1) % outline.size()]));
    }
    return best;
}

}  // namespace skidline::trackgen
