#pragma once
// What each road piece is, in one place for the art tool (which draws the asphalt) and the
// track tool (which gives each piece a sensor body covering exactly that asphalt and lays the
// pieces along a circuit). Coordinates are pixels = level units, relative to the image centre,
// y down. At rotation 0 every piece lies as described here.
//
//   0_png   291 x 926  straight, running up and down, road 291 wide, asphalt to every edge
//   1_png   315 x 315  joint patch: a disc of asphalt (radius 157) rounding off where pieces meet
//   2_png   676 x 924  hairpin: two legs leaving to the left, a half circle on the right
//   3_png   810 x 546  right-angle bend: enters from the left along the bottom, leaves at the
//                      top right
//   5_png  1321 x 670  sweeping U-turn: a half circle of large radius, both ends at the bottom
//   6_png   925 x 363  wide straight, running left and right, road 363 wide (the start area of
//                      track 1), narrowing to 291 over the last 150 at each end
//
// Asphalt is given as convex parts (at most 8 vertices each, or a circle) whose union is the
// drawn road. The sensor body is coarser: a bend's band is cut into 45-degree parts, each one
// fixture (the physics step costs less with fewer), which cover all the drawn asphalt and reach
// at most 6 units past its outer edge and 28 units over its inner edge (at the middle of a
// part); straights and the joint patch are their drawn asphalt. The centre line runs through the
// piece from one open end to the other.

#include <cmath>
#include <string>
#include <vector>

namespace skidline::roadpieces {

struct Point {
    double x = 0, y = 0;
};

struct AsphaltPart {
    std::vector<Point> polygon;  // convex, clockwise on screen; empty for a circle
    double radius = 0;           // > 0 for a circle centred on the piece centre
};

struct Piece {
    std::string key;   // asset key, "0_png"
    std::string file;  // image file, "0.png"
    int width = 0, height = 0;
    const char* kind = "";
    double roadWidth = 0;
    std::vector<AsphaltPart> asphalt;  // as drawn
    std::vector<AsphaltPart> sensor;   // the body: the same road in fewer, coarser parts
    std::vector<Point> centreLine;
};

inline constexpr double kRoadWidth = 291;
inline constexpr double kPi = 3.14159265358979323846;

namespace detail {

inline AsphaltPart rect(double x0, double y0, double x1, double y1) {
    return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, 0};
}

// A band between radii rIn and rOut around (cx, cy) from angle a0 to a1 (degrees, measured
// from +x toward +y, i.e. clockwise on screen), cut into convex quads of at most `step` degrees
// (small enough that the drawn bends look round).
inline void band(std::vector<AsphaltPart>& out, double cx, double cy, double rIn, double rOut,
                 double a0, double a1, double step = 5) {
    int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / step));
    for (int i = 0; i < n; ++i) {
        double t0 = (a0 + (a1 - a0) * i / n) * kPi / 180;
        double t1 = (a0 + (a1 - a0) * (i + 1) / n) * kPi / 180;
        AsphaltPart quad;
        quad.polygon = {{cx + rIn * std::cos(t0), cy + rIn * std::sin(t0)},
                        {cx + rOut * std::cos(t0), cy + rOut * std::sin(t0)},
                        {cx + rOut * std::cos(t1), cy + rOut * std::sin(t1)},
                        {cx + rIn * std::cos(t1), cy + rIn * std::sin(t1)}};
        out.push_back(quad);
    }
}

// The sensor's cut of the same band: parts of at most `span` degrees, each one convex polygon
// of the inner chord and, outside, lines touching the outer arc every 15 degrees (at most 8
// vertices), so no drawn asphalt is left out.
inline void coarseBand(std::vector<AsphaltPart>& out, double cx, double cy, double rIn, double rOut,
                       double a0, double a1, double span = 45) {
    int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / span));
    auto at = [&](double r, double degrees) {
        double t = degrees * kPi / 180;
        return Point{cx + r * std::cos(t), cy + r * std::sin(t)};
    };
    for (int i = 0; i < n; ++i) {
        double b0 = a0 + (a1 - a0) * i / n, b1 = a0 + (a1 - a0) * (i + 1) / n;
        int steps = static_cast<int>(std::ceil(std::abs(b1 - b0) / 15));
        double half = (b1 - b0) / steps / 2;
        double corner = rOut / std::cos(half * kPi / 180);  // where neighbouring tangents meet
        AsphaltPart part;
        part.polygon.push_back(at(rIn, b0));
        part.polygon.push_back(at(rOut, b0));
        for (int k = 0; k < steps; ++k) part.polygon.push_back(at(corner, b0 + half * (2 * k + 1)));
        part.polygon.push_back(at(rOut, b1));
        part.polygon.push_back(at(rIn, b1));
        out.push_back(part);
    }
}

