/*
 * Turns sizes and point lists into closed Cairo paths, leaving fill and stroke to the caller. Each
 * builder starts a new sub-path, so no stray line runs in from earlier drawing.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"

namespace skidline::artgen {

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // Caps the radius at half the shorter side: 40 x 10 with radius 8 gets 5, making the short
    // ends half circles.
    double r = std::min(radius, std::min(w, h) / 2);
    const double pi = std::numbers::pi;
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
    cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
    cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Neither radius may be 0, as Cairo rejects such a scale. The restore comes before any stroke,
    // so line width is not stretched.
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_close_path(cr);
    cairo_restore(cr);
}

void smoothClosed(cairo_t* cr, const std::vector<Vec>& p, double tension) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    double k = tension / 6;
    for (size_t i = 0; i < n; ++i) {
        // Adding n before subtracting keeps the unsigned index from wrapping below 0; for i = 0 it
        // picks the last point.
        const Vec& p0 = p[(i + n - 1) % n];
        const Vec& p1 = p[i];
        const Vec& p2 = p[(i + 1) % n];
        const Vec& p3 = p[(i + 2) % n];
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k,
                       p2.x - (p3.x - p1.x) * k, p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    cairo_close_path(cr);
}

std::vector<Vec> lumpyRing(double cx, double cy, double rx, double ry, int points, double wobble,
                           unsigned seed) {
    std::vector<Vec> ring;
    Random random(seed);
    for (int i = 0; i < points; ++i) {
        // The jitter is at most 0.2 of a step, so the points stay in order: with 8 points, 45
        // degrees apart, neighbours keep at least 27.
        double t = 2 * std::numbers::pi * (i + random.uniform(-0.2, 0.2)) / points;
        double scale = 1 + random.uniform(-wobble, wobble);
        ring.push_back({cx + rx * scale * std::cos(t), cy + ry * scale * std::sin(t)});
    }
    return ring;
}

void polygon(cairo_t* cr, const std::vector<Vec>& points) {
    if (points.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
}

}  // namespace skidline::artgen
