#pragma once
// The race's on-screen controls: acc.png (the accelerator pedal), arrow.png (steering, pointing
// right; the race turns it round for the left), reverse.png and pause.png.

#include "artwork.h"
#include "typeface.h"

namespace skidline::artgen {

void paintControls(ArtSet& art, const Typeface& face);

}  // namespace skidline::artgen
