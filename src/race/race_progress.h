#pragma once
// Both cars' progress along the waypoint loop through one race: whether a crossing of the
// finish line by the player's car makes a lap, and who leads.
//
// The opponent's crossings all count, as it drives the loop by its waypoints; its progress is
// kept only to rank the two cars. The leader is the car further along the loop since the
// start, counting the start gap between the two.

#include "race/lap_progress.h"
#include "race/waypoint_loop.h"

#include <optional>
#include <vector>

namespace skidline::race {

class RaceProgress {
  public:
    // The waypoints in driving order and both cars at the start, all in the same coordinates.
    void start(const std::vector<Point>& waypoints, Point player, std::optional<Point> enemy);
    // The cars where they are now; `firstWaypoint` is where the loop's first waypoint is now
    // (the camera moves the whole world).
    void follow(Point firstWaypoint, Point player, std::optional<Point> enemy);

    // A crossing of the finish line by the player's car: true when it makes a lap, which then
    // starts the next one. Call follow first.
    bool playerCrosses();
    // The opponent crossed the finish line (every crossing counts).
    void enemyCrosses() { enemy_.countCrossing(); }

    // 1 while the player's car is level with the opponent or ahead, else 2.
    int position() const;

    const WaypointLoop& loop() const { return loop_; }
    const LapProgress& player() const { return player_; }
    const LapProgress& enemy() const { return enemy_; }
    bool hasEnemy() const { return hasEnemy_; }

  private:
    static Point relative(Point point, Point origin) {
        return {point.x - origin.x, point.y - origin.y};
    }

    WaypointLoop loop_{{}};
    LapProgress player_, enemy_;
    bool hasEnemy_ = false;
    double enemyStartGap_ = 0;  // along the loop from the player's start to the opponent's
};

}  // namespace skidline::race
