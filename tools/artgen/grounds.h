#pragma once
// The ground tiles the race lays 50 x 50 under each track: grass.png, bg1.png ... bg4.png and
// grass1.png, 590 x 590 and seamless on all four edges.

#include "artwork.h"

namespace skidline::artgen {

inline constexpr int kTileSize = 590;

void paintGrounds(ArtSet& art);

}  // namespace skidline::artgen
