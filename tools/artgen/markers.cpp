#include "markers.h"

#include <cmath>

#include "palette.h"
#include "shading.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

// Black and white squares over the whole image, painted on the road like a decal.
void paintFinish(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    const int columns = 20, rows = 7;
    double w = canvas.width() / static_cast<double>(columns);
    double h = canvas.height() / static_cast<double>(rows);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            setSource(cr, (i + j) % 2 ? Color::hex(0x1e1f2b) : Color::hex(0xf6f6f2));
            // Whole pixels, so neighbouring squares meet without a blurred seam.
            double x0 = std::round(i * w), x1 = std::round((i + 1) * w);
            double y0 = std::round(j * h), y1 = std::round((j + 1) * h);
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_fill(cr);
        }
}

// A bar with diagonal stripes of two colours and rounded ends.
void paintStripedBar(Canvas& canvas, const Color& a, const Color& b) {
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    Box box{4, 6, w - 14, h - 18};
    PathFn bar = [&](cairo_t* c) { roundedRect(c, box.x, box.y, box.w, box.h, box.h / 2); };
    castShadow(canvas, bar, 4, 6, 4, palette::kShadow.withAlpha(0.45));
    cairo_save(cr);
    cairo_new_path(cr);
    bar(cr);
    cairo_clip(cr);
    setSource(cr, a);
    cairo_paint(cr);
    const double stripe = 40;
    for (double x = -h; x < w + h; x += 2 * stripe) {
        cairo_move_to(cr, x, h);
        cairo_line_to(cr, x + stripe, h);
        cairo_line_to(cr, x + stripe + h, 0);
        cairo_line_to(cr, x + h, 0);
        cairo_close_path(cr);
    }
    setSource(cr, b);
    cairo_fill(cr);
    // Round the bar: light along the top, shade along the bottom.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
    addStop(p, 0, palette::kWhite.withAlpha(0.45));
    addStop(p, 0.4, palette::kWhite.withAlpha(0));
    addStop(p, 0.7, palette::kOutline.withAlpha(0));
    addStop(p, 1, palette::kOutline.withAlpha(0.35));
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    outline(cr, bar, 3.5);
}

// The waypoint: a see-through square with a dashed border and a dot at its centre.
void paintPoint(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double s = canvas.width();
    setSource(cr, palette::kUiBlue.withAlpha(0.22));
    cairo_rectangle(cr, 0, 0, s, s);
    cairo_fill(cr);
    double dash[] = {22, 14};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_rectangle(cr, 4, 4, s - 8, s - 8);
    setSource(cr, palette::kWhite.withAlpha(0.8));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    ellipse(cr, s / 2, s / 2, 16, 16);
    setSource(cr, palette::kUiBlue);
    cairo_fill_preserve(cr);
    setSource(cr, palette::kWhite);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Two faint dark stripes, one under each side's wheels, soft at both ends so marks laid one
// after another run together into tracks.
void paintMarks(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    double w = canvas.width(), h = canvas.height();
    for (double x : {w * 0.14, w * 0.86 - 11}) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        addStop(p, 0, palette::kOutline.withAlpha(0));
        addStop(p, 0.3, palette::kOutline.withAlpha(0.32));
        addStop(p, 0.7, palette::kOutline.withAlpha(0.32));
        addStop(p, 1, palette::kOutline.withAlpha(0));
        roundedRect(cr, x, 0, 11, h, 3);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
}

}  // namespace

void paintMarkers(ArtSet& art) {
    paintFinish(art.add("finish"));
    paintStripedBar(art.add("blockade"), palette::kKerbRed, palette::kKerbWhite);
    paintStripedBar(art.add("unlock"), palette::kUiGreen, palette::kKerbWhite);
    paintPoint(art.add("point"));
    paintMarks(art.add("marks"));
}

}  // namespace skidline::artgen
