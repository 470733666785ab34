/*
 * Measures both cars relative to the loop's first waypoint, so the camera's movement of the world
 * cancels out. start fixes the loop and the start gap, follow feeds in new places, and
 * playerCrosses and position read the result.
 */
#include "race/race_progress.h"

namespace skidline::race {

void RaceProgress::start(const std::vector<Point>& waypoints, Point player,
                         std::optional<Point> enemy) {
    loop_ = WaypointLoop(waypoints);
    const Point origin = loop_.origin();
    player_.start(loop_, relative(player, origin));
    hasEnemy_ = enemy.has_value();
    if (enemy) {
        enemy_.start(loop_, relative(*enemy, origin));
        enemyStartGap_ = loop_.signedGap(player_.along(), enemy_.along());
    }
}

void RaceProgress::follow(Point firstWaypoint, Point player, std::optional<Point> enemy) {
    player_.follow(relative(player, firstWaypoint));
    if (enemy && hasEnemy_) enemy_.follow(relative(*enemy, firstWaypoint));
}

bool RaceProgress::playerCrosses() {
    // Without a loop to measure laps by, every crossing counts.
    if (loop_.empty()) return true;
    if (!player_.lapDriven()) return false;
    player_.countCrossing();
    return true;
}

int RaceProgress::position() const {
    if (!hasEnemy_) return 1;
    // With a start gap of 40, an opponent that drove 70 stands at 110 and leads a player at 100;
    // at 60 they are level and the player is first.
    return enemyStartGap_ + enemy_.driven() > player_.driven() ? 2 : 1;
}

}  // namespace skidline::race
