#pragma once
// The cartoon treatment every object gets: a soft shadow cast down and to the right, a fill
// that is lighter toward the top-left light, a soft inner shade, and a dark outline.

#include <cairo.h>

#include <functional>

#include "canvas.h"
#include "color.h"
#include "palette.h"

namespace skidline::artgen {

// Adds a shape to the current path of the given context.
using PathFn = std::function<void(cairo_t*)>;

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// The light comes from the top-left: shadows fall this way, per unit of height above ground.
inline constexpr double kShadowDirX = 0.6, kShadowDirY = 0.8;

// A blurred shadow of the shape, offset by (dx, dy).
void castShadow(Canvas& canvas, const PathFn& shape, double dx, double dy, int blur,
                Color color = palette::kShadow);

// A gradient across the box from its top-left (lit) corner to its bottom-right corner.
cairo_pattern_t* litGradient(const Box& box, const Color& base, double light = 0.28,
                             double shade = 0.25);

// Fills the shape with the lit gradient of `base` over the box.
void fillLit(cairo_t* cr, const PathFn& shape, const Box& box, const Color& base,
             double light = 0.28, double shade = 0.25);

// Darkens the inside of the shape toward its rim, more on the side away from the light: the
// soft, rounded look. `width` is how far the shade reaches in; `shift` pushes it toward the
// bottom-right.
void innerShade(Canvas& canvas, const PathFn& shape, int width, double shift,
                Color color = palette::kOutline.withAlpha(0.35));

// Brightens the inside of the shape along its top-left rim.
void innerLight(Canvas& canvas, const PathFn& shape, int width, double shift,
                Color color = palette::kWhite.withAlpha(0.45));

// Strokes the shape's outline.
void outline(cairo_t* cr, const PathFn& shape, double width, Color color = palette::kOutline);

// A soft white sheen inside the shape: an ellipse blurred by its size, clipped to the shape.
void sheen(Canvas& canvas, const PathFn& shape, double cx, double cy, double rx, double ry,
           double angle, double alpha = 0.5);

}  // namespace skidline::artgen
