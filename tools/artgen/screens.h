#pragma once
// Whole-screen pictures: icon.png (the title logo), bg.png (the menu backdrop, larger than
// the 1280 x 720 screen so wide and tall displays stay covered) and ad.png (the full-screen
// picture of the in-house interstitial).

#include "artwork.h"
#include "typeface.h"

namespace skidline::artgen {

void paintScreens(ArtSet& art, const Typeface& face);

}  // namespace skidline::artgen
