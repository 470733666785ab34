#pragma once
// Scatters the obstacles a layout does not place itself: beside the road, clear of the
// waypoint loop, off the asphalt, apart from each other, inside the track's span box. The same
// seed always gives the same scenery.

#include "trackgen/layout.h"
#include "trackgen/track_catalogue.h"
#include "trackgen/track_plan.h"

namespace skidline::trackgen {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The box the track's objects must fit in: the layout's, or one of the track's span centred on
// what is laid so far.
Box spanBox(const TrackPlan& plan, const Layout& layout, const TrackEntry& track);

// Throws std::runtime_error when the obstacles cannot all be placed.
void scatterObstacles(TrackPlan& plan, const Layout& layout, const TrackEntry& track);

}  // namespace skidline::trackgen
