#pragma once
// The car images: car10.png ... car20.png (the garage's cars 1 to 11), car5.png (the opponent)
// and car1b.png, all 128 x 256 with the nose up.

#include "artwork.h"

namespace skidline::artgen {

void paintCars(ArtSet& art);

}  // namespace skidline::artgen
