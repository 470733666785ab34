#pragma once
// Path builders shared by the painters. Each adds a closed sub-path to the current path.

#include <cairo.h>

#include <vector>

namespace skidline::artgen {

struct Vec {
    double x = 0, y = 0;
};

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
// A smooth closed curve through the points (Catmull-Rom turned into Bezier pieces).
void smoothClosed(cairo_t* cr, const std::vector<Vec>& points, double tension = 1.0);
// A lumpy round outline (bushes, rocks, puddles): radius varies by up to `wobble` of r.
std::vector<Vec> lumpyRing(double cx, double cy, double rx, double ry, int points, double wobble,
                           unsigned seed);
void polygon(cairo_t* cr, const std::vector<Vec>& points);

}  // namespace skidline::artgen
