#pragma once
// The road pieces 0.png ... 6.png. Each is asphalt exactly over the area tools/common/
// road_pieces.h gives it (the track tool's sensor bodies cover the same area), with one shared
// texture and one shared soft edge along the road's sides, so pieces laid over each other at
// any angle read as one road.

#include "artwork.h"

namespace skidline::artgen {

void paintRoadPieces(ArtSet& art);

}  // namespace skidline::artgen
