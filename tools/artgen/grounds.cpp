/*
 * Builds seamless ground tiles in layers: a noise base, for some a relief of light and shade, then
 * scattered details. Base noise and relief repeat a whole number of times across the tile, while
 * details near an edge are drawn again one tile away so that both halves meet. Each painter uses
 * constant seeds and hands one random generator through its steps, so adding, removing or
 * reordering a draw changes everything scattered after it.
 */
#include "grounds.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "noise.h"
#include "palette.h"
#include "pixels.h"
#include "shapes.h"

namespace skidline::artgen {

namespace {

constexpr double kTile = kTileSize;
// Noise lattices that fit the tile a whole number of times, so it wraps without a seam.
constexpr int kPatchPeriod = 5;
// 590 / 5 = 118 pixels per lattice cell. Cell size and period must be changed together, or
// opposite edges no longer match.
constexpr double kPatchCell = kTile / kPatchPeriod;

// A colour between `dark` and `light` from tileable noise: large soft patches with finer
// variation inside them.
void paintBase(Canvas& canvas, const Color& dark, const Color& light, uint32_t seed, double grain) {
    // Cairo must finish pending drawing before the pixels are written directly, and must be told
    // afterwards that they changed.
    canvas.flush();
    for (int py = 0; py < kTileSize; ++py) {
        // The stride counts bytes and may include padding, so the row is found in bytes before the
        // cast to pixels.
        auto* out =
            reinterpret_cast<uint32_t*>(canvas.data() + static_cast<size_t>(py) * canvas.stride());
        for (int px = 0; px < kTileSize; ++px) {
            double x = px + 0.5, y = py + 0.5;
            double t = fractalNoise(x, y, kPatchCell, 4, seed, kPatchPeriod);
            // Raises the contrast, so more of the tile settles near one of the two colours instead
            // of their average.
            t = smoothstep(0.25, 0.75, t);
            // Grain for single pixels, centred on zero. It needs no wrapping because neighbouring
            // pixels are unrelated anyway. With a grain of 0.08 it moves a colour by at most 4
            // percent toward white or black.
            double fine = hashUnit(px, py, seed + 9) - 0.5;
            Color c = dark.mix(light, t);
            c = fine >= 0 ? c.lighter(fine * grain) : c.darker(-fine * grain);
            out[px] = packPremultiplied(c);
        }
    }
    canvas.markDirty();
}

// A smooth height field made of waves that each fit the tile a whole number of times, so it
// wraps without a seam and has none of a lattice's creases.
struct Wave {
    // Whole cycles across and down the tile; the signs set which way the wave slants. Fractions
    // would break the wrap, hence the integers.
    int kx, ky;
    double amplitude, phase;
};

// Draws random waves until the count is reached. maxFrequency must be at least 1, since otherwise
// only the rejected flat wave could come up and the loop would not end.
std::vector<Wave> makeWaves(uint32_t seed, int count, int maxFrequency, double stretchX) {
    Random random(seed);
    std::vector<Wave> waves;
    while (static_cast<int>(waves.size()) < count) {
        // With a maximum of 5 this picks 0 to 10 and shifts it to -5 to 5.
        int kx = random.below(2 * maxFrequency + 1) - maxFrequency;
        int ky = random.below(2 * maxFrequency + 1) - maxFrequency;
        // A wave without any cycles is constant and has no slope to light.
        if (kx == 0 && ky == 0) continue;
        // Finer waves get smaller amplitudes, so broad swells dominate. A stretchX of 4 makes
        // horizontal cycles count double: kx = 3 with ky = 0 divides by 6 instead of 3, which
        // weakens changes along x and draws the ridges out sideways.
        double k = std::sqrt(kx * kx * stretchX + ky * ky);
        waves.push_back({kx, ky, random.uniform(0.5, 1.0) / k, random.uniform(0, 6.2832)});
    }
    return waves;
}

// Lights the ground as if it had that height: slopes facing the top-left light brighten, the
// others darken, which gives soft drifts and dunes.
void paintRelief(Canvas& canvas, const std::vector<Wave>& waves, double strength,
                 const Color& shadeColor) {
    // Turns pixels into radians, so that a wave with kx = 1 completes exactly one turn over the
    // tile.
    const double w = 2 * std::numbers::pi / kTile;
    // The light is a separate transparent layer, so the base colours show through when it is laid
    // over them.
    Canvas light(kTileSize, kTileSize);
    light.flush();
    for (int y = 0; y < kTileSize; ++y) {
        auto* out =
            reinterpret_cast<uint32_t*>(light.data() + static_cast<size_t>(y) * light.stride());
        for (int x = 0; x < kTileSize; ++x) {
            double dx = 0, dy = 0;
            for (const Wave& v : waves) {
                double c =
                    v.amplitude * std::cos(w * (v.kx * (x + 0.5) + v.ky * (y + 0.5)) + v.phase);
                // The height is a sum of sines, so its slope is the cosine times the cycles in
                // each direction. The constant factor w is left out, and strength sets the overall
                // scale.
                dx += c * v.kx;
                dy += c * v.ky;
            }
            // Facing the light when the ground rises toward the bottom-right.
            double facing = (dx * 0.6 + dy * 0.8) * strength;
            // Opacity is capped at one half, so even the steepest slope keeps some of the ground's
            // colour.
            out[x] = facing >= 0
                         ? packPremultiplied(palette::kWhite.withAlpha(std::min(facing, 0.5)))
                         : packPremultiplied(shadeColor.withAlpha(std::min(-facing, 0.5)));
        }
    }
    light.markDirty();
    cairo_set_source_surface(canvas.cr(), light.surface(), 0, 0);
    cairo_paint(canvas.cr());
}

// Draws a feature at (x, y) and again one tile over wherever it would cross an edge.
void wrapped(cairo_t* cr, double x, double y, double reach, const std::function<void()>& draw) {
    // Tries the nine placements around the tile and skips those that cannot touch it. A feature at
    // x = 585 with reach 12 is drawn there and again at -5, where its right part enters from the
    // left edge. The callback must draw the same thing every time, so callers make all random
    // choices before calling, and reach must cover the whole feature including its stroke.
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            double cx = x + i * kTile, cy = y + j * kTile;
            if (cx + reach < 0 || cx - reach > kTile || cy + reach < 0 || cy - reach > kTile)
                continue;
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            draw();
            cairo_restore(cr);
        }
}

// Tufts of grass seen from above: a few short blades fanning out from one root, in every
// direction, so the ground has no grain that would show which way the tile lies.
void grassTufts(cairo_t* cr, Random& random, int count, const Color& dark, const Color& light,
                double length) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < count; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        double heading = random.uniform(0, 2 * std::numbers::pi);
        int blades = 2 + random.below(3);
        Color c = dark.mix(light, random.uniform());
        c.a = random.uniform(0.45, 0.85);
        struct Blade {
            double angle, len, bend;
        };
        std::vector<Blade> fan;
        // Spreads the blades evenly about the heading, 0.55 radians apart: three sit at -0.55, 0
        // and 0.55, two at -0.275 and 0.275, each then jittered a little.
        for (int k = 0; k < blades; ++k)
            fan.push_back({heading + (k - (blades - 1) / 2.0) * 0.55 + random.uniform(-0.2, 0.2),
                           length * random.uniform(0.6, 1.2), random.uniform(-0.35, 0.35)});
        // Blades grow to at most 1.2 times the length, so 1.5 leaves room for the bend and the
        // stroke.
        wrapped(cr, x, y, length * 1.5, [&] {
            for (const Blade& b : fan) {
                double ex = std::cos(b.angle) * b.len, ey = std::sin(b.angle) * b.len;
                cairo_move_to(cr, 0, 0);
                // The first control point is pushed sideways by the bend and the second coincides
                // with the tip, so the curve lies mostly near the root.
                cairo_curve_to(cr, ex * 0.5 - ey * b.bend, ey * 0.5 + ex * b.bend, ex, ey, ex, ey);
            }
            setSource(cr, c);
            cairo_set_line_width(cr, 2.0);
            // One stroke for the whole fan keeps the translucent blades from darkening where they
            // meet at the root.
            cairo_stroke(cr);
        });
    }
}

