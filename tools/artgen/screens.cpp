/*
 * Paints three finished pictures into the art set: the logo on its own, a layered evening backdrop
 * and an advert. One logo routine serves both the icon and the advert, taking its centre, scale
 * and trail colour from the caller. Later drawing covers earlier drawing, so the order of the
 * calls is the order of the layers. Some helpers change line caps without restoring them, so code
 * that strokes afterwards must set its own.
 */
#include "screens.h"

#include <cmath>
#include <numbers>

#include "car_design.h"
#include "car_painter.h"
#include "lettering.h"
#include "noise.h"
#include "palette.h"
#include "shading.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

// Paints a car image centred at (x, y), turned by `angle` radians and scaled.
void placeCar(Canvas& canvas, const CarDesign& design, double x, double y, double angle,
              double scale) {
    Canvas car(kCarWidth, kCarHeight);
    paintCar(car, design);
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, car.surface(), -kCarWidth / 2.0, -kCarHeight / 2.0);
    // The filter belongs to the source pattern, so it has to be set after the car's surface
    // becomes the source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Two dark tyre tracks curving along a path, fading out toward its start.
void skidTrail(Canvas& canvas, const std::vector<Vec>& path, double gap, double width,
               const Color& color) {
    cairo_t* cr = canvas.cr();
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (size_t i = 1; i < path.size(); ++i) {
        const Vec& a = path[i - 1];
        const Vec& b = path[i];
        double dx = b.x - a.x, dy = b.y - a.y, n = std::hypot(dx, dy);
        // The unit normal (-dy, dx) / n times half the gap puts one track on each side of the
        // path. Neighbouring points must differ, or n is 0; the logo's lie 19 * scale apart in x.
        double nx = -dy / n * gap / 2, ny = dx / n * gap / 2;
        // With 41 points the first segment gets 1/41 of the colour's alpha and the last 40/41.
        double alpha = color.a * i / path.size();
        for (int side : {-1, 1}) {
            cairo_move_to(cr, a.x + side * nx, a.y + side * ny);
            cairo_line_to(cr, b.x + side * nx, b.y + side * ny);
        }
        setSource(cr, color.withAlpha(alpha));
        cairo_set_line_width(cr, width);
        cairo_stroke(cr);
    }
}

// The game's name with a car drifting in under it. `trail` is the colour of its tyre tracks,
// chosen to show on the ground the logo stands on.
void paintLogo(Canvas& canvas, const Typeface& face, double cx, double cy, double scale,
               const Color& trail) {
    // Skid marks swinging in under the name, ending at a drifting car.
    std::vector<Vec> path;
    // At scale 1 the 41 points run from cx - 420 to cx + 340, stopping 40 short of the car's
    // centre. The sine lifts the middle by almost 40, and the squared term lets the end sink
    // again.
    for (int i = 0; i <= 40; ++i) {
        double t = i / 40.0;
        path.push_back({cx - 420 * scale + 760 * scale * t,
                        cy + 120 * scale - std::sin(t * std::numbers::pi * 0.9) * 40 * scale +
                            t * t * 20 * scale});
    }
    skidTrail(canvas, path, 40 * scale, 11 * scale, trail);
    placeCar(canvas, carDesigns()[9], cx + 380 * scale, cy + 104 * scale, 1.15, 0.9 * scale);

    LetterStyle style;
    style.top = Color::hex(0xfff27a);
    style.bottom = palette::kUiOrange;
    style.outlineWidth = 12 * scale;
    style.shadow = 10 * scale;
    double size = fitSize(face, "Skidline", 860 * scale, 260 * scale, 230 * scale, 40 * scale);
    Ink ink = measureInk(face, "Skidline", size);
    cairo_t* cr = canvas.cr();
    // A light halo round the dark outline, so the name stands out on the black title screen.
    cairo_save(cr);
    face.use(cr, size);
    // Subtracting ink.x centres the visible letters, not the pen position: with cx 500, ink.x 4
    // and ink.w 800 the pen starts at 96 and the ink runs from 100 to 900.
    cairo_move_to(cr, cx - ink.x - ink.w / 2, cy - 20 * scale - ink.y - ink.h / 2);
    cairo_text_path(cr, "Skidline");
    setSource(cr, Color::hex(0xffe9b0));
    // A stroke straddles the letter edge: at scale 1 it is 34 wide and reaches 17 outward, 5 more
    // than outlineWidth. It must come before the lettering, which goes on top.
    cairo_set_line_width(cr, 2 * style.outlineWidth + 10 * scale);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    drawCentred(canvas, face, "Skidline", cx, cy - 20 * scale, size, style);
    // A gleam along the top of the letters.
    cairo_save(cr);
    face.use(cr, size);
    cairo_move_to(cr, cx - ink.x - ink.w / 2, cy - 20 * scale - ink.y - ink.h / 2);
    cairo_text_path(cr, "Skidline");
    cairo_clip(cr);
    // Starts at the top of the ink and is clear at cy, a little below the letters' middle. Past
    // the last stop it stays clear, so the lower part keeps its colour.
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - ink.h / 2 - 20 * scale, 0, cy);
    addStop(g, 0, palette::kWhite.withAlpha(0.55));
    addStop(g, 1, palette::kWhite.withAlpha(0));
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void paintIcon(ArtSet& art, const Typeface& face) {
    Canvas& c = art.add("icon");
    paintLogo(c, face, 500, 200, 1.0, Color::hex(0xc8cbe0, 0.5));
}

