/*
 * Paints the shared button look: a face raised over a darker lip, with a shadow, gradient, gloss
 * and outline, and the lettering on top. The rounded and round variants only build two path
 * functions and a face box, and paintFace does all the layering for both. The word is a separate
 * call that must come after the face.
 */
#include "button_style.h"

#include "lettering.h"
#include "palette.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

// Layers go from back to front. The face is painted over the lip and its outline, leaving only the
// lip's lower rim in view. The face's own outline comes last so that gradient and gloss don't
// cover it.
void paintFace(Canvas& canvas, const PathFn& face, const PathFn& lip, const Box& faceBox,
               const Color& color) {
    cairo_t* cr = canvas.cr();
    castShadow(
        canvas,
        [&](cairo_t* c) {
            face(c);
            lip(c);
        },
        3, 5, 5, palette::kShadow.withAlpha(0.5));
    cairo_new_path(cr);
    lip(cr);
    setSource(cr, color.darker(0.45));
    cairo_fill(cr);
    outline(cr, lip, 4);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, faceBox.y, 0, faceBox.y + faceBox.h);
    addStop(p, 0, color.lighter(0.3));
    addStop(p, 0.55, color);
    addStop(p, 1, color.darker(0.15));
    cairo_new_path(cr);
    face(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    innerLight(canvas, face, 6, 2, palette::kWhite.withAlpha(0.45));
    // Gloss over the upper part of the face.
    cairo_save(cr);
    cairo_new_path(cr);
    face(cr);
    // Clipping to the face keeps the gloss inside rounded or elliptical edges, since the gloss
    // patch itself is a plain rounded rectangle.
    cairo_clip(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, faceBox.y, 0, faceBox.y + faceBox.h * 0.5);
    addStop(g, 0, palette::kWhite.withAlpha(0.4));
    addStop(g, 1, palette::kWhite.withAlpha(0.05));
    roundedRect(cr, faceBox.x + faceBox.w * 0.06, faceBox.y + 4, faceBox.w * 0.88, faceBox.h * 0.42,
                faceBox.h * 0.2);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    outline(cr, face, 4);
}

}  // namespace

void paintButtonFace(Canvas& canvas, const Box& box, double radius, const Color& color) {
    // Face and lip have equal size, offset by kButtonLip. A box 282 high at y 6 has its face from
    // 6 to 281 and its lip from 13 to 288.
    Box face{box.x, box.y, box.w, box.h - kButtonLip};
    PathFn facePath = [=](cairo_t* c) { roundedRect(c, face.x, face.y, face.w, face.h, radius); };
    PathFn lipPath = [=](cairo_t* c) {
        roundedRect(c, box.x, box.y + kButtonLip, box.w, box.h - kButtonLip, radius);
    };
    paintFace(canvas, facePath, lipPath, face, color);
}

void paintRoundButton(Canvas& canvas, double cx, double cy, double r, const Color& color) {
    PathFn facePath = [=](cairo_t* c) {
        // Both ellipses are flattened by half the lip and shifted by the same amount in opposite
        // directions, so together they span exactly cy - r to cy + r.
        ellipse(c, cx, cy - kButtonLip / 2, r, r - kButtonLip / 2);
    };
    PathFn lipPath = [=](cairo_t* c) {
        ellipse(c, cx, cy + kButtonLip / 2, r, r - kButtonLip / 2);
    };
    paintFace(canvas, facePath, lipPath, {cx - r, cy - r, 2 * r, 2 * r - kButtonLip}, color);
}

void paintButtonWord(Canvas& canvas, const Typeface& face, const std::string& word, const Box& box,
                     double maxSize) {
    LetterStyle style;
    style.bottom = Color::hex(0xeef2ff);
    style.outlineWidth = 5;
    style.shadow = 3;
    double size = fitSize(face, word, box.w, box.h, maxSize, 2 * style.outlineWidth + 4);
    drawCentred(canvas, face, word, box.x + box.w / 2, box.y + box.h / 2, size, style);
}

}  // namespace skidline::artgen
