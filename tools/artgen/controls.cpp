/*
 * Draws the four race buttons from vector shapes at fixed pixel coordinates. Each shape is a
 * function that only adds a path, so the same outline can be replayed for shadow, fill, clip and
 * border. Layers go on from back to front, with the dark border last so it covers the edges of the
 * fill.
 */
#include "controls.h"

#include <cmath>
#include <numbers>

#include "button_style.h"
#include "lettering.h"
#include "palette.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

void paintPedal(ArtSet& art) {
    Canvas& c = art.add("acc");
    paintRoundButton(c, 84, 84, 78, palette::kUiGreen);
    cairo_t* cr = c.cr();
    // The pedal: a ribbed plate, slightly narrower at its foot.
    PathFn plate = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 84, 78);
        // Restoring the matrix afterwards does not disturb the path, which cairo keeps outside the
        // saved state.
        smoothClosed(k, {{-28, -44}, {28, -44}, {32, 38}, {-32, 38}}, 0.25);
        cairo_restore(k);
    };
    castShadow(c, plate, 3, 5, 3, palette::kShadow.withAlpha(0.5));
    // The box matches the plate's corners after the translation: x from 52 to 116 and y from 34 to
    // 116. Moving the plate means moving this box too.
    fillLit(cr, plate, {52, 34, 64, 82}, Color::hex(0xdfe3ea), 0.4, 0.3);
    cairo_save(cr);
    cairo_new_path(cr);
    plate(cr);
    cairo_clip(cr);
    for (int i = 0; i < 5; ++i) {
        // The ribs start at 46, 61, 76, 91 and 106, so the last ends at 112, just inside the
        // plate's foot.
        double y = 46 + i * 15;
        roundedRect(cr, 62, y, 44, 6, 3);
    }
    setSource(cr, palette::kOutline.withAlpha(0.55));
    cairo_fill(cr);
    // Ends the clip before the border is stroked; otherwise its outer half would be cut off.
    cairo_restore(cr);
    outline(cr, plate, 3.5);
}

void paintSteeringArrow(ArtSet& art) {
    Canvas& c = art.add("arrow");
    PathFn arrow = [](cairo_t* k) {
        cairo_save(k);
        cairo_translate(k, 82, 72);
        smoothClosed(k, {{-70, -26}, {4, -26}, {4, -62}, {74, 0}, {4, 62}, {4, 26}, {-70, 26}},
                     0.12);
        cairo_restore(k);
    };
    castShadow(c, arrow, 4, 6, 5, palette::kShadow.withAlpha(0.5));
    // The box is the arrow's extent, 12 to 156 across and 10 to 134 down.
    fillLit(c.cr(), arrow, {12, 10, 144, 124}, palette::kUiYellow, 0.4, 0.3);
    innerLight(c, arrow, 8, 3, palette::kWhite.withAlpha(0.5));
    innerShade(c, arrow, 8, 3, palette::kOutline.withAlpha(0.3));
    outline(c.cr(), arrow, 5);
}

void paintReverse(ArtSet& art, const Typeface& face) {
    Canvas& c = art.add("reverse");
    paintRoundButton(c, 64, 64, 58, palette::kUiRed);
    // A curved arrow turning back round the gear letter.
    cairo_t* cr = c.cr();
    cairo_new_path(cr);
    // Sweeps 270 degrees clockwise on screen, leaving the gap at the top.
    cairo_arc(cr, 64, 58, 38, -0.35 * std::numbers::pi, 1.15 * std::numbers::pi);
    setSource(cr, palette::kOutline);
    cairo_set_line_width(cr, 13);
    // The path is kept for the narrower white stroke, which leaves a dark rim of 3.5 on each side.
    cairo_stroke_preserve(cr);
    setSource(cr, palette::kWhite);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    double a = -0.35 * std::numbers::pi;
    // The arc's starting point, at about (81, 24), so the head sits on the open end of the stroke.
    Vec tip{64 + 38 * std::cos(a), 58 + 38 * std::sin(a)};
    PathFn head = [tip](cairo_t* k) {
        polygon(k, {{tip.x - 12, tip.y - 12}, {tip.x + 14, tip.y - 4}, {tip.x - 2, tip.y + 16}});
    };
    cairo_new_path(cr);
    head(cr);
    setSource(cr, palette::kWhite);
    cairo_fill(cr);
    outline(cr, head, 3);
    LetterStyle style;
    style.outlineWidth = 4;
    drawCentred(c, face, "R", 64, 58, 46, style);
}

void paintPause(ArtSet& art) {
    Canvas& c = art.add("pause");
    paintRoundButton(c, 50, 50, 46, palette::kUiBlue);
    PathFn bars = [](cairo_t* k) {
        roundedRect(k, 33, 27, 12, 38, 4);
        roundedRect(k, 55, 27, 12, 38, 4);
    };
    cairo_new_path(c.cr());
    bars(c.cr());
    setSource(c.cr(), palette::kWhite);
    cairo_fill(c.cr());
    outline(c.cr(), bars, 3.5);
}

}  // namespace

void paintControls(ArtSet& art, const Typeface& face) {
    paintPedal(art);
    paintSteeringArrow(art);
    paintReverse(art, face);
    paintPause(art);
}

}  // namespace skidline::artgen
