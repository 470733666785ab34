/*
 * Paints tree crowns and boulders in layers that other painters can place on their own canvas.
 * Both build a lumpy ring of points from the seed and wrap it in one path function, which then
 * serves for the shadow, the base fill, the clip and the outline, so these layers line up. Detail
 * is drawn while the clip is active, and the outline comes after the clip is lifted so that it is
 * not cut at the edge. The light comes from the top-left, written as the direction (0.6, 0.8)
 * pointing away from it.
 */
#include "nature.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "noise.h"
#include "palette.h"
#include "shading.h"
#include "shapes.h"

namespace skidline::artgen {

void paintTreeCrown(Canvas& canvas, double cx, double cy, double radius, unsigned seed,
                    Color leaf) {
    cairo_t* cr = canvas.cr();
    // A scalloped rim: bumps of foliage all round.
    std::vector<Vec> ring = lumpyRing(cx, cy, radius, radius, 22, 0.03, seed);
    // Every second point is pulled a tenth of the way to the centre, so one 100 pixels out moves
    // to 90. The alternation makes the scallops.
    for (size_t i = 1; i < ring.size(); i += 2) {
        ring[i].x = cx + (ring[i].x - cx) * 0.9;
        ring[i].y = cy + (ring[i].y - cy) * 0.9;
    }
    PathFn crown = [&](cairo_t* c) { smoothClosed(c, ring, 1.0); };
    castShadow(canvas, crown, radius * 0.16, radius * 0.22, static_cast<int>(radius * 0.12) + 2,
               palette::kShadow.withAlpha(0.42));
    fillLit(cr, crown, {cx - radius, cy - radius, 2 * radius, 2 * radius}, leaf, 0.25, 0.35);
    // Clumps of leaves, each a small lit dome; the ones toward the light are brighter.
    Random random(seed * 7 + 1);
    // A clump centre lies up to 0.62 of the radius out and a clump is up to 0.38 wide, so it can
    // reach the full radius, past the dents in the rim. The clip trims it there.
    cairo_save(cr);
    cairo_new_path(cr);
    crown(cr);
    cairo_clip(cr);
    for (int i = 0; i < 9; ++i) {
        double a = random.uniform(0, 2 * std::numbers::pi);
        double d = random.uniform(0.1, 0.62) * radius;
        double r = radius * random.uniform(0.26, 0.38);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        std::vector<Vec> clump = lumpyRing(x, y, r, r, 12, 0.03, seed + 31 * i);
        for (size_t k = 1; k < clump.size(); k += 2) {
            clump[k].x = x + (clump[k].x - x) * 0.88;
            clump[k].y = y + (clump[k].y - y) * 0.88;
        }
        PathFn path = [&](cairo_t* c) { smoothClosed(c, clump, 1.1); };
        double toLight = ((cx - x) * 0.6 + (cy - y) * 0.8) / radius;  // -1 .. 1
        // A clump straight toward the light at 0.62 of the radius has toLight 0.62 and is
        // lightened by about 0.19; those facing away are clamped to the base 0.08.
        Color c = leaf.lighter(0.08 + 0.18 * std::max(0.0, toLight));
        cairo_save(cr);
        cairo_new_path(cr);
        path(cr);
        setSource(cr, palette::kOutline.withAlpha(0.18));
        cairo_translate(cr, r * 0.12, r * 0.16);
        cairo_fill(cr);
        cairo_restore(cr);
        fillLit(cr, path, {x - r, y - r, 2 * r, 2 * r}, c, 0.3, 0.2);
    }
    cairo_restore(cr);
    innerShade(canvas, crown, static_cast<int>(radius * 0.18) + 2, radius * 0.06,
               palette::kOutline.withAlpha(0.4));
    outline(cr, crown, std::max(2.5, radius * 0.045), leaf.darker(0.7));
}

void paintBoulder(Canvas& canvas, double cx, double cy, double rx, double ry, unsigned seed) {
    cairo_t* cr = canvas.cr();
    std::vector<Vec> ring = lumpyRing(cx, cy, rx, ry, 9, 0.12, seed);
    PathFn rock = [&](cairo_t* c) { polygon(c, ring); };
    castShadow(canvas, rock, rx * 0.1, ry * 0.14, static_cast<int>(rx * 0.08) + 2,
               palette::kShadow.withAlpha(0.45));
    fillLit(cr, rock, {cx - rx, cy - ry, 2 * rx, 2 * ry}, palette::kRock, 0.3, 0.35);
    // Facets: each slice from the top of the rock to its rim is lit by how it faces the light.
    Vec top{cx - rx * 0.12, cy - ry * 0.15};
    cairo_save(cr);
    cairo_new_path(cr);
    rock(cr);
    cairo_clip(cr);
    // Each facet is a triangle from top to two neighbouring rim points; the modulo joins the last
    // point back to the first.
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vec& a = ring[i];
        const Vec& b = ring[(i + 1) % ring.size()];
        double mx = (a.x + b.x) / 2 - top.x, my = (a.y + b.y) / 2 - top.y;
        double len = std::sqrt(mx * mx + my * my);
        // The vector (0.6, 0.8) has length 1, so facing stays within -1 to 1. A midpoint at (-3,
        // -4) from top gives (1.8 + 3.2) / 5 = 1, the strongest white at alpha 0.28.
        double facing = -(mx * 0.6 + my * 0.8) / len;  // 1 toward the light
        cairo_move_to(cr, top.x, top.y);
        cairo_line_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
        cairo_close_path(cr);
        if (facing > 0)
            setSource(cr, palette::kWhite.withAlpha(0.28 * facing));
        else
            setSource(cr, palette::kOutline.withAlpha(-0.3 * facing));
        cairo_fill(cr);
    }
    // The ridges between facets.
    for (size_t i = 0; i < ring.size(); i += 2) {
        cairo_move_to(cr, top.x, top.y);
        cairo_line_to(cr, (top.x + ring[i].x) / 2 + rx * 0.05, (top.y + ring[i].y) / 2);
    }
    // All ridges are stroked as one path, so the translucent colour does not build up where they
    // meet at top.
    setSource(cr, palette::kOutline.withAlpha(0.35));
    cairo_set_line_width(cr, std::max(1.5, rx * 0.025));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
    outline(cr, rock, std::max(2.5, rx * 0.03));
}

}  // namespace skidline::artgen
