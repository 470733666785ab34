#pragma once
// One picture of every image with its file name and pixel size, for reviewing the art.

#include "artwork.h"
#include "typeface.h"

namespace skidline::artgen {

Canvas contactSheet(const ArtSet& art, const Typeface& face);

}  // namespace skidline::artgen
