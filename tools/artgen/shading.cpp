#include "shading.h"

#include <cmath>

#include "shapes.h"

namespace skidline::artgen {

namespace {

// A blurred coverage mask of the shape, optionally inverted (1 outside, fading to 0 inside).
Canvas blurredMask(const Canvas& like, const PathFn& shape, int blur, bool invert) {
    Canvas mask(like.width(), like.height(), Canvas::Kind::Mask);
    shape(mask.cr());
    cairo_set_source_rgba(mask.cr(), 0, 0, 0, 1);
    cairo_fill(mask.cr());
    blurMask(mask, blur);
    if (invert) {
        mask.flush();
        uint8_t* data = mask.data();
        for (int y = 0; y < mask.height(); ++y) {
            uint8_t* row = data + static_cast<size_t>(y) * mask.stride();
            for (int x = 0; x < mask.width(); ++x) row[x] = static_cast<uint8_t>(255 - row[x]);
        }
        mask.markDirty();
    }
    return mask;
}

// Paints `color` through `mask` shifted by (dx, dy), inside the clip only; edges of the mask
// are extended so a shift never lets the canvas border through.
void paintThrough(cairo_t* cr, const Canvas& mask, double dx, double dy, const Color& color) {
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(mask.surface());
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_matrix_t matrix;
    cairo_matrix_init_translate(&matrix, -dx, -dy);
    cairo_pattern_set_matrix(pattern, &matrix);
    setSource(cr, color);
    cairo_mask(cr, pattern);
    cairo_pattern_destroy(pattern);
}

}  // namespace

void castShadow(Canvas& canvas, const PathFn& shape, double dx, double dy, int blur, Color color) {
    Canvas mask = blurredMask(canvas, shape, blur, false);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    paintThrough(cr, mask, dx, dy, color);
    cairo_restore(cr);
}

cairo_pattern_t* litGradient(const Box& box, const Color& base, double light, double shade) {
    cairo_pattern_t* p = cairo_pattern_create_linear(box.x, box.y, box.x + box.w, box.y + box.h);
    addStop(p, 0, base.lighter(light));
    addStop(p, 0.45, base);
    addStop(p, 1, base.darker(shade));
    return p;
}

void fillLit(cairo_t* cr, const PathFn& shape, const Box& box, const Color& base, double light,
             double shade) {
    cairo_pattern_t* p = litGradient(box, base, light, shade);
    cairo_new_path(cr);
    shape(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void innerShade(Canvas& canvas, const PathFn& shape, int width, double shift, Color color) {
    Canvas mask = blurredMask(canvas, shape, width, true);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
    paintThrough(cr, mask, -shift * kShadowDirX, -shift * kShadowDirY, color);
    cairo_restore(cr);
}

void innerLight(Canvas& canvas, const PathFn& shape, int width, double shift, Color color) {
    Canvas mask = blurredMask(canvas, shape, width, true);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_new_path(cr);
    shape(cr);
    cairo_clip(cr);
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
    Canvas mask = blurredMask(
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