// Little stones: a shaded oval each, lit from the top-left with a soft contact shadow.
void pebbles(cairo_t* cr, Random& random, int count, double minSize, double maxSize,
             const Color& dark, const Color& light, double shadowAlpha) {
    for (int i = 0; i < count; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        double r = random.uniform(minSize, maxSize);
        // Ratio of the short axis to the long one; at 1 the stone is round.
        double squash = random.uniform(0.6, 1.0);
        double angle = random.uniform(0, std::numbers::pi);
        Color base = dark.mix(light, random.uniform());
        // Twice the radius covers the stone and its shadow, which reaches about 1.4 radii from the
        // centre.
        wrapped(cr, x, y, r * 2, [&] {
            // The rotation is undone by the restore in wrapped, so it does not carry over to the
            // next copy.
            cairo_rotate(cr, angle);
            // The shadow has the stone's own size and is only shifted, so a thin crescent of it
            // stays visible.
            ellipse(cr, r * 0.25, r * 0.3, r, r * squash);
            setSource(cr, palette::kOutline.withAlpha(shadowAlpha));
            cairo_fill(cr);
            ellipse(cr, 0, 0, r, r * squash);
            cairo_pattern_t* p =
                cairo_pattern_create_radial(-r * 0.35, -r * 0.35 * squash, r * 0.1, 0, 0, r * 1.1);
            addStop(p, 0, base.lighter(0.35));
            addStop(p, 1, base.darker(0.2));
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        });
    }
}

