#pragma once
// Whether a track is sealed: from the start, with the blockade standing, no drive on the road or
// off it reaches the finish line.

#include <string>
#include <vector>

#include "trackgen/level_model.h"
#include "trackgen/reach.h"

namespace skidline::trackgen {

// The level's bodies as the race builds them: what stops the player's car (the blockade
// included), the unlock bar and the finish line.
reach::Scene sceneOf(const Level& level);

// What keeps the region from sealing the track; empty when it is sealed.
std::vector<std::string> sealFaults(const reach::Region& region);

}  // namespace skidline::trackgen
