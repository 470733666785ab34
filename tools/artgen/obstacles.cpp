/*
 * Paints the obstacle images, each on its own canvas taken from the art set. Most painters follow
 * the same order: shadow first, then a lit base, detail clipped to the shape, shading along the
 * edge, and the outline last. Trees and boulders come from the shared nature painters, which are
 * also reused inside the copse and around the pond. Random details use fixed seeds, so adding or
 * removing a draw shifts all later draws from the same generator and changes the picture.
 */
#include "obstacles.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "nature.h"
#include "noise.h"
#include "palette.h"
#include "shading.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

// A crash barrier of red and white blocks; `along` runs down the image when upright and
// across it when lying. Shading is worked out on the screen, so the light stays top-left.
void paintBarrier(Canvas& canvas, bool lying) {
    cairo_t* cr = canvas.cr();
    double length = lying ? canvas.width() : canvas.height();
    // The body starts 4 pixels in, so taking 16 off the thickness leaves 12 on the far side, room
    // for the shadow that falls down-right.
    double thick = (lying ? canvas.height() : canvas.width()) - 16;
    double start = 4, end = length - 10;
    // Turns a range along the barrier into a screen box, so the code below serves both the upright
    // and the lying image.
    auto box = [&](double a0, double a1) -> Box {
        return lying ? Box{a0, 4, a1 - a0, thick} : Box{4, a0, thick, a1 - a0};
    };
    Box whole = box(start, end);
    PathFn body = [&](cairo_t* c) {
        roundedRect(c, whole.x, whole.y, whole.w, whole.h, thick * 0.3);
    };
    castShadow(canvas, body, 5, 7, 5, palette::kShadow.withAlpha(0.45));
    // Blocks of equal length with a narrow dark joint between them.
    const int blocks = static_cast<int>(std::round((end - start) / 62));
    // The count is rounded first and the step then stretched to fit. An image 512 long has 498 to
    // fill, giving 8 blocks of 62.25. The span must be at least 31, or the count rounds to zero
    // and this divides by it.
    double step = (end - start) / blocks;
    cairo_save(cr);
    cairo_new_path(cr);
    body(cr);
    cairo_clip(cr);
    for (int i = 0; i < blocks; ++i) {
        Box b = box(start + i * step, start + (i + 1) * step);
        Color c = i % 2 ? palette::kKerbWhite : palette::kKerbRed;
        PathFn block = [&](cairo_t* k) { cairo_rectangle(k, b.x, b.y, b.w, b.h); };
        // Lit across the barrier's width: a rounded top catching the light on its left/top.
        Box across = lying ? Box{b.x, b.y, 0.001, b.h} : Box{b.x, b.y, b.w, 0.001};
        // The lighting box is nearly flat along the barrier, so the shading varies across its
        // width and not along each block.
        fillLit(cr, block, across, c, 0.3, 0.3);
    }
    // Joints start at 1 because only the inner boundaries need one. Each is 3 pixels wide, centred
    // on the boundary, and runs over the whole image; the clip cuts it to the body.
    for (int i = 1; i < blocks; ++i) {
        double a = start + i * step;
        if (lying)
            cairo_rectangle(cr, a - 1.5, 0, 3, canvas.height());
        else
            cairo_rectangle(cr, 0, a - 1.5, canvas.width(), 3);
    }
    setSource(cr, palette::kOutline.withAlpha(0.55));
    cairo_fill(cr);
    cairo_restore(cr);
    innerLight(canvas, body, 5, 2, palette::kWhite.withAlpha(0.35));
    outline(cr, body, 3.5);
}

