#pragma once
// The menu buttons and badges: race.png and garage.png (the main menu), back.png, buy.png,
// drive.png, go.png, the tier buttons normal.png, fast.png and furious.png, the browsing
// arrows left.png and right.png, locked.png, arrow2.png, gp.png (the leaderboard) and upgr.png
// (one rating bar).

#include "artwork.h"
#include "typeface.h"

namespace skidline::artgen {

void paintButtons(ArtSet& art, const Typeface& face);

}  // namespace skidline::artgen
