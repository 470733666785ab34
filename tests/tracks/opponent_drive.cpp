#include "tracks/opponent_drive.h"

#include <algorithm>
#include <cmath>

namespace skidline::tracks::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kWaypointHalf = 128;

// The clockwise angle from straight up to the waypoint, in degrees.
double bearing(double dx, double dy) {
    double b = std::atan2(dx, -dy) * 180 / kPi;
    return b < 0 ? b + 360 : b;
}

Polygon carAt(const Polygon& outline, P at, double heading) {
    double a = heading * kPi / 180, c = std::cos(a), s = std::sin(a);
    Polygon placed;
    for (auto& v : outline) placed.push_back({at.x + v.x * c - v.y * s, at.y + v.x * s + v.y * c});
    return placed;
}

Polygon square(P centre) {
    double h = kWaypointHalf;
    return {{centre.x - h, centre.y - h},
            {centre.x + h, centre.y - h},
            {centre.x + h, centre.y + h},
            {centre.x - h, centre.y + h}};
}

}  // namespace

DriveReport driveOpponent(const DriveTrack& track, int mission, int laps) {
    // The opponent's constants for a mission (difficulty modifier 1, five missions per tier).
    const double accel = 90 + 10.0 * mission;
    const double cornerDrag = 70 + 15.0 * mission;
    const double topSpeed = 160 + 10.0 * mission;
    const double steer = 1.3;

    DriveReport report;
    P at = track.start;
    double heading = 0, speed = 0;
    size_t target = 0;
    double sinceWaypoint = 0;
    const double giveUpMs = laps * 240000.0;
    for (double t = 0; t < giveUpMs && report.lapsDriven < laps; t += kFrameMs) {
        double dt = kFrameMs;
        P goal = track.waypoints[target];
        double beta = bearing(goal.x - at.x, goal.y - at.y);
        double s = std::min(std::abs(speed), 50.0);
        double a = beta - heading;
        double b = a >= 0 ? a - 360 : a + 360;
        double d = std::abs(a) < std::abs(b) ? a : b;
        if (std::abs(d) > 3) {
            heading += (d > 0 ? 1 : -1) * steer * dt * 0.003 * s;
            speed -= dt * speed * cornerDrag * 0.000005;
        }
        if (heading > 360) heading -= 360;
        if (heading < 0) heading += 360;
        at.x += std::sin(heading * kPi / 180) * speed * dt * 0.005;
        at.y -= std::cos(heading * kPi / 180) * speed * dt * 0.005;
        if (speed < topSpeed) speed += dt * 0.001 * accel * (topSpeed - speed) / topSpeed;
        if (speed > 5) speed -= dt * 0.005;

        Polygon car = carAt(track.carOutline, at, heading);
        for (size_t i = 0; i < track.solids.size(); ++i) {
            if (norm(track.solids[i].centre - at) > track.solids[i].reach + 80) continue;
            if (!overlaps(track.solids[i], car)) continue;
            if (report.solidTouches++ == 0) {
                report.firstSolid = track.solidNames[i];
                report.firstTouchAt = at;
            }
        }
        sinceWaypoint += dt;
        if (overlaps(square(goal), car)) {
            report.longestLegMs = std::max(report.longestLegMs, sinceWaypoint);
            sinceWaypoint = 0;
            if (++target == track.waypoints.size()) {
                target = 0;
                ++report.lapsDriven;
            }
        }
    }
    report.longestLegMs = std::max(report.longestLegMs, sinceWaypoint);
    return report;
}

}  // namespace skidline::tracks::testing