void paintCopse(Canvas& canvas) {
    struct Crown {
        double x, y, r;
        Color leaf;
    };
    // The order is the stacking order: each crown, with its shadow, lands on those listed before
    // it, and the small middle one closes the gap on top.
    const Crown crowns[] = {
        {180, 190, 140, palette::kLeafDark.lighter(0.1)},
        {380, 170, 125, palette::kLeaf},
        {150, 370, 120, palette::kLeaf.darker(0.05)},
        {360, 360, 150, palette::kLeafDark.lighter(0.18)},
        {270, 270, 105, palette::kLeaf.lighter(0.12)},
    };
    unsigned seed = 100;
    // The seed goes up with each crown, from 100 to 104, so no two share a seed. Reordering the
    // list therefore changes their shapes as well as the overlap.
    for (const Crown& c : crowns) paintTreeCrown(canvas, c.x, c.y, c.r, seed++, c.leaf);
}

void paintHedge(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // A long row of leafy lumps along the middle.
    std::vector<Vec> ring;
    // The upper edge runs left to right and the lower edge right to left, so the 56 points form
    // one loop that does not cross itself.
    Random random(201);
    const int n = 28;
    for (int i = 0; i < n; ++i) {
        double x = 40 + (944.0 * i) / (n - 1);
        ring.push_back({x, 62 + random.uniform(-10, 10)});
    }
    for (int i = n - 1; i >= 0; --i) {
        double x = 40 + (944.0 * i) / (n - 1);
        ring.push_back({x, 182 + random.uniform(-10, 10)});
    }
    // Given that order, the front and back are the two left corners, and n - 1 and n the two right
    // ones. Moving them out by 14 bulges the ends, to x = 26 and x = 998.
    ring.front().x -= 14;
    ring.back().x -= 14;
    ring[n - 1].x += 14;
    ring[n].x += 14;
    PathFn hedge = [&](cairo_t* c) { smoothClosed(c, ring, 1.0); };
    castShadow(canvas, hedge, 12, 16, 9, palette::kShadow.withAlpha(0.4));
    Color leaf = Color::hex(0x389a40);
    fillLit(cr, hedge, {0, 50, 1024, 150}, leaf, 0.2, 0.35);
    cairo_save(cr);
    cairo_new_path(cr);
    hedge(cr);
    cairo_clip(cr);
    // The clumps draw from the generator that already shaped the edge, so changing n also moves
    // every clump. Those reaching over the edge are cut by the clip.
    for (int i = 0; i < 46; ++i) {
        double x = random.uniform(30, 994), y = random.uniform(70, 175);
        double r = random.uniform(22, 38);
        std::vector<Vec> clump = lumpyRing(x, y, r, r * 0.9, 7, 0.12, 300 + i);
        PathFn path = [&](cairo_t* c) { smoothClosed(c, clump, 1.1); };
        // Height alone decides the brightness, since the hedge is a long row: y = 122 is its
        // middle and gives 0, y = 70 gives about 0.87, and anything lower on the image is clamped
        // to 0 below.
        double toLight = (122 - y) / 60;
        Color c = leaf.lighter(0.06 + 0.14 * std::max(0.0, toLight));
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        cairo_translate(cr, 3, 4);
        setSource(cr, palette::kOutline.withAlpha(0.15));
        cairo_fill(cr);
        cairo_restore(cr);
        fillLit(cr, path, {x - r, y - r, 2 * r, 2 * r}, c, 0.3, 0.2);
    }
    cairo_restore(cr);
    innerShade(canvas, hedge, 16, 5, palette::kOutline.withAlpha(0.4));
    outline(cr, hedge, 4, leaf.darker(0.72));
}

