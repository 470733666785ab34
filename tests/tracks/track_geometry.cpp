/*
 * Turns level objects and their physics records into outlines in level coordinates, then measures
 * them: containment, overlap, and distance to a closed loop of waypoints. bodyOf builds each Body
 * together with its reach, and both contains and the grid in RoadSurface rely on that reach to
 * rule pieces out early. Polygons and loops are closed implicitly, the last point joining the
 * first through a modulo index. Polygon tests assume convex outlines, in either winding. Since y
 * grows down the screen, positive angles turn clockwise.
 */
#include "tracks/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tracks/level_keys.h"

namespace skidline::tracks::testing {

double dot(P a, P b) {
    return a.x * b.x + a.y * b.y;
}
// The sign tells which side of a the vector b lies on: (1, 0) with (0, 1) gives 1, and swapping
// them gives -1.
double cross(P a, P b) {
    return a.x * b.y - a.y * b.x;
}
double norm(P a) {
    return std::hypot(a.x, a.y);
}

namespace {

constexpr double kPi = 3.14159265358979323846;

// Level coordinates of a point given about the object's centre, turned by its rotation.
P place(const Object& o, P local) {
    double a = o.rotation * kPi / 180, c = std::cos(a), s = std::sin(a);
    return {o.x + local.x * c - local.y * s, o.y + local.x * s + local.y * c};
}

// A point is inside when it lies on the same side of every edge. Tracking both sides makes the
// winding irrelevant, and the tolerance counts points on an edge as inside.
bool insideConvex(const Polygon& poly, P p) {
    bool left = true, right = true;
    for (size_t i = 0; i < poly.size(); ++i) {
        double c = cross(poly[(i + 1) % poly.size()] - poly[i], p - poly[i]);
        left = left && c >= -1e-9;
        right = right && c <= 1e-9;
    }
    return left || right;
}

// Separating axis test using the edge normals of a only, so a false result proves nothing until
// the call is repeated with the arguments swapped, as overlaps does.
bool separated(const Polygon& a, const Polygon& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        P edge = a[(i + 1) % a.size()] - a[i];
        // The normal needs no unit length, because both projections are stretched by the same
        // factor.
        P n{-edge.y, edge.x};
        double minA = std::numeric_limits<double>::max(), maxA = -minA, minB = minA, maxB = -minA;
        for (auto& p : a) minA = std::min(minA, dot(p, n)), maxA = std::max(maxA, dot(p, n));
        for (auto& p : b) minB = std::min(minB, dot(p, n)), maxB = std::max(maxB, dot(p, n));
        // Strict comparisons make polygons that merely touch count as overlapping.
        if (maxA < minB || maxB < minA) return true;
    }
    return false;
}

// Measures to the outline, so a centre deep inside a large polygon still gets a positive distance.
// That is why overlaps tries insideConvex first.
double distanceCirclePolygonEdge(const Circle& c, const Polygon& poly) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < poly.size(); ++i)
        best = std::min(best, distanceToSegment(c.centre, poly[i], poly[(i + 1) % poly.size()]));
    return best;
}

}  // namespace

Polygon shownRectangle(const Object& o) {
    double hw = o.width / 2.0, hh = o.height / 2.0;
    return {place(o, {-hw, -hh}), place(o, {hw, -hh}), place(o, {hw, hh}), place(o, {-hw, hh})};
}

Body bodyOf(const Object& o, const Physics& physics) {
    Body body;
    body.centre = {o.x, o.y};
    // A disabled record yields a body with no shapes and zero reach, which contains no point and
    // overlaps nothing.
    if (!physics.enabled) return body;
    bool scaled = physics.source == keys::kSourceAsset && (o.xScale != 1 || o.yScale != 1);
    for (auto& s : physics.shapes) {
        if (s.kind == keys::kShapeRound) {
            double r = scaled ? s.radius * o.xScale : s.radius;
            body.circles.push_back({{o.x, o.y}, r});
            body.reach = std::max(body.reach, r);
        } else if (s.kind == keys::kShapeRectangle) {
            body.polygons.push_back(shownRectangle(o));
        } else {
            Polygon poly;
            // Vertices are a flat x, y list; the bound drops an unpaired last value, so 7 numbers
            // give 3 points. Scaling comes before place because it acts along the object's own
            // axes, not the turned ones.
            for (size_t i = 0; i + 1 < s.vertices.size(); i += 2) {
                P local{s.vertices[i], s.vertices[i + 1]};
                if (scaled) local = {local.x * o.xScale, local.y * o.yScale};
                poly.push_back(place(o, local));
            }
            body.polygons.push_back(poly);
        }
    }
    // This must run after all polygons are in: a reach that is too small would make contains
    // reject points that are inside.
    for (auto& poly : body.polygons)
        for (auto& p : poly) body.reach = std::max(body.reach, norm(p - body.centre));
    return body;
}

bool contains(const Body& body, P p) {
    if (norm(p - body.centre) > body.reach + 1e-6) return false;
    for (auto& c : body.circles)
        if (norm(p - c.centre) <= c.radius) return true;
    for (auto& poly : body.polygons)
        if (insideConvex(poly, p)) return true;
    return false;
}

bool overlaps(const Polygon& a, const Polygon& b) {
    return !separated(a, b) && !separated(b, a);
}

bool overlaps(const Body& body, const Polygon& polygon) {
    for (auto& poly : body.polygons)
        if (overlaps(poly, polygon)) return true;
    for (auto& c : body.circles)
        if (insideConvex(polygon, c.centre) || distanceCirclePolygonEdge(c, polygon) <= c.radius)
            return true;
    return false;
}

double loopLength(const std::vector<P>& loop) {
    double total = 0;
    for (size_t i = 0; i < loop.size(); ++i) total += norm(loop[(i + 1) % loop.size()] - loop[i]);
    return total;
}