void paintGrass(Canvas& canvas) {
    paintBase(canvas, Color::hex(0x4aa43c), Color::hex(0x6cc653), 11, 0.08);
    Random random(12);
    grassTufts(canvas.cr(), random, 1500, Color::hex(0x2f8a2e), Color::hex(0x94e070), 8);
    // A few clover patches and tiny daisies, spread thin so the repeat does not show.
    for (int i = 0; i < 14; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        // Petals reach 3 + 2.4 = 5.4 from the centre, within the 6 given here.
        wrapped(canvas.cr(), x, y, 6, [&] {
            cairo_t* cr = canvas.cr();
            for (int k = 0; k < 5; ++k) {
                // Five petals, 72 degrees apart; the yellow centre is filled after them so that it
                // lies on top.
                double t = k * 2 * std::numbers::pi / 5;
                ellipse(cr, std::cos(t) * 3, std::sin(t) * 3, 2.4, 2.4);
            }
            setSource(cr, palette::kWhite.withAlpha(0.9));
            cairo_fill(cr);
            ellipse(cr, 0, 0, 1.8, 1.8);
            setSource(cr, palette::kUiYellow);
            cairo_fill(cr);
        });
    }
}

void paintMeadow(Canvas& canvas) {
    paintBase(canvas, Color::hex(0x3c8f3a), Color::hex(0x5aae4a), 21, 0.08);
    Random random(22);
    grassTufts(canvas.cr(), random, 1500, Color::hex(0x256e28), Color::hex(0x7fca60), 9);
    const Color petals[] = {Color::hex(0xffe066), Color::hex(0xff8fb8), Color::hex(0xffffff),
                            Color::hex(0xb39dff)};
    for (int i = 0; i < 40; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        // Chosen outside the callback, so a flower split by an edge has the same colour on both
        // sides.
        Color petal = petals[random.below(4)];
        wrapped(canvas.cr(), x, y, 8, [&] {
            cairo_t* cr = canvas.cr();
            for (int k = 0; k < 5; ++k) {
                double t = k * 2 * std::numbers::pi / 5;
                ellipse(cr, std::cos(t) * 3.2, std::sin(t) * 3.2, 2.6, 2.6);
            }
            setSource(cr, petal);
            cairo_fill(cr);
            ellipse(cr, 0, 0, 1.8, 1.8);
            setSource(cr, Color::hex(0xf29d1f));
            cairo_fill(cr);
        });
    }
}

void paintSand(Canvas& canvas) {
    paintBase(canvas, Color::hex(0xdcbc74), Color::hex(0xf1dca0), 31, 0.07);
    // The relief goes on before ripples and stones, so it shades only the sand beneath them.
    paintRelief(canvas, makeWaves(33, 12, 5, 4), 0.06, Color::hex(0x9c7438));
    cairo_t* cr = canvas.cr();
    // Wind ripples: gentle waves across the tile; every wave fits the tile a whole number of
    // times so it continues over the edge.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int row = 0; row < 24; ++row) {
        double y0 = row * kTile / 24;
        // Each row is shifted by 0.9 radians from the one above, so neighbouring ripples resemble
        // each other without running parallel.
        double phase = row * 0.9;
        cairo_new_path(cr);
        // 119 points at steps of 5 pixels, both ends included. The two sines make 2 and 5 full
        // cycles, so the height at x = 590 equals that at 0 and the line joins its neighbour tile.
        for (int i = 0; i <= 118; ++i) {
            double x = i * kTile / 118;
            double y = y0 + 7 * std::sin(2 * std::numbers::pi * x / kTile * 2 + phase) +
                       3 * std::sin(2 * std::numbers::pi * x / kTile * 5 + phase * 1.7);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        for (int copy = -1; copy <= 1; ++copy) {
            cairo_save(cr);
            cairo_translate(cr, 0, copy * kTile);
            cairo_set_line_width(cr, 3);
            setSource(cr, Color::hex(0xb8914f, 0.22));
            cairo_stroke_preserve(cr);
            cairo_translate(cr, -1.5, -2.5);
            cairo_set_line_width(cr, 2);
            setSource(cr, Color::hex(0xfff3cf, 0.35));
            cairo_stroke_preserve(cr);
            cairo_restore(cr);
        }
        cairo_new_path(cr);
    }
    Random random(32);
    pebbles(cr, random, 30, 2, 4.5, Color::hex(0xb49362), Color::hex(0xe7d2a2), 0.18);
}