inline void arcLine(std::vector<Point>& out, double cx, double cy, double r, double a0, double a1,
                    double step = 5) {
    int n = static_cast<int>(std::ceil(std::abs(a1 - a0) / step));
    for (int i = 0; i <= n; ++i) {
        double t = (a0 + (a1 - a0) * i / n) * kPi / 180;
        out.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
    }
}

}  // namespace detail

inline std::vector<Piece> makePieces() {
    using namespace detail;
    std::vector<Piece> pieces;

    Piece straight{"0_png", "0.png", 291, 926, "straight", kRoadWidth};
    straight.asphalt.push_back(rect(-145.5, -463, 145.5, 463));
    straight.sensor = straight.asphalt;
    straight.centreLine = {{0, -463}, {0, 463}};
    pieces.push_back(straight);

    Piece joint{"1_png", "1.png", 315, 315, "joint patch", 2 * 157};
    joint.asphalt.push_back({{}, 157});
    joint.sensor = joint.asphalt;
    joint.centreLine = {{0, -157}, {0, 157}};
    pieces.push_back(joint);

    // Legs at y in [-462, -171] and [171, 462] from x = -338 to -124, then a half circle
    // around (-124, 0) with radii 171..462.
    Piece hairpin{"2_png", "2.png", 676, 924, "hairpin", kRoadWidth};
    hairpin.asphalt.push_back(rect(-338, -462, -124, -171));
    hairpin.asphalt.push_back(rect(-338, 171, -124, 462));
    band(hairpin.asphalt, -124, 0, 171, 462, -90, 90);
    hairpin.sensor = {hairpin.asphalt[0], hairpin.asphalt[1]};
    coarseBand(hairpin.sensor, -124, 0, 171, 462, -90, 90);
    hairpin.centreLine = {{-338, -316.5}};
    arcLine(hairpin.centreLine, -124, 0, 316.5, -90, 90);
    hairpin.centreLine.push_back({-338, 316.5});
    pieces.push_back(hairpin);

    // A quarter band around (-141, -273) with radii 255..546 from 90 degrees (bottom) to 0
    // (right), fed by a straight leg along the bottom from the left edge.
    Piece bend{"3_png", "3.png", 810, 546, "right-angle bend", kRoadWidth};
    bend.asphalt.push_back(rect(-405, -18, -141, 273));
    band(bend.asphalt, -141, -273, 255, 546, 90, 0);
    bend.sensor = {bend.asphalt[0]};
    coarseBand(bend.sensor, -141, -273, 255, 546, 90, 0);
    bend.centreLine = {{-405, 127.5}};
    arcLine(bend.centreLine, -141, -273, 400.5, 90, 0);
    pieces.push_back(bend);

    // A half band around (0, 325.5) with radii 369.5..660.5 over the top, ends at the bottom.
    Piece uturn{"5_png", "5.png", 1321, 670, "sweeping U-turn", kRoadWidth};
    band(uturn.asphalt, 0, 325.5, 369.5, 660.5, 180, 360);
    coarseBand(uturn.sensor, 0, 325.5, 369.5, 660.5, 180, 360);
    arcLine(uturn.centreLine, 0, 325.5, 515, 180, 360);
    pieces.push_back(uturn);

    // Its ends narrow to the 291 of the pieces it joins, so the road's edges run on unbroken.
    Piece wide{"6_png", "6.png", 925, 363, "wide straight", 363};
    wide.asphalt.push_back({{{-462.5, -145.5},
                             {-312.5, -181.5},
                             {312.5, -181.5},
                             {462.5, -145.5},
                             {462.5, 145.5},
                             {312.5, 181.5},
                             {-312.5, 181.5},
                             {-462.5, 145.5}},
                            0});
    wide.sensor = wide.asphalt;
    wide.centreLine = {{-462.5, 0}, {462.5, 0}};
    pieces.push_back(wide);

    return pieces;
}

inline const Piece* findPiece(const std::vector<Piece>& pieces, const std::string& key) {
    for (auto& p : pieces)
        if (p.key == key) return &p;
    return nullptr;
}

// Whether a point (piece-local) lies on the asphalt.
inline bool onAsphalt(const Piece& piece, Point p) {
    for (auto& part : piece.asphalt) {
        if (part.radius > 0) {
            if (p.x * p.x + p.y * p.y <= part.radius * part.radius) return true;
            continue;
        }
        // Vertices may run either way round: inside when no two edges disagree on the side.
        bool inside = true;
        double sign = 0;
        const auto& v = part.polygon;
        for (size_t i = 0; i < v.size() && inside; ++i) {
            const Point& a = v[i];
            const Point& b = v[(i + 1) % v.size()];
            double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
            if (sign == 0)
                sign = cross;
            else if (cross * sign < -1e-9)
                inside = false;
        }
        if (inside) return true;
    }
    return false;
}

}  // namespace skidline::roadpieces
