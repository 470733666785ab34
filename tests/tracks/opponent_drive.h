#pragma once
// The race's own opponent (race::OpponentDriver) driven on a track's geometry without the
// engine: each frame it steers and moves as in a race, and it is told it touched its target
// waypoint when its outline overlaps that waypoint's square, as the race's sensors would.
// The checks use it to show that the opponent laps every track and never runs into a solid
// body, so nothing on the track can stop it for good.

#include <string>
#include <vector>

#include "tracks/track_geometry.h"

namespace skidline::tracks::testing {

struct DriveTrack {
    std::vector<P> waypoints;  // centres, in driving order
    P start;                   // the opponent's start position, heading up the screen
    Polygon carOutline;        // about the car's centre, nose up
    std::vector<Body> solids;
    std::vector<std::string> solidNames;
};

struct DriveReport {
    int lapsDriven = 0;
    double longestLegMs = 0;  // most time between touching one waypoint and the next
    int solidTouches = 0;     // frames in which the car overlapped a solid body
    std::string firstSolid;   // the first one it touched
    P firstTouchAt;
};

// Drives `laps` laps (or gives up after a generous time) at the opponent's settings for the
// mission (1 to 15), always at its on-road speed, which is the widest it can run.
DriveReport driveOpponent(const DriveTrack& track, int mission, int laps);

}  // namespace skidline::tracks::testing
