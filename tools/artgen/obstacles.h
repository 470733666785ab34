#pragma once
// The track's obstacles: barrier.png and barrier_l.png (red and white crash barriers),
// obst1.png (a copse of trees), obst2.png (a hedge), obst3.png (a tyre wall), obst4.png (straw
// bales), obst5.png (a pond), rock1.png and rock3.png (boulders) and tree.png.

#include "artwork.h"

namespace skidline::artgen {

void paintObstacles(ArtSet& art);

}  // namespace skidline::artgen
