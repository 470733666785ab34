#pragma once
// The computer opponent: it steers towards the track's waypoints "p1" .. "pN" one after the
// other, turning the shorter way at a fixed rate and slowing while it turns, and accelerates
// towards a top speed that grows with the mission. It always accelerates and never brakes or
// reverses. Same motion model and units as the player's car (player_car.h).
//
// The opponent gets no obstacle cap. The tracks' solid obstacles (barriers, rocks, trees)
// already stop it physically, and the only obstacles a car can drive onto, the patches lying
// on the road, are sensors the track tool places away from the waypoint loop, so the opponent
// only meets one when the player has shoved it off its line. Capping it there as well would
// leave it crawling at 30 across the patch after every such shove, which costs it far more
// than the player's nudge was worth, and its lap times would stop following from the mission.

#include "race/player_car.h"

#include <optional>
#include <string>
#include <string_view>

namespace skidline::race {

// The clockwise angle from straight up to a point (dx, dy) away, in degrees [0, 360). A point
// exactly above or below lies at 0 or 180, one exactly right or left at 90 or 270; for a point
// exactly here there is no bearing.
std::optional<double> bearingTo(double dx, double dy);

// The heading change the opponent acts on to face `bearing` from `heading`: the shorter way
// round, negative for a left turn. At exactly 180 degrees either way it turns the other way
// round from `bearing` - `heading`.
double shorterTurn(double bearing, double heading);

class OpponentDriver {
  public:
    // The race's reset, from the mission being raced (1 to 3 * maxMissions) and the settings.
    OpponentDriver(int missionNumber, double difficultyModifier, int maxMissions);

    // One frame (only while the race is playing). `waypoint` is the position of waypoint
    // `enemyTarget` in the path layer (nothing when the level lacks it: the opponent then drives
    // on straight ahead); `finishCount` is the opponent's finish-line count and `waypointCount`
    // the number of waypoints. After the last waypoint it starts the loop again while its race
    // is not complete, and stands still for good once it is; it does not move in the frame in
    // which it looks at its targets again.
    void drive(double dt, std::optional<Point> waypoint, bool onRoad, int finishCount,
               int waypointCount, Pose& pose);

    // The waypoint being driven to: "p" followed by `enemyTarget`.
    std::string targetName() const;
    // The opponent's car began to touch the object named `objectName`: reaching the current
    // waypoint moves the target on; any other waypoint does nothing. True when it moved on.
    bool touched(std::string_view objectName);

    double enemySpeed = 0;
    double enemyAccel = 0;
    double enemyCornerDrag = 0;  // slow-down while turning
    double enemyTopSpeed = 0;
    double enemySteer = 1.3;
    int enemyTarget = 1;
};

}  // namespace skidline::race
