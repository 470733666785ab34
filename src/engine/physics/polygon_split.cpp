#include "engine/physics/polygon_split.h"

#include <algorithm>
#include <cmath>

namespace skidline::engine::physics {

namespace {

struct Vec {
    double x = 0, y = 0;
};

Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec a) {
    return std::hypot(a.x, a.y);
}

// How far c lies to the left of the line a->b, relative to the lengths involved, so one
// tolerance fits outlines of any size.
double turn(Vec a, Vec b, Vec c) {
    Vec ab = b - a, bc = c - b;
    double scale = length(ab) * length(bc);
    return scale > 0 ? cross(ab, bc) / scale : 0;
}

constexpr double kStraight = 1e-6;  // sine of the angle below which a corner is a straight line

using Ring = std::vector<int>;  // indices into the cleaned points, counter-clockwise

// Drops repeated points and points on a straight line (including back-and-forth spikes),
// until every corner really turns.
std::vector<Vec> clean(const Outline& outline) {
    std::vector<Vec> points;
    for (const Point& p : outline) points.push_back({p.x, p.y});
    double extent = 0;
    for (Vec p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    double weld = std::max(extent, 1.0) * 1e-7;

    bool changed = true;
    while (changed && points.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < points.size() && points.size() >= 3;) {
            size_t n = points.size();
            Vec prev = points[(i + n - 1) % n], cur = points[i], next = points[(i + 1) % n];
            if (length(cur - prev) <= weld || std::abs(turn(prev, cur, next)) <= kStraight) {
                points.erase(points.begin() + static_cast<long>(i));
                changed = true;
            } else {
                ++i;
            }
        }
    }
    if (points.size() > 0 && points.size() < 3) points.clear();
    return points;
}

double area(const std::vector<Vec>& points, const Ring& ring) {
    double twice = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        Vec a = points[ring[i]], b = points[ring[(i + 1) % ring.size()]];
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

bool isConvex(const std::vector<Vec>& points, const Ring& ring) {
    size_t n = ring.size();
    for (size_t i = 0; i < n; ++i)
        if (turn(points[ring[(i + n - 1) % n]], points[ring[i]], points[ring[(i + 1) % n]]) <
            -kStraight)
            return false;
    return true;
}

// Removes corners of a convex ring that do not turn (left behind where two pieces joined).
void dropStraightCorners(const std::vector<Vec>& points, Ring& ring) {
    for (size_t i = 0; i < ring.size() && ring.size() > 3;) {
        size_t n = ring.size();
        if (std::abs(turn(points[ring[(i + n - 1) % n]], points[ring[i]],
                          points[ring[(i + 1) % n]])) <= kStraight)
            ring.erase(ring.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

bool insideOrOnTriangle(Vec p, Vec a, Vec b, Vec c) {
    return cross(b - a, p - a) >= 0 && cross(c - b, p - b) >= 0 && cross(a - c, p - c) >= 0;
}

// Ear clipping: cuts off, one at a time, a convex corner whose triangle holds no other
// corner. If none qualifies (a self-crossing outline, or rounding) any convex corner goes,
// so the loop always ends.
std::vector<Ring> triangulate(const std::vector<Vec>& points, Ring ring) {
    std::vector<Ring> triangles;
    while (ring.size() > 3) {
        size_t n = ring.size();
        long ear = -1, fallback = -1;
        for (size_t i = 0; i < n && ear < 0; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            if (cross(points[b] - points[a], points[c] - points[b]) <= 0) continue;
            if (fallback < 0) fallback = static_cast<long>(i);
            bool empty = true;
            for (int other : ring) {
                if (other == a || other == b || other == c) continue;
                if (insideOrOnTriangle(points[other], points[a], points[b], points[c])) {
                    empty = false;
                    break;
                }
            }
            if (empty) ear = static_cast<long>(i);
        }
        if (ear < 0) ear = fallback >= 0 ? fallback : 0;
        size_t i = static_cast<size_t>(ear);
        Ring triangle{ring[(i + n - 1) % n], ring[i], ring[(i + 1) % n]};
        if (area(points, triangle) > 0) triangles.push_back(triangle);
        ring.erase(ring.begin() + ear);
    }
    if (area(points, ring) > 0) triangles.push_back(ring);
    return triangles;
}

// Joins `a` and `b` across an edge they share (a has from->to, b has to->from); empty when
// they share none.
Ring joinAcrossSharedEdge(const Ring& a, const Ring& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        int from = a[i], to = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j) {
            if (b[j] != to || b[(j + 1) % b.size()] != from) continue;
            // Walk a from `to` round to `from`, then b's corners strictly between from and to.
            Ring joined;
            for (size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);
            for (size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);
            return joined;
        }
    }
    return {};
}

// Greedily merges neighbouring pieces while the result stays convex and small enough.
void mergePieces(const std::vector<Vec>& points, std::vector<Ring>& pieces, size_t maxVertices) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                Ring joined = joinAcrossSharedEdge(pieces[i], pieces[j]);
                if (joined.empty() || !isConvex(points, joined)) continue;
                dropStraightCorners(points, joined);
                if (joined.size() > maxVertices) continue;
                pieces[i] = std::move(joined);
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }
}

}  // namespace

double signedArea(const Outline& outline) {
    double twice = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Point& a = outline[i];
        const Point& b = outline[(i + 1) % outline.size()];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return twice / 2;
}

std::vector<Outline> splitIntoConvex(const Outline& outline, std::size_t maxVertices) {
    maxVertices = std::max<std::size_t>(maxVertices, 3);
    std::vector<Vec> points = clean(outline);
    if (points.empty()) return {};

    Ring ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    double total = area(points, ring);
    double extent = 0;
    for (Vec p : points) extent = std::max({extent, std::abs(p.x), std::abs(p.y)});
    if (std::abs(total) <= extent * extent * 1e-9) return {};
    if (total < 0) std::reverse(ring.begin(), ring.end());

    std::vector<Ring> pieces;
    if (isConvex(points, ring) && ring.size() <= maxVertices) {
        pieces.push_back(ring);
    } else {
        pieces = triangulate(points, ring);
        mergePieces(points, pieces, maxVertices);
    }

    std::vector<Outline> result;
    for (const Ring& piece : pieces) {
        Outline out;
        for (int index : piece)
            out.push_back(
                {static_cast<float>(points[index].x), static_cast<float>(points[index].y)});
        result.push_back(std::move(out));
    }
    return result;
}

}  // namespace skidline::engine::physics
