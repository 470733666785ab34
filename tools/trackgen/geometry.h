#pragma once
// Plane geometry in level units: x to the right, y down, headings in degrees clockwise from
// straight up the screen (the game's rotation convention).

#include <cmath>

namespace skidline::trackgen {

inline constexpr double kPi = 3.14159265358979323846;

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double s) {
    return {a.x * s, a.y * s};
}
inline double dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
inline double cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}
inline double length(Vec2 a) {
    return std::hypot(a.x, a.y);
}

inline double radians(double degrees) {
    return degrees * kPi / 180;
}
inline double degrees(double radians) {
    return radians * 180 / kPi;
}

// Wraps an angle into [0, 360).
inline double wrapDegrees(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

// Unit vector of a heading: 0 is up the screen, 90 to the right.
inline Vec2 headingVector(double heading) {
    return {std::sin(radians(heading)), -std::cos(radians(heading))};
}

// Heading of a direction vector, in [0, 360).
inline double headingOf(Vec2 d) {
    return wrapDegrees(degrees(std::atan2(d.x, -d.y)));
}

// Turns a vector clockwise on screen by `degrees`, as a display object's rotation does.
inline Vec2 rotated(Vec2 v, double degrees) {
    double c = std::cos(radians(degrees)), s = std::sin(radians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// Distance from p to the segment ab.
inline double distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    double len2 = dot(ab, ab);
    double t = len2 > 0 ? dot(p - a, ab) / len2 : 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return length(p - (a + ab * t));
}

// A placement of a piece: its centre, rotation and scale, mapping its own coordinates to level
// coordinates.
struct Pose {
    Vec2 centre;
    double rotation = 0;
    double xScale = 1, yScale = 1;

    Vec2 toLevel(Vec2 local) const {
        return centre + rotated({local.x * xScale, local.y * yScale}, rotation);
    }
    Vec2 toLocal(Vec2 level) const {
        Vec2 v = rotated(level - centre, -rotation);
        return {v.x / xScale, v.y / yScale};
    }
};

}  // namespace skidline::trackgen
