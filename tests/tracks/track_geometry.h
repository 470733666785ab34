#pragma once
// Geometry for the track checks: the outlines of bodies in level coordinates as the loader
// builds them from a physics record, and the few measures the rules need.

#include <vector>

#include "tracks/level_files.h"

namespace skidline::tracks::testing {

struct P {
    double x = 0, y = 0;
};
inline P operator+(P a, P b) {
    return {a.x + b.x, a.y + b.y};
}
inline P operator-(P a, P b) {
    return {a.x - b.x, a.y - b.y};
}
inline P operator*(P a, double s) {
    return {a.x * s, a.y * s};
}
double dot(P a, P b);
double cross(P a, P b);
double norm(P a);

using Polygon = std::vector<P>;

struct Circle {
    P centre;
    double radius = 0;
};

// A body's fixtures in level coordinates.
struct Body {
    std::vector<Polygon> polygons;
    std::vector<Circle> circles;
    P centre;
    double reach = 0;  // nothing of the body farther than this from its centre
};

// The body the loader makes for an object with this physics record, with the scaling rules of
// the level data ("Asset" records scale with the object, "Object" records do not; "Rectangle"
// is the shown rectangle).
Body bodyOf(const Object& object, const Physics& physics);
// The object's shown rectangle.
Polygon shownRectangle(const Object& object);

bool contains(const Body& body, P p);
bool overlaps(const Polygon& a, const Polygon& b);
bool overlaps(const Body& body, const Polygon& polygon);

// The loop through the waypoints, closed, as a list of points.
double loopLength(const std::vector<P>& loop);
double distanceToSegment(P p, P a, P b);
bool segmentsTouch(P a, P b, P c, P d);
double distanceToLoop(const Body& body, const std::vector<P>& loop);

// Where p lies along the loop: distance from the first point to the loop point nearest p, in
// the loop's direction, and the index of that segment.
struct LoopSpot {
    double along = 0;
    size_t segment = 0;
    double distance = 0;  // from p to the loop
};
LoopSpot locate(const std::vector<P>& loop, P p);

// Heading of a direction (0 up the screen, clockwise), degrees in [0, 360).
double headingOf(P d);

// Road pieces, looked up quickly by position.
class RoadSurface {
  public:
    explicit RoadSurface(std::vector<Body> pieces);
    bool onRoad(P p) const;
    // On the road, or across a crack narrower than `crack` from it: pieces stand at whole-unit
    // positions, so two that meet end to end may leave a hairline between them.
    bool onRoadBridgingCracks(P p, double crack) const;

  private:
    std::vector<Body> pieces_;
    double cell_ = 1000;
    std::vector<std::vector<size_t>> grid_;
    int columns_ = 0, rows_ = 0;
    double left_ = 0, top_ = 0;
};

}  // namespace skidline::tracks::testing
