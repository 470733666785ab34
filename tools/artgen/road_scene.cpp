/*
 * Composes one picture by tiling grass over an 1800 x 1300 canvas and stamping road pieces on it
 * from a fixed table of placements. The pieces are looked up by file name in the art set, so they
 * must have been painted into it beforehand. Table order is drawing order: a later entry covers
 * earlier ones where they cross.
 */
#include "road_scene.h"

#include <numbers>

namespace skidline::artgen {

namespace {

const Canvas* find(const ArtSet& art, const std::string& file) {
    for (const Artwork& a : art.items())
        if (a.file == file) return &a.canvas;
    return nullptr;
}

struct Placement {
    const char* file;
    double x, y, degrees;
};

// Joined the way a track joins them: a straight, a joint patch, a straight turned 60 degrees,
// and bends and wide pieces crossing each other.
constexpr Placement kLayout[] = {
    {"Images/6.png", 900, 1150, 5},  {"Images/5.png", 1200, 980, -10},
    {"Images/0.png", 260, 800, 0},   {"Images/0.png", 661, 105, 60},
    {"Images/1.png", 260, 337, 0},   {"Images/3.png", 1100, 620, 20},
    {"Images/2.png", 1520, 420, 90}, {"Images/1.png", 1180, 330, 0},
};

}  // namespace

Canvas roadScene(const ArtSet& art) {
    Canvas scene(1800, 1300);
    cairo_t* cr = scene.cr();
    const Canvas* grass = find(art, "Images/grass.png");
    if (!grass) return scene;
    cairo_pattern_t* ground = cairo_pattern_create_for_surface(grass->surface());
    cairo_pattern_set_extend(ground, CAIRO_EXTEND_REPEAT);
    cairo_set_source(cr, ground);
    cairo_paint(cr);
    cairo_pattern_destroy(ground);
    for (const Placement& p : kLayout) {
        const Canvas* piece = find(art, p.file);
        if (!piece) continue;
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_rotate(cr, p.degrees * std::numbers::pi / 180);
        // Taking off half the size puts the piece's middle on the translated origin, so the turn
        // goes round it; a 291 x 926 piece starts at (-145.5, -463).
        cairo_set_source_surface(cr, piece->surface(), -piece->width() / 2.0,
                                 -piece->height() / 2.0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    return scene;
}

}  // namespace skidline::artgen