// One tyre lying flat: a thick black ring around its hole, with a painted band on some.
void tyre(Canvas& canvas, double cx, double cy, double r, const Color* band) {
    cairo_t* cr = canvas.cr();
    PathFn outer = [&](cairo_t* c) { ellipse(c, cx, cy, r, r); };
    PathFn hole = [&](cairo_t* c) { ellipse(c, cx, cy, r * 0.45, r * 0.45); };
    fillLit(cr, outer, {cx - r, cy - r, 2 * r, 2 * r}, palette::kTyre, 0.22, 0.3);
    // A null band leaves the tyre plain; the colour is only read during the call.
    if (band) {
        cairo_new_path(cr);
        ellipse(cr, cx, cy, r * 0.82, r * 0.82);
        ellipse(cr, cx, cy, r * 0.64, r * 0.64);
        // With the even-odd rule only the ring between the two ellipses is filled, from 0.64 to
        // 0.82 of the radius; for r = 58 that is about 37 to 48 pixels.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        setSource(cr, *band);
        cairo_fill(cr);
        // No save and restore surrounds the band, so the fill rule is put back by hand; otherwise
        // later fills on this canvas would inherit it.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    }
    innerLight(canvas, outer, static_cast<int>(r * 0.2), r * 0.08, palette::kWhite.withAlpha(0.3));
    // The hole shows the ground's shade below: dark, lit on its far (bottom-right) rim.
    cairo_pattern_t* p =
        cairo_pattern_create_linear(cx - r * 0.45, cy - r * 0.45, cx + r * 0.45, cy + r * 0.45);
    addStop(p, 0, Color::hex(0x0e0e14));
    addStop(p, 1, Color::hex(0x3a3a44));
    // The hole is filled after the body and its highlight, so it covers both in the middle of the
    // tyre.
    cairo_new_path(cr);
    hole(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    outline(cr, hole, 2.5);
    outline(cr, outer, 3.5);
}

void paintTyreWall(Canvas& canvas) {
    const Color red = palette::kKerbRed, white = palette::kKerbWhite;
    // All 16 circles form one path, so the shadow is laid once beneath the whole wall and no tyre
    // darkens its neighbour.
    PathFn all = [](cairo_t* c) {
        for (int row = 0; row < 2; ++row)
            for (int i = 0; i < 8; ++i) ellipse(c, 64 + i * 124, 66 + row * 118, 60, 60);
    };
    castShadow(canvas, all, 8, 11, 6, palette::kShadow.withAlpha(0.45));
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 8; ++i) {
            // Band colours alternate like a chessboard: column 0 is red in the first row and white
            // in the second.
            const Color* band = (i + row) % 2 ? &white : &red;
            tyre(canvas, 64 + i * 124, 66 + row * 118, 58, band);
        }
}

void paintStrawBales(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    // One generator runs through all four bales, so each gets different straw.
    Random random(401);
    for (int i = 0; i < 4; ++i) {
        Box b{6 + i * 124.0, 6, 116, 108};
        PathFn bale = [&](cairo_t* c) { roundedRect(c, b.x, b.y, b.w, b.h, 12); };
        // Bales stand 124 apart and are 116 wide, leaving a gap of 8. Each shadow is cast before
        // its own bale and before the next one, which then covers whatever falls on its place.
        castShadow(canvas, bale, 6, 8, 5, palette::kShadow.withAlpha(0.4));
        fillLit(cr, bale, b, palette::kHay, 0.3, 0.3);
        // Straw: short strokes running along the bale, and the two binding twines.
        cairo_save(cr);
        cairo_new_path(cr);
        bale(cr);
        cairo_clip(cr);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Strokes may start near the lower edge and run up to 18 pixels past it; the clip cuts
        // them off. Each is stroked separately because its colour is picked at random.
        for (int k = 0; k < 90; ++k) {
            double x = random.uniform(b.x, b.x + b.w), y = random.uniform(b.y, b.y + b.h);
            double len = random.uniform(8, 18);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + random.uniform(-2, 2), y + len);
            Color c =
                random.uniform() > 0.5 ? palette::kHay.darker(0.25) : palette::kHay.lighter(0.35);
            setSource(cr, c.withAlpha(0.7));
            cairo_set_line_width(cr, 1.6);
            cairo_stroke(cr);
        }
        // The twines lie at 30 and 70 percent of the height, y = 38.4 and y = 81.6, and cross the
        // straw at right angles.
        for (double t : {0.3, 0.7}) {
            cairo_move_to(cr, b.x, b.y + b.h * t);
            cairo_line_to(cr, b.x + b.w, b.y + b.h * t);
        }
        setSource(cr, Color::hex(0x8a5a2b, 0.85));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        innerShade(canvas, bale, 8, 3, palette::kOutline.withAlpha(0.35));
        outline(cr, bale, 3, Color::hex(0x5a3b1a));
    }
}

