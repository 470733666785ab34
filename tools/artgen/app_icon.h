#pragma once
// The game's application icon (window, desktop menus): a car drifting through a bend,
// painted at each size the desktops ask for rather than scaled down from one picture.

#include <vector>

#include "artwork.h"

namespace skidline::artgen {

// The square sizes written as "icons/skidline_<size>.png".
const std::vector<int>& appIconSizes();

void paintAppIcons(ArtSet& art);

}  // namespace skidline::artgen
