/*
 * Paints the application icon afresh at each listed size, in layers from back to front: tile,
 * road, skid marks, car. Every measure is a fraction of the side n, so the sizes share one
 * composition. Road, skids and car all take their position from the same bend constants, so moving
 * the bend moves them together. paintTile must come first, because it leaves a clip that trims the
 * later layers to the rounded corners.
 */
#include "app_icon.h"

#include <cmath>
#include <numbers>
#include <string>

#include "car_design.h"
#include "car_painter.h"
#include "palette.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

constexpr double kPi = std::numbers::pi;

// The bend the car drifts through: an arc round a centre below-left of the tile.
constexpr double kBendX = 0.08, kBendY = 1.02, kBendRadius = 0.72, kRoadWidth = 0.34;

void paintTile(cairo_t* cr, double n) {
    roundedRect(cr, 0, 0, n, n, 0.2 * n);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, n);
    addStop(sky, 0, Color::hex(0x3d5bd9));
    addStop(sky, 1, Color::hex(0x141c52));
    cairo_set_source(cr, sky);
    // The path is kept after filling so that the same outline can become the clip. The caller's
    // save and restore around each icon ends that clip.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    cairo_clip(cr);
}

void paintBend(cairo_t* cr, double n) {
    const double cx = kBendX * n, cy = kBendY * n, r = kBendRadius * n;
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, -kPi * 0.75, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Kerbs, asphalt, then the dashed centre line.
    cairo_set_line_width(cr, (kRoadWidth + 0.05) * n);
    setSource(cr, palette::kWhite);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, kRoadWidth * n);
    setSource(cr, Color::hex(0x4a4d57));
    cairo_stroke_preserve(cr);
    const double dash[] = {0.07 * n, 0.06 * n};
    cairo_set_dash(cr, dash, 2, 0);
    // The floor of one pixel matters at size 48, where 0.02 n is only 0.96.
    cairo_set_line_width(cr, std::max(1.0, 0.02 * n));
    setSource(cr, Color::hex(0xf2f2e6, 0.85));
    cairo_stroke(cr);
    // Dashes stay set on the context, so without this reset the skid marks would be dashed too.
    cairo_set_dash(cr, nullptr, 0, 0);
}

// Two tyre tracks swinging out behind the car along the outside of the bend.
void paintSkid(cairo_t* cr, double n) {
    const double cx = kBendX * n, cy = kBendY * n;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, std::max(1.0, 0.045 * n));
    for (double offset : {-0.07, 0.07}) {
        const double r = (kBendRadius + offset) * n;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, -kPi * 0.72, -kPi * 0.34);
        setSource(cr, Color::hex(0x0b0b0e, 0.9));
        cairo_stroke(cr);
    }
}

void paintCarOnTile(cairo_t* cr, double n) {
    Canvas car(kCarWidth, kCarHeight);
    paintCar(car, carDesigns()[9]);
    // On the bend at about one o'clock, nose following the road, tail kicked out.
    const double a = -kPi * 0.3;
    const double x = kBendX * n + kBendRadius * n * std::cos(a);
    const double y = kBendY * n + kBendRadius * n * std::sin(a);
    const double scale = 0.58 * n / kCarHeight;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // A quarter turn past the radius gives the road's tangent, and 0.45 radians more is the drift:
    // about 62 degrees clockwise in total.
    cairo_rotate(cr, a + kPi / 2 + 0.45);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, car.surface(), -kCarWidth / 2.0, -kCarHeight / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BEST);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

const std::vector<int>& appIconSizes() {
    static const std::vector<int> sizes{48, 64, 128, 256, 512};
    return sizes;
}

void paintAppIcons(ArtSet& art) {
    for (int size : appIconSizes()) {
        Canvas& canvas = art.add("icons/skidline_" + std::to_string(size) + ".png", size, size);
        cairo_t* cr = canvas.cr();
        const double n = size;
        cairo_save(cr);
        paintTile(cr, n);
        paintBend(cr, n);
        paintSkid(cr, n);
        paintCarOnTile(cr, n);
        cairo_restore(cr);
    }
}

}  // namespace skidline::artgen