void paintDirt(Canvas& canvas) {
    paintBase(canvas, Color::hex(0x8e6240), Color::hex(0xb2835a), 41, 0.1);
    cairo_t* cr = canvas.cr();
    Random random(42);
    // Dry cracks: short jagged lines.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < 22; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        // The crack is worked out in full around its own origin first, so each wrapped copy
        // repeats the same zigzag.
        std::vector<Vec> line{{0, 0}};
        double angle = random.uniform(0, 2 * std::numbers::pi);
        for (int k = 0; k < 5; ++k) {
            // The direction drifts from the previous segment instead of being picked afresh, so a
            // crack wanders but seldom doubles back.
            angle += random.uniform(-0.8, 0.8);
            double step = random.uniform(6, 14);
            line.push_back(
                {line.back().x + std::cos(angle) * step, line.back().y + std::sin(angle) * step});
        }
        // Five segments of at most 14 give a length of up to 70, so 80 covers any crack and its
        // stroke.
        wrapped(cr, x, y, 80, [&] {
            cairo_move_to(cr, line[0].x, line[0].y);
            for (const Vec& p : line) cairo_line_to(cr, p.x, p.y);
            setSource(cr, Color::hex(0x5c3b22, 0.45));
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
        });
    }
    pebbles(cr, random, 70, 2, 6, Color::hex(0x7b5a42), Color::hex(0xc9a783), 0.25);
    grassTufts(cr, random, 60, Color::hex(0x5e7a2e), Color::hex(0x8fa845), 7);
}

void paintSnow(Canvas& canvas) {
    paintBase(canvas, Color::hex(0xdce8f5), Color::hex(0xf7fbff), 51, 0.04);
    cairo_t* cr = canvas.cr();
    // A stretch of 1 treats both directions alike, so the drifts have no preferred direction,
    // unlike the sand's.
    paintRelief(canvas, makeWaves(53, 14, 4, 1), 0.09, Color::hex(0x7f9cc8));
    Random random(52);
    // Sparkles of ice.
    for (int i = 0; i < 160; ++i) {
        double x = random.uniform(0, kTile), y = random.uniform(0, kTile);
        // The opacity is drawn here for the same reason as other random choices: copies across an
        // edge must match.
        double a = random.uniform(0.5, 1);
        wrapped(cr, x, y, 3, [&] {
            ellipse(cr, 0, 0, 1.3, 1.3);
            setSource(cr, palette::kWhite.withAlpha(a));
            cairo_fill(cr);
        });
    }
    pebbles(cr, random, 10, 2, 4, Color::hex(0x7d8799), Color::hex(0xaab4c4), 0.12);
}

void paintGravel(Canvas& canvas) {
    paintBase(canvas, Color::hex(0x948e84), Color::hex(0xb4ada2), 61, 0.12);
    Random random(62);
    pebbles(canvas.cr(), random, 1400, 2, 5.5, Color::hex(0x7e7870), Color::hex(0xd8d2c6), 0.3);
    // The few large stones come last and lie on top of the small ones.
    pebbles(canvas.cr(), random, 90, 5, 9, Color::hex(0x857e75), Color::hex(0xcdc6ba), 0.3);
}

}  // namespace

// Every tile must be added at exactly kTileSize square, because the painters write pixels and wrap
// features by that size.
void paintGrounds(ArtSet& art) {
    paintGrass(art.add("Images/grass.png", kTileSize, kTileSize));
    paintSand(art.add("Images/bg1.png", kTileSize, kTileSize));
    paintDirt(art.add("Images/bg2.png", kTileSize, kTileSize));
    paintSnow(art.add("Images/bg3.png", kTileSize, kTileSize));
    paintGravel(art.add("Images/bg4.png", kTileSize, kTileSize));
    paintMeadow(art.add("Images/grass1.png", kTileSize, kTileSize));
}

}  // namespace skidline::artgen
