#pragma once
// A review picture of the road pieces laid over each other at odd angles on grass, the way
// the tracks use them, to check that they read as one road.

#include "artwork.h"

namespace skidline::artgen {

// Left blank when the set has no grass; pieces it lacks are left out.
Canvas roadScene(const ArtSet& art);

}  // namespace skidline::artgen
