/*
 * Paints the interface pictures: word buttons, browse arrows, the lock, the tier marker, the
 * leaderboard button and the rating bar. Each painter gets its canvas from the ArtSet, then works
 * from back to front, as later layers hide the edges of earlier ones. Shapes are written as path
 * functions so that shadow, fill, inner light and outline all follow the same contour. Coordinates
 * are mostly fixed pixels, so a picture whose size comes from the image table has to be redrawn
 * here if that size changes.
 */
#include "buttons.h"

#include <cmath>
#include <numbers>

#include "button_style.h"
#include "car_design.h"
#include "car_painter.h"
#include "palette.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

void wordButton(ArtSet& art, const Typeface& face, const std::string& file, const std::string& word,
                int w, int h, const Color& color) {
    Canvas& c = art.add("Images/" + file, w, h);
    // The box leaves 4 pixels at the left and top but 8 at the right and bottom, where the shadow
    // falls. For 240 by 104 the button is 228 by 92.
    Box box{4, 4, w - 12.0, h - 12.0};
    paintButtonFace(c, box, box.h * 0.32, color);
    // The height left for the word excludes the lip, so the word is centred on the face: 92 - 7 -
    // 12 = 73 for a button 92 high.
    paintButtonWord(c, face, word, {box.x + 16, box.y + 6, box.w - 32, box.h - kButtonLip - 12},
                    box.h * 0.62);
}

// A chequered flag waving on its pole.
void chequeredFlag(Canvas& canvas, double x, double y, double w, double h) {
    cairo_t* cr = canvas.cr();
    const int columns = 6, rows = 4;
    // Maps cloth coordinates, 0 to 1 each way, to the canvas. The ripple is multiplied by u, so
    // the edge at the pole stays still: it shifts the cloth by 0.03 h at u = 0.25 and by -0.09 h
    // at u = 0.75.
    auto at = [&](double u, double v) -> Vec {
        return {x + u * w, y + v * h + std::sin(u * 2 * std::numbers::pi) * h * 0.12 * u};
    };
    PathFn flag = [&](cairo_t* c) {
        std::vector<Vec> edge;
        // Twelve steps are twice the six columns, so the outline passes through every corner of
        // the squares along the top and bottom. The second loop runs backwards to go round the
        // cloth without crossing itself.
        for (int i = 0; i <= 12; ++i) edge.push_back(at(i / 12.0, 0));
        for (int i = 12; i >= 0; --i) edge.push_back(at(i / 12.0, 1));
        polygon(c, edge);
    };
    PathFn pole = [&](cairo_t* c) { roundedRect(c, x - 9, y - 8, 9, h * 1.9, 4); };
    castShadow(
        canvas,
        [&](cairo_t* c) {
            flag(c);
            pole(c);
        },
        5, 7, 5);
    fillLit(cr, pole, {x - 9, y, 9, h}, Color::hex(0xc9ccd6), 0.4, 0.3);
    outline(cr, pole, 3);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            Vec a = at(i / double(columns), j / double(rows));
            Vec b = at((i + 1) / double(columns), j / double(rows));
            Vec c2 = at((i + 1) / double(columns), (j + 1) / double(rows));
            Vec d = at(i / double(columns), (j + 1) / double(rows));
            polygon(cr, {a, b, c2, d});
            setSource(cr, (i + j) % 2 ? Color::hex(0x1e1f2b) : Color::hex(0xfafafa));
            cairo_fill(cr);
        }
    // Folds: the flag is brighter where it faces the light.
    cairo_save(cr);
    // The clip keeps the shading on the cloth, because cairo_paint would otherwise cover the whole
    // canvas.
    cairo_new_path(cr);
    flag(cr);
    cairo_clip(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(x, 0, x + w, 0);
    for (int i = 0; i <= 8; ++i) {
        double u = i / 8.0;
        // The slope runs from 1 at the pole to -1 in the middle and back to 1. Positive values lay
        // on white and negative ones dark, with the sign flipped to keep alpha positive: at u =
        // 0.5 it is 0.3.
        double slope = std::cos(u * 2 * std::numbers::pi);
        addStop(p, u,
                slope > 0 ? palette::kWhite.withAlpha(0.25 * slope)
                          : palette::kOutline.withAlpha(-0.3 * slope));
    }
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    outline(cr, flag, 3.5);
}

void paintRaceButton(ArtSet& art, const Typeface& face) {
    Canvas& c = art.add("race");
    Box box{6, 6, 402, 282};
    paintButtonFace(c, box, 46, palette::kUiRed);
    chequeredFlag(c, 142, 30, 170, 104);
    // The word has to follow the flag: the pole reaches down to about y 220, well into the word's
    // box, which starts at 170.
    paintButtonWord(c, face, "RACE", {40, 170, 330, 96}, 96);
}

