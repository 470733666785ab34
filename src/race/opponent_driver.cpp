/*
 * Drives the computer's car frame by frame with the same motion functions as the player's car.
 * drive turns the pose towards the waypoint it is given, moves it, and only then changes
 * enemySpeed, which therefore acts in the next frame. The target moves on outside the steering,
 * when touched hears of a contact with the object targetName names, so a waypoint the car misses
 * stays its target.
 */
#include "race/opponent_driver.h"

#include <cmath>
#include <numbers>

namespace skidline::race {

namespace {

constexpr double kDeadAngle = 3;  // degrees off the nose that need no turn
constexpr double kDragPerMs = 0.005;
constexpr double kOffRoadPerMs = 0.1;
constexpr double kOffRoadShare = 0.3;
constexpr int kRaceComplete = 3;

double atanDegrees(double ratio) {
    return std::atan(ratio) * 180 / std::numbers::pi;
}

}  // namespace

std::optional<double> bearingTo(double dx, double dy) {
    // A point on one of the car's own axes continues the quadrant rules at their edges.
    if (dx == 0 && dy == 0) return std::nullopt;
    if (dx == 0) return dy < 0 ? 0.0 : 180.0;
    if (dy == 0) return dx > 0 ? 90.0 : 270.0;
    const double ax = std::abs(dx), ay = std::abs(dy);
    if (dx > 0 && dy < 0) return atanDegrees(ax / ay);
    // A point 10 to the right and 10 below gives atan(1) + 90 = 135 degrees.
    if (dx > 0) return atanDegrees(ay / ax) + 90;
    if (dy > 0) return atanDegrees(ax / ay) + 180;
    return atanDegrees(ay / ax) + 270;
}

double shorterTurn(double bearing, double heading) {
    const double a = bearing - heading;
    // The same turn the other way round: bearing 350 from heading 10 gives a = 340 and b = -20, so
    // the car turns 20 degrees left.
    const double b = a >= 0 ? a - 360 : a + 360;
    return std::abs(a) < std::abs(b) ? a : b;
}

OpponentDriver::OpponentDriver(int missionNumber, double difficultyModifier, int maxMissions) {
    // With a modifier of 1 and 5 maxMissions, mission 10 gives 2, hence acceleration 190, corner
    // drag 220 and top speed 260.
    const double perMission = difficultyModifier * missionNumber / maxMissions;
    enemyAccel = 90 + 50 * perMission;
    enemyCornerDrag = 70 + 75 * perMission;
    enemyTopSpeed = 160 + 50 * perMission;
}

void OpponentDriver::drive(double dt, std::optional<Point> waypoint, bool onRoad, int finishCount,
                           int waypointCount, Pose& pose) {
    if (enemyTarget > waypointCount) {
        if (finishCount < kRaceComplete) enemyTarget = 1;
        return;
    }

    std::optional<double> bearing;
    if (waypoint) bearing = bearingTo(waypoint->x - pose.x, waypoint->y - pose.y);
    // Without a bearing the turn is 0, which skips both the steering and the corner drag.
    const double turn = bearing ? shorterTurn(*bearing, pose.rotation) : 0;
    if (std::abs(turn) > kDeadAngle) {
        const double step = motion::turnStep(enemySteer, enemySpeed, dt);
        pose.rotation += turn > 0 ? step : -step;
        enemySpeed -= dt * enemySpeed * enemyCornerDrag * 0.000005;
    }
    pose.rotation = motion::wrapHeading(pose.rotation);
    motion::moveAlongNose(pose, enemySpeed, dt);

    if (enemySpeed < enemyTopSpeed)
        enemySpeed += dt * 0.001 * enemyAccel * (enemyTopSpeed - enemySpeed) / enemyTopSpeed;
    if (enemySpeed > 5) enemySpeed -= dt * kDragPerMs;
    if (!onRoad && enemySpeed > kOffRoadShare * enemyTopSpeed) enemySpeed -= dt * kOffRoadPerMs;
}

std::string OpponentDriver::targetName() const {
    return "p" + std::to_string(enemyTarget);
}

bool OpponentDriver::touched(std::string_view objectName) {
    if (objectName != targetName()) return false;
    ++enemyTarget;
    return true;
}

}  // namespace skidline::race
