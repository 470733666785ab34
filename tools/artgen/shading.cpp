/*
 * Gives flat shapes volume by painting a colour through blurred coverage masks. A shadow uses the
 * mask as it is; the inner shade and light use it inverted and clipped to the shape, so that
 * colour gathers at the rim. Shapes are callbacks that one effect may run several times, so they
 * must build the same path each time, in the canvas's pixel coordinates.
 */
#include "shading.h"

#include <algorithm>
#include <cmath>

#include "shapes.h"

namespace skidline::artgen {

namespace {

// A blurred coverage mask of the shape, optionally inverted (1 outside, fading to 0 inside).
// Only the part of the canvas the blur can reach is worked on: the shape's extents with a
// margin, clipped to the canvas. Beyond it the mask's edge value carries on.
struct Mask {
    Canvas canvas;
    int x = 0, y = 0;  // where the mask's corner lies on the target canvas
};

Mask blurredMask(const Canvas& like, const PathFn& shape, int blur, bool invert) {
    // Holds the path only while it is measured; fill extents ignore the surface size, so one pixel
    // is enough.
    Canvas scratch(1, 1, Canvas::Kind::Mask);
    shape(scratch.cr());
    double x0, y0, x1, y1;
    cairo_fill_extents(scratch.cr(), &x0, &y0, &x1, &y1);
    int margin = 2 * blur + 4;
    int left = std::max(0, static_cast<int>(std::floor(x0)) - margin);
    int top = std::max(0, static_cast<int>(std::floor(y0)) - margin);
    int right = std::min(like.width(), static_cast<int>(std::ceil(x1)) + margin);
    int bottom = std::min(like.height(), static_cast<int>(std::ceil(y1)) + margin);
    // A shape wholly off the canvas would give a negative size, so each side is kept at 1 or more.
    Mask mask{Canvas(std::max(1, right - left), std::max(1, bottom - top), Canvas::Kind::Mask),
              left, top};
    Canvas& m = mask.canvas;
    cairo_translate(m.cr(), -left, -top);
    shape(m.cr());
    cairo_set_source_rgba(m.cr(), 0, 0, 0, 1);
    cairo_fill(m.cr());
    blurMask(m, blur);
    // Once inverted, the mask is densest away from the shape, and paintThrough carries that edge
    // value outward.
    if (invert) {
        m.flush();
        uint8_t* data = m.data();
        for (int y = 0; y < m.height(); ++y) {
            uint8_t* row = data + static_cast<size_t>(y) * m.stride();
            for (int x = 0; x < m.width(); ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
        }
        m.markDirty();
    }
    return mask;
}

// Paints `color` through the mask shifted by (dx, dy), inside the clip only; edges of the
// mask are extended so a shift never lets the canvas border through.
void paintThrough(cairo_t* cr, const Mask& mask, double dx, double dy, const Color& color) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.canvas.surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t matrix;
    // A pattern matrix maps from the context to the mask, hence the minus signs: with mask.x 100
    // and dx 6, x 106 on the context reads column 0.
    cairo_matrix_init_translate(&matrix, -(mask.x + dx), -(mask.y + dy));
    cairo_pattern_set_matrix(pattern, &matrix);
    setSource(cr, color);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void castShadow(Canvas& canvas, const PathFn& shape, double dx, double dy, int blur, Color color) {
    Mask mask = blurredMask(canvas, shape, blur, false);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    // Nothing is clipped away under the shape, so the object itself has to be painted afterwards.
    paintThrough(cr, mask, dx, dy, color);
    cairo_restore(cr);
}

cairo_pattern_t* litGradient(const Box& box, const Color& base, double light, double shade) {
    // The caller owns the returned pattern and must destroy it, as fillLit does.
    cairo_pattern_t* p = cairo_pattern_create_linear(box.x, box.y, box.x + box.w, box.y + box.h);
    addStop(p, 0, base.lighter(light));
    addStop(p, 0.45, base);
    addStop(p, 1, base.darker(shade));
    return p;
}

void fillLit(cairo_t* cr, const PathFn& shape, const Box& box, const Color& base, double light,
             double shade) {
    cairo_pattern_t* p = litGradient(box, base, light, shade);
    // Shapes add to the current path, so leftovers from earlier drawing would be filled too.
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void innerShade(Canvas& canvas, const PathFn& shape, int width, double shift, Color color) {
    Mask mask = blurredMask(canvas, shape, width, true);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    // Moving the inverted mask up and left brings its dense outside in over the bottom-right rim;
    // a shift of 10 moves it by (-6, -8).
    paintThrough(cr, mask, -shift * kShadowDirX, -shift * kShadowDirY, color);
    cairo_restore(cr);
}

void innerLight(Canvas& canvas, const PathFn& shape, int width, double shift, Color color) {
    Mask mask = blurredMask(canvas, shape, width, true);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    // The opposite sign to innerShade, so the colour comes in over the top-left rim.
    paintThrough(cr, mask, shift * kShadowDirX, shift * kShadowDirY, color);
    cairo_restore(cr);
}

void outline(cairo_t* cr, const PathFn& shape, double width, Color color) {
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    setSource(cr, color);
    cairo_set_line_width(cr, width);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void sheen(Canvas& canvas, const PathFn& shape, double cx, double cy, double rx, double ry,
           double angle, double alpha) {
    // The mask holds the ellipse, while the shape serves only as the clip below. Radii 40 and 10
    // blur by 6, any fraction being cut off.
    Mask mask = blurredMask(
        canvas,
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, angle);
            ellipse(cr, 0, 0, rx, ry);
            cairo_restore(cr);
        },
        static_cast<int>(std::min(rx, ry) * 0.6), false);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    paintThrough(cr, mask, 0, 0, palette::kWhite.withAlpha(alpha));
    cairo_restore(cr);
}

}  // namespace skidline::artgen