double distanceToSegment(P p, P a, P b) {
    P ab = b - a;
    double len2 = dot(ab, ab);
    // Clamping keeps the nearest point on the segment. For p (5, 4), a (0, 0), b (2, 0), t is 2.5,
    // clamped to 1, and the distance is 5. A segment of zero length falls back to a.
    double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0;
    return norm(p - (a + ab * t));
}

bool segmentsTouch(P a, P b, P c, P d) {
    auto side = [](P p, P q, P r) {
        double v = cross(q - p, r - p);
        return v > 1e-9 ? 1 : (v < -1e-9 ? -1 : 0);
    };
    auto onSegment = [](P p, P q, P r) {  // r on pq, given collinear
        return std::min(p.x, q.x) - 1e-9 <= r.x && r.x <= std::max(p.x, q.x) + 1e-9 &&
               std::min(p.y, q.y) - 1e-9 <= r.y && r.y <= std::max(p.y, q.y) + 1e-9;
    };
    int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    // A proper crossing has the ends of each segment on opposite sides of the other. What remains
    // is an end lying on the other segment, which also covers collinear overlap.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) ||
           (d3 == 0 && onSegment(c, d, a)) || (d4 == 0 && onSegment(c, d, b));
}

double distanceToLoop(const Body& body, const std::vector<P>& loop) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i < loop.size(); ++i) {
        P a = loop[i], b = loop[(i + 1) % loop.size()];
        for (auto& c : body.circles)
            best = std::min(best, distanceToSegment(c.centre, a, b) - c.radius);
        for (auto& poly : body.polygons) {
            // Needed for a loop that runs wholly inside the polygon, where no edges touch.
            if (insideConvex(poly, a)) return 0;
            for (size_t k = 0; k < poly.size(); ++k) {
                P c = poly[k], d = poly[(k + 1) % poly.size()];
                if (segmentsTouch(a, b, c, d)) return 0;
                // Segments that don't touch are nearest at an endpoint of one of them. The end d
                // isn't measured here because it is the c of the next k.
                best = std::min({best, distanceToSegment(c, a, b), distanceToSegment(a, c, d),
                                 distanceToSegment(b, c, d)});
            }
        }
    }
    // A loop that enters a circle gives a negative distance, reported as 0.
    return std::max(best, 0.0);
}

LoopSpot locate(const std::vector<P>& loop, P p) {
    LoopSpot best;
    best.distance = std::numeric_limits<double>::max();
    double walked = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        P a = loop[i], b = loop[(i + 1) % loop.size()];
        double len = norm(b - a);
        double t = std::clamp(dot(p - a, b - a) / (len * len), 0.0, 1.0);
        double d = norm(p - (a + (b - a) * t));
        // On a tie the earlier segment wins. On the square (0, 0), (10, 0), (10, 10), (0, 10), the
        // point (12, 4) gives segment 1, along 10 + 4 = 14, distance 2.
        if (d < best.distance) best = {walked + t * len, i, d};
        walked += len;
    }
    return best;
}

double headingOf(P d) {
    // Negating y makes up the screen zero: (1, 0) gives 90, and (-1, 0) gives -90, returned as
    // 270.
    double h = std::atan2(d.x, -d.y) * 180 / kPi;
    return h < 0 ? h + 360 : h;
}

RoadSurface::RoadSurface(std::vector<Body> pieces) : pieces_(std::move(pieces)) {
    double right = -std::numeric_limits<double>::max(), bottom = right;
    left_ = top_ = std::numeric_limits<double>::max();
    for (auto& b : pieces_) {
        left_ = std::min(left_, b.centre.x - b.reach),
        right = std::max(right, b.centre.x + b.reach);
        top_ = std::min(top_, b.centre.y - b.reach),
        bottom = std::max(bottom, b.centre.y + b.reach);
    }
    // The extra column holds the far edge: a width of 2500 with cells of 1000 gives 3 columns,
    // indexes 0 to 2.
    columns_ = int((right - left_) / cell_) + 1;
    rows_ = int((bottom - top_) / cell_) + 1;
    grid_.resize(size_t(columns_) * rows_);
    // Each piece is listed in every cell its reach square meets, so onRoad needs to search only
    // the one cell holding the point.
    for (size_t i = 0; i < pieces_.size(); ++i) {
        const Body& b = pieces_[i];
        int c0 = int((b.centre.x - b.reach - left_) / cell_),
            c1 = int((b.centre.x + b.reach - left_) / cell_);
        int r0 = int((b.centre.y - b.reach - top_) / cell_),
            r1 = int((b.centre.y + b.reach - top_) / cell_);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) grid_[size_t(r) * columns_ + c].push_back(i);
    }
}

bool RoadSurface::onRoad(P p) const {
    // Floor, not truncation: a point just left of the grid must give -1 and be refused, not fall
    // into column 0.
    int c = int(std::floor((p.x - left_) / cell_)), r = int(std::floor((p.y - top_) / cell_));
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return false;
    for (size_t i : grid_[size_t(r) * columns_ + c])
        if (contains(pieces_[i], p)) return true;
    return false;
}

bool RoadSurface::onRoadBridgingCracks(P p, double crack) const {
    if (onRoad(p)) return true;
    // A point in a crack has road on both sides of it, along one of these directions.
    const P around[] = {{1, 0}, {0, 1}, {0.7071, 0.7071}, {0.7071, -0.7071}};
    // Road is required on both opposite sides, so a point just beyond the road's outer edge, with
    // road on one side only, doesn't pass.
    for (P d : around)
        if (onRoad(p + d * crack) && onRoad(p - d * crack)) return true;
    return false;
}

}  // namespace skidline::tracks::testing
