#pragma once
// Paints one car from its design, seen from straight above with the nose up: tyres, a body
// shaded as a rounded shell lit from the top-left, glasshouse, lights, livery and wing.

#include "canvas.h"
#include "car_design.h"

namespace skidline::artgen {

void paintCar(Canvas& canvas, const CarDesign& design);

}  // namespace skidline::artgen
