/*
 * Measures text and paints it with a shadow, an outline and a vertical gradient. Positions are
 * worked out from the ink, the area the letters really cover, not from their advance widths, so
 * text looks centred whatever its side bearings. The centring function only converts a centre into
 * a baseline origin and leaves the painting to the function that draws at an origin.
 */
#include "lettering.h"

#include <algorithm>

#include "shading.h"

namespace skidline::artgen {

// The result is relative to the text's origin, so y is negative for letters that rise above the
// baseline.
Ink measureInk(const Typeface& face, const std::string& text, double size) {
    Canvas scratch(4, 4);
    face.use(scratch.cr(), size);
    cairo_text_extents_t e;
    cairo_text_extents(scratch.cr(), text.c_str(), &e);
    return {e.x_bearing, e.y_bearing, e.width, e.height};
}

double fitSize(const Typeface& face, const std::string& text, double maxW, double maxH,
               double maxSize, double outlineWidth) {
    // Ink grows in proportion to the font size, so one measurement at 100 is enough: ink 200 wide
    // in a space of 110 with an outline of 10 gives size 50. The outline is subtracted first
    // because it does not grow with the text.
    Ink ink = measureInk(face, text, 100);
    double byWidth = (maxW - outlineWidth) / ink.w * 100;
    double byHeight = (maxH - outlineWidth) / ink.h * 100;
    return std::min({maxSize, byWidth, byHeight});
}

void drawCentred(Canvas& canvas, const Typeface& face, const std::string& text, double cx,
                 double cy, double size, const LetterStyle& style) {
    Ink ink = measureInk(face, text, size);
    // Solves for the origin that puts the ink's middle on the centre: with cx = 64, ink.x = 2 and
    // ink.w = 40, x becomes 42.
    drawAt(canvas, face, text, cx - ink.x - ink.w / 2, cy - ink.y - ink.h / 2, size, style);
}

void drawAt(Canvas& canvas, const Typeface& face, const std::string& text, double x, double y,
            double size, const LetterStyle& style) {
    cairo_t* cr = canvas.cr();
    Ink ink = measureInk(face, text, size);
    double middle = x + ink.x + ink.w / 2;
    // The path is built under the squeeze; the outline is stroked without it, so it keeps
    // its width all round.
    auto path = [&](cairo_t* c) {
        cairo_save(c);
        // Squeezes about the ink's middle, so narrowed text stays centred: at 0.5, a point 20 to
        // the right of the middle ends up 10 to the right.
        cairo_translate(c, middle, 0);
        cairo_scale(c, style.squeeze, 1);
        cairo_translate(c, -middle, 0);
        face.use(c, size);
        cairo_move_to(c, x, y);
        cairo_text_path(c, text.c_str());
        cairo_restore(c);
    };
    if (style.shadow > 0)
        castShadow(
            canvas,
            [&](cairo_t* c) {
                path(c);
                cairo_set_line_width(c, style.outlineWidth);
                cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke_preserve(c);
            },
            style.shadow * kShadowDirX, style.shadow * kShadowDirY, static_cast<int>(style.shadow),
            palette::kShadow);

    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    setSource(cr, style.outline);
    // The fill covers the inner half of the stroke, so a doubled width leaves the full
    // outlineWidth visible outside the letters.
    cairo_set_line_width(cr, style.outlineWidth * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // The gradient runs from the top to the bottom of this text's ink, so low and tall letters
    // both show the full range.
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, y + ink.y, 0, y + ink.y + ink.h);
    addStop(fill, 0, style.top);
    addStop(fill, 1, style.bottom);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
    cairo_restore(cr);
}

}  // namespace skidline::artgen
