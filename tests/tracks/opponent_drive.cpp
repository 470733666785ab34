/*
 * Simulates an opponent's laps in fixed 60 Hz steps and measures how they went. One pose carries
 * the car from frame to frame, while the driver keeps the current target. Within a frame the order
 * matters: the move comes first, then the outline is placed at the new pose and tested against
 * solids and the target's square.
 */
#include "tracks/opponent_drive.h"

#include "race/opponent_driver.h"

#include <algorithm>
#include <cmath>

namespace skidline::tracks::testing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kFrameMs = 1000.0 / 60;
constexpr double kWaypointHalf = 128;

// With y pointing down, positive headings turn clockwise: at 90 the nose (0, -1) lands on (1, 0).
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
    // The race's opponent for the mission, at difficulty modifier 1 with five missions a tier.
    race::OpponentDriver driver(mission, 1, 5);
    const int waypoints = static_cast<int>(track.waypoints.size());

    DriveReport report;
    race::Pose pose{track.start.x, track.start.y, 0};
    double sinceWaypoint = 0;
    const double giveUpMs = laps * 240000.0;
    for (double t = 0; t < giveUpMs && report.lapsDriven < laps; t += kFrameMs) {
        // A target past the last waypoint goes back to p1 (the race is never complete here).
        const int target = std::min(driver.enemyTarget, waypoints);
        // Targets count from 1, so the track needs at least one waypoint.
        const P goal = track.waypoints[static_cast<size_t>(target - 1)];
        driver.drive(kFrameMs, race::Point{goal.x, goal.y}, true, 0, waypoints, pose);

        const P at{pose.x, pose.y};
        Polygon car = carAt(track.carOutline, at, pose.rotation);
        for (size_t i = 0; i < track.solids.size(); ++i) {
            // The 80 must cover the outline's farthest corner, or real touches get skipped.
            if (norm(track.solids[i].centre - at) > track.solids[i].reach + 80) continue;
            if (!overlaps(track.solids[i], car)) continue;
            // Two bodies overlapped in one frame add two; only the very first is named.
            if (report.solidTouches++ == 0) {
                report.firstSolid = track.solidNames[i];
                report.firstTouchAt = at;
            }
        }
        sinceWaypoint += kFrameMs;
        // The race tells the driver when its car touches the target waypoint's sensor square.
        const int now = driver.enemyTarget;
        if (now <= waypoints &&
            overlaps(square(track.waypoints[static_cast<size_t>(now - 1)]), car) &&
            driver.touched(driver.targetName())) {
            report.longestLegMs = std::max(report.longestLegMs, sinceWaypoint);
            sinceWaypoint = 0;
            // With 8 waypoints, touching the eighth moves the target to 9, which ends the lap.
            if (driver.enemyTarget > waypoints) ++report.lapsDriven;
        }
    }
    // Counts the unfinished leg, so a stuck car shows up.
    report.longestLegMs = std::max(report.longestLegMs, sinceWaypoint);
    return report;
}

}  // namespace skidline::tracks::testing
