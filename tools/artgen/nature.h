#pragma once
// Painters for living and natural things seen from above, shared by the obstacles: tree
// canopies, hedges and boulders.

#include "canvas.h"
#include "color.h"

namespace skidline::artgen {

// A round, leafy tree crown centred at (cx, cy) with its shadow cast down-right.
void paintTreeCrown(Canvas& canvas, double cx, double cy, double radius, unsigned seed, Color leaf);

// A boulder filling the box, faceted and lit from the top-left.
void paintBoulder(Canvas& canvas, double cx, double cy, double rx, double ry, unsigned seed);

}  // namespace skidline::artgen