void paintGarageButton(ArtSet& art, const Typeface& face) {
    Canvas& c = art.add("garage");
    Box box{6, 6, 402, 282};
    paintButtonFace(c, box, 46, palette::kUiBlue);
    // One of the garage's cars, side on across the button.
    Canvas car(kCarWidth, kCarHeight);
    paintCar(car, carDesigns()[5]);
    cairo_t* cr = c.cr();
    cairo_save(cr);
    // Transforms apply to the picture in reverse order: the car is centred on the origin, shrunk,
    // turned a quarter, then moved to (210, 92).
    cairo_translate(cr, 210, 92);
    cairo_rotate(cr, std::numbers::pi / 2);
    cairo_scale(cr, 0.86, 0.86);
    cairo_set_source_surface(cr, car.surface(), -kCarWidth / 2.0, -kCarHeight / 2.0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    paintButtonWord(c, face, "GARAGE", {34, 170, 342, 96}, 96);
}

void paintBrowseArrow(ArtSet& art, const std::string& file, bool right) {
    Canvas& c = art.add("Images/" + file, 124, 132);
    paintRoundButton(c, 60, 62, 54, palette::kUiYellow);
    double s = right ? 1 : -1;
    // The left arrow is the right one mirrored about x = 60, its tip at 40 instead of 80. The
    // restore undoes only the transform; the path stays, already in canvas position, so the
    // outline isn't affected by the scale. The chevron's y of 58 suits the raised face, centred at
    // 58.5, not the whole button at 62.
    PathFn chevron = [=](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 60, 58);
        cairo_scale(cr, s, 1);
        polygon(cr, {{-14, -30}, {20, 0}, {-14, 30}, {-24, 20}, {-2, 0}, {-24, -20}});
        cairo_restore(cr);
    };
    castShadow(c, chevron, 2, 3, 2, palette::kShadow.withAlpha(0.4));
    cairo_new_path(c.cr());
    chevron(c.cr());
    setSource(c.cr(), palette::kWhite);
    cairo_fill(c.cr());
    outline(c.cr(), chevron, 4);
}

void paintLock(ArtSet& art) {
    Canvas& c = art.add("locked");
    cairo_t* cr = c.cr();
    PathFn shackle = [](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_arc(k, 40, 38, 20, std::numbers::pi, 2 * std::numbers::pi);
        cairo_line_to(k, 60, 50);
        cairo_line_to(k, 50, 50);
        cairo_line_to(k, 50, 38);
        // The inner arc runs back the other way, so the contour goes round a band 10 thick instead
        // of filling the arch.
        cairo_arc_negative(k, 40, 38, 10, 0, std::numbers::pi);
        cairo_line_to(k, 30, 50);
        cairo_line_to(k, 20, 50);
        cairo_close_path(k);
    };
    PathFn body = [](cairo_t* k) { roundedRect(k, 8, 44, 64, 48, 10); };
    castShadow(
        c,
        [&](cairo_t* k) {
            shackle(k);
            body(k);
        },
        3, 5, 3);
    fillLit(cr, shackle, {20, 18, 40, 32}, Color::hex(0xc9ccd6), 0.4, 0.35);
    outline(cr, shackle, 3);
    // The body starts at y 44 while the shackle's legs end at 50, so painting it second hides
    // their ends and outline.
    fillLit(cr, body, {8, 44, 64, 48}, palette::kUiYellow, 0.35, 0.3);
    innerLight(c, body, 5, 2);
    outline(cr, body, 3.5);
    PathFn hole = [](cairo_t* k) {
        ellipse(k, 40, 62, 7, 7);
        roundedRect(k, 37, 62, 6, 16, 2);
    };
    cairo_new_path(cr);
    hole(cr);
    setSource(cr, palette::kOutline);
    cairo_fill(cr);
}

void paintTierMarker(ArtSet& art) {
    Canvas& c = art.add("arrow2");
    PathFn arrow = [](cairo_t* k) {
        polygon(k, {{6, 24}, {44, 24}, {44, 6}, {86, 36}, {44, 66}, {44, 48}, {6, 48}});
    };
    castShadow(c, arrow, 3, 5, 3);
    fillLit(c.cr(), arrow, {6, 6, 80, 60}, palette::kUiYellow, 0.35, 0.3);
    innerLight(c, arrow, 5, 2);
    outline(c.cr(), arrow, 4);
}