void paintPond(Canvas& canvas) {
    cairo_t* cr = canvas.cr();
    std::vector<Vec> shore = lumpyRing(256, 256, 232, 222, 12, 0.08, 501);
    // The water's centre sits 2 pixels down-right of the bank's. Before the lumps are added, this
    // leaves 28 pixels of mud on the left and 24 on the right.
    std::vector<Vec> water = lumpyRing(258, 258, 206, 196, 12, 0.07, 502);
    PathFn bank = [&](cairo_t* c) { smoothClosed(c, shore, 1.0); };
    PathFn pool = [&](cairo_t* c) { smoothClosed(c, water, 1.0); };
    // A muddy bank, then the water sunk below it: shaded on the side toward the light.
    fillLit(cr, bank, {24, 34, 464, 444}, Color::hex(0x9c7a52), 0.25, 0.3);
    outline(cr, bank, 3, Color::hex(0x4a3420));
    cairo_pattern_t* p = cairo_pattern_create_radial(220, 220, 20, 256, 256, 220);
    addStop(p, 0, palette::kWater.lighter(0.3));
    addStop(p, 1, palette::kWater.darker(0.3));
    cairo_new_path(cr);
    pool(cr);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // The offset is negative here, while the raised shapes pass a positive one, which puts the
    // shade on the opposite side and makes the water look sunken.
    innerShade(canvas, pool, 26, -10, palette::kOutline.withAlpha(0.45));
    // Ripples and a glint of the sky.
    cairo_save(cr);
    cairo_new_path(cr);
    pool(cr);
    cairo_clip(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Ripple radii are 40, 74 and 108, with alpha falling from 0.35 to 0.27 and 0.19. The arc
    // angles are in radians and cover the upper-left part of each circle, since y grows downward.
    for (int i = 0; i < 3; ++i) {
        double r = 40 + i * 34;
        cairo_new_path(cr);
        cairo_arc(cr, 300, 300, r, 3.6, 5.2);
        setSource(cr, palette::kWhite.withAlpha(0.35 - i * 0.08));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    sheen(canvas, pool, 190, 170, 60, 22, -0.6, 0.55);
    outline(cr, pool, 3, Color::hex(0x1f4a66));
    // Stones along the bank.
    Random random(503);
    for (int i = 0; i < 9; ++i) {
        // Points are picked with repeats allowed, so two stones may land on the same spot and
        // overlap. Each is pulled 5 percent toward the centre: a shore point at x = 24 puts its
        // stone at 35.6.
        const Vec& s = shore[random.below(static_cast<int>(shore.size()))];
        paintBoulder(canvas, 256 + (s.x - 256) * 0.95, 256 + (s.y - 256) * 0.95,
                     random.uniform(12, 20), random.uniform(10, 16), 510 + i);
    }
}

}  // namespace

void paintObstacles(ArtSet& art) {
    paintBarrier(art.add("barrier"), false);
    paintBarrier(art.add("barrier_l"), true);
    paintCopse(art.add("obst1"));
    paintHedge(art.add("obst2"));
    paintTyreWall(art.add("obst3"));
    paintStrawBales(art.add("obst4"));
    paintPond(art.add("obst5"));
    // Each canvas is finished before the next one is added, so no reference is used after a later
    // add.
    Canvas& rock1 = art.add("rock1");
    // The box spans x from 16 to 264 and y from 14 to 218, with the margin leaving room for
    // outline and shadow.
    paintBoulder(rock1, 140, 116, 124, 102, 601);
    Canvas& rock3 = art.add("rock3");
    paintBoulder(rock3, 56, 46, 46, 37, 602);
    Canvas& tree = art.add("tree");
    paintTreeCrown(tree, 68, 62, 56, 603, palette::kLeaf);
}

}  // namespace skidline::artgen
