#pragma once
// Track markers: finish.png (the chequered line), blockade.png and unlock.png (bars across the
// road), point.png (the opponent's waypoint square) and marks.png (a pair of tyre tracks).

#include "artwork.h"

namespace skidline::artgen {

void paintMarkers(ArtSet& art);

}  // namespace skidline::artgen