// A sweep of race track across a deep blue evening: asphalt with kerbs and a dashed line.
void trackRibbon(Canvas& canvas, const std::vector<Vec>& centre, double width) {
    cairo_t* cr = canvas.cr();
    auto path = [&](cairo_t* c) {
        // The list is one start point, then groups of three: two control points and an end. An
        // incomplete last group is dropped; 7 points give two curves.
        cairo_move_to(c, centre[0].x, centre[0].y);
        for (size_t i = 1; i + 2 < centre.size(); i += 3)
            cairo_curve_to(c, centre[i].x, centre[i].y, centre[i + 1].x, centre[i + 1].y,
                           centre[i + 2].x, centre[i + 2].y);
    };
    // The backdrop's streaks leave round caps set; those would lengthen each dash by half the line
    // width at both ends and run red and white together.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_save(cr);
    cairo_translate(cr, 18, 26);
    path(cr);
    setSource(cr, palette::kShadow.withAlpha(0.45));
    cairo_set_line_width(cr, width + 40);
    cairo_stroke(cr);
    cairo_restore(cr);
    path(cr);
    double dash[] = {36, 36};
    cairo_set_dash(cr, dash, 2, 0);
    setSource(cr, palette::kKerbRed.darker(0.15));
    cairo_set_line_width(cr, width + 40);
    // Preserving strokes keep one path for kerbs, asphalt and centre line, and the last stroke
    // drops it. The kerb is 40 wider than the road, so 20 shows on each side.
    cairo_stroke_preserve(cr);
    // Starting 36 into the pattern begins with the gap, so white fills the stretches that red left
    // open.
    cairo_set_dash(cr, dash, 2, 36);
    setSource(cr, palette::kKerbWhite.darker(0.1));
    cairo_stroke_preserve(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    setSource(cr, palette::kAsphalt.darker(0.1));
    cairo_set_line_width(cr, width);
    cairo_stroke_preserve(cr);
    double lines[] = {50, 40};
    cairo_set_dash(cr, lines, 2, 0);
    setSource(cr, palette::kWhite.withAlpha(0.75));
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
}

void paintBackdrop(ArtSet& art) {
    const int w = 1680, h = 960;
    Canvas& c = art.add("Images/bg.png", w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* sky =
        cairo_pattern_create_radial(w * 0.42, h * 0.38, 60, w / 2.0, h / 2.0, w * 0.7);
    addStop(sky, 0, Color::hex(0x2d5fb8));
    addStop(sky, 0.55, Color::hex(0x1d2f73));
    addStop(sky, 1, Color::hex(0x160f3a));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    cairo_pattern_destroy(sky);
    // Faint chequers over everything, strongest in the corners.
    for (int j = 0; j * 60 < h; ++j)
        for (int i = 0; i * 60 < w; ++i) {
            if ((i + j) % 2) continue;
            double dx = (i * 60 + 30.0 - w / 2.0) / (w / 2.0),
                   dy = (j * 60 + 30.0 - h / 2.0) / (h / 2.0);
            // The top-left square has dx about -0.96 and dy about -0.94; the squares add up to
            // 1.81, capped at 1, so alpha is 0.08. Near the middle it is close to 0.02.
            double a = 0.02 + 0.06 * std::min(1.0, dx * dx + dy * dy);
            setSource(cr, palette::kWhite.withAlpha(a));
            cairo_rectangle(cr, i * 60, j * 60, 60, 60);
            cairo_fill(cr);
        }
    // Speed streaks.
    Random random(901);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 26; ++i) {
        // Each streak draws five values in a set order: x, y, length, alpha, width. Adding or
        // moving a draw changes the streaks from there on, even with the same seed.
        double x = random.uniform(-200, w), y = random.uniform(0, h);
        double len = random.uniform(120, 380);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + len, y - len * 0.35);
        setSource(cr, palette::kWhite.withAlpha(random.uniform(0.04, 0.1)));
        cairo_set_line_width(cr, random.uniform(3, 9));
        cairo_stroke(cr);
    }
    // Both ends lie outside the canvas, so the ribbon's cut ends stay hidden. The control points
    // on either side of {900, 820} are in line with it, which joins the two curves without a kink.
    trackRibbon(
        c, {{-100, 860}, {300, 700}, {500, 980}, {900, 820}, {1300, 660}, {1300, 300}, {1800, 160}},
        210);
    // Darken toward the edges so the middle, where the buttons stand, stays calm and bright.
    cairo_pattern_t* vignette =
        cairo_pattern_create_radial(w / 2.0, h / 2.0, h * 0.3, w / 2.0, h / 2.0, w * 0.62);
    addStop(vignette, 0, palette::kOutline.withAlpha(0.0));
    addStop(vignette, 1, palette::kOutline.withAlpha(0.55));
    cairo_set_source(cr, vignette);
    cairo_paint(cr);
    cairo_pattern_destroy(vignette);
    // A soft veil over the centre keeps the menu's words and buttons clear of the track.
    cairo_pattern_t* veil = cairo_pattern_create_radial(w / 2.0, h / 2.0, 0, w / 2.0, h / 2.0, 520);
    addStop(veil, 0, Color::hex(0x1d2f73, 0.45));
    addStop(veil, 1, Color::hex(0x1d2f73, 0.0));
    cairo_set_source(cr, veil);
    cairo_paint(cr);
    cairo_pattern_destroy(veil);
}