void trophy(Canvas& c, double cx, double cy, double s) {
    cairo_t* cr = c.cr();
    PathFn cup = [=](cairo_t* k) {
        cairo_new_sub_path(k);
        cairo_move_to(k, cx - 24 * s, cy - 26 * s);
        cairo_line_to(k, cx + 24 * s, cy - 26 * s);
        cairo_curve_to(k, cx + 24 * s, cy + 2 * s, cx + 12 * s, cy + 10 * s, cx + 5 * s,
                       cy + 12 * s);
        cairo_line_to(k, cx + 5 * s, cy + 20 * s);
        cairo_line_to(k, cx + 15 * s, cy + 22 * s);
        cairo_line_to(k, cx + 15 * s, cy + 30 * s);
        cairo_line_to(k, cx - 15 * s, cy + 30 * s);
        cairo_line_to(k, cx - 15 * s, cy + 22 * s);
        cairo_line_to(k, cx - 5 * s, cy + 20 * s);
        cairo_line_to(k, cx - 5 * s, cy + 12 * s);
        cairo_curve_to(k, cx - 12 * s, cy + 10 * s, cx - 24 * s, cy + 2 * s, cx - 24 * s,
                       cy - 26 * s);
        cairo_close_path(k);
    };
    PathFn handles = [=](cairo_t* k) {
        for (int side : {-1, 1}) {
            // Starting a new sub-path stops cairo from joining the two rings with a line.
            cairo_new_sub_path(k);
            cairo_arc(k, cx + side * 26 * s, cy - 12 * s, 10 * s, 0, 2 * std::numbers::pi);
        }
    };
    cairo_new_path(cr);
    handles(cr);
    setSource(cr, palette::kOutline);
    cairo_set_line_width(cr, 9 * s);
    // The wide dark stroke stays visible as a rim of 2.25 s on each side of the gold one. The cup,
    // filled afterwards, covers the parts of the rings that lie within it.
    cairo_stroke_preserve(cr);
    setSource(cr, Color::hex(0xf2b632));
    cairo_set_line_width(cr, 4.5 * s);
    cairo_stroke(cr);
    fillLit(cr, cup, {cx - 24 * s, cy - 26 * s, 48 * s, 56 * s}, Color::hex(0xf7c234), 0.45, 0.3);
    innerLight(c, cup, 5, 2, palette::kWhite.withAlpha(0.5));
    outline(cr, cup, 3.5);
    // A star on the cup.
    std::vector<Vec> star;
    // Ten points at steps of 36 degrees, starting straight up, alternate between radius 10 and 4.5
    // to make five tips.
    for (int i = 0; i < 10; ++i) {
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        double r = (i % 2 ? 4.5 : 10) * s;
        star.push_back({cx + std::cos(a) * r, cy - 10 * s + std::sin(a) * r});
    }
    polygon(cr, star);
    setSource(cr, palette::kWhite.withAlpha(0.9));
    cairo_fill(cr);
}

void paintLeaderboardButton(ArtSet& art) {
    Canvas& c = art.add("gp");
    paintRoundButton(c, 68, 66, 62, palette::kUiPurple);
    // The trophy spans 26 s above its centre and 30 s below, so at y 60 its middle falls at 62.7,
    // close to the face's centre at 62.5.
    trophy(c, 68, 60, 1.35);
}

// One rating bar, drawn nearly white: the garage tints it grey when unlit, white when lit.
void paintRatingBar(ArtSet& art) {
    Canvas& c = art.add("upgr");
    PathFn bar = [](cairo_t* k) { roundedRect(k, 4, 4, 22, 42, 6); };
    fillLit(c.cr(), bar, {4, 4, 22, 42}, Color::hex(0xf2f4f8), 0.6, 0.12);
    innerLight(c, bar, 3, 1, palette::kWhite.withAlpha(0.8));
    outline(c.cr(), bar, 2.5, Color::hex(0x3a3d52));
}

}  // namespace

// The sizes given here must agree with the image table. ArtSet::add throws on a mismatch, which
// ends the run of painters at that picture.
void paintButtons(ArtSet& art, const Typeface& face) {
    paintRaceButton(art, face);
    paintGarageButton(art, face);
    wordButton(art, face, "back.png", "BACK", 240, 104, palette::kUiPurple);
    wordButton(art, face, "buy.png", "BUY", 240, 104, palette::kUiGreen);
    wordButton(art, face, "drive.png", "DRIVE", 240, 104, palette::kUiOrange);
    wordButton(art, face, "go.png", "GO", 240, 104, palette::kUiGreen);
    wordButton(art, face, "normal.png", "NORMAL", 280, 112, palette::kUiTeal);
    wordButton(art, face, "fast.png", "FAST", 280, 112, palette::kUiOrange);
    wordButton(art, face, "furious.png", "FURIOUS", 280, 112, palette::kUiRed);
    paintBrowseArrow(art, "left.png", false);
    paintBrowseArrow(art, "right.png", true);
    paintLock(art);
    paintTierMarker(art);
    paintLeaderboardButton(art);
    paintRatingBar(art);
}

}  // namespace skidline::artgen
