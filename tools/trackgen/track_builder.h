#pragma once
// Lays a track's road, waypoints and barriers along its layout: a turtle starts on the first
// waypoint heading up the screen and takes the layout's steps. Two straights may be marked
// "fit"; their lengths are solved so that the turtle ends where it started.

#include "trackgen/layout.h"
#include "trackgen/track_catalogue.h"
#include "trackgen/track_plan.h"

namespace skidline::trackgen {

// Throws std::runtime_error when the layout cannot be laid (an unclosed loop, a straight longer
// than its pieces, a fit that would need a negative length).
// While authoring, pass `problems`: the track is then laid as far as it goes and what keeps it
// from closing is listed there instead.
TrackPlan layTrack(const Layout& layout, const TrackEntry& track,
                   std::vector<std::string>* problems = nullptr);

// Gives each bar one of the two barrier assets, "barrier_png" (long side up the screen) or
// "barrier_l_png" (long side across), as many of each as the track's table asks for, and adds
// them to the obstacles. A draft splits the bars it has when their number is wrong, and throws
// afterwards to say so.
void assignBarriers(TrackPlan& plan, const TrackEntry& track, bool draft = false);

}  // namespace skidline::trackgen