void paintAdvert(ArtSet& art, const Typeface& face) {
    const int w = 1280, h = 720;
    Canvas& c = art.add("Images/ad.png", w, h);
    cairo_t* cr = c.cr();
    cairo_pattern_t* bg = cairo_pattern_create_linear(0, 0, w, h);
    addStop(bg, 0, Color::hex(0xff9a2a));
    addStop(bg, 0.5, Color::hex(0xf0473c));
    addStop(bg, 1, Color::hex(0x8a2bd0));
    cairo_set_source(cr, bg);
    cairo_paint(cr);
    cairo_pattern_destroy(bg);
    // Sunburst rays from behind the logo.
    for (int i = 0; i < 24; i += 2) {
        // Each wedge spans 15 degrees, and stepping by two leaves an equal gap. The length of 1600
        // passes the farthest corner, about 794 away.
        double a0 = i * std::numbers::pi / 12, a1 = (i + 1) * std::numbers::pi / 12;
        cairo_move_to(cr, w / 2.0, 250);
        cairo_line_to(cr, w / 2.0 + std::cos(a0) * 1600, 250 + std::sin(a0) * 1600);
        cairo_line_to(cr, w / 2.0 + std::cos(a1) * 1600, 250 + std::sin(a1) * 1600);
        cairo_close_path(cr);
    }
    setSource(cr, palette::kWhite.withAlpha(0.1));
    cairo_fill(cr);
    paintLogo(c, face, w / 2.0, 210, 0.95, palette::kOutline.withAlpha(0.55));
    // Three of the garage's cars lined up on the grid.
    const auto designs = carDesigns();
    placeCar(c, designs[4], w / 2.0 - 300, 520, std::numbers::pi / 2, 0.8);
    placeCar(c, designs[7], w / 2.0, 520, std::numbers::pi / 2, 0.8);
    placeCar(c, designs[10], w / 2.0 + 300, 520, std::numbers::pi / 2, 0.8);
    LetterStyle style;
    style.outlineWidth = 6;
    style.shadow = 4;
    drawCentred(c, face, "Eleven cars. Five tracks. One rival.", w / 2.0, 640, 48, style);
}

}  // namespace

void paintScreens(ArtSet& art, const Typeface& face) {
    paintIcon(art, face);
    paintBackdrop(art);
    paintAdvert(art, face);
}

}  // namespace skidline::artgen
