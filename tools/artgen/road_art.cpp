#include "road_art.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/road_pieces.h"
#include "noise.h"
#include "palette.h"
#include "pixels.h"

namespace skidline::artgen {

namespace rp = skidline::roadpieces;

namespace {

// Polygon parts all wound the same way, so one fill of the whole path covers their union
// with no seams along shared edges.
void asphaltPath(cairo_t* cr, const rp::Piece& piece) {
    for (const rp::AsphaltPart& part : piece.asphalt) {
        if (part.radius > 0) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, part.radius, 0, 2 * rp::kPi);
            cairo_close_path(cr);
            continue;
        }
        std::vector<rp::Point> v = part.polygon;
        double area = 0;
        for (size_t i = 0; i < v.size(); ++i) {
            const rp::Point& a = v[i];
            const rp::Point& b = v[(i + 1) % v.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(v.begin(), v.end());
        cairo_new_sub_path(cr);
        cairo_move_to(cr, v[0].x, v[0].y);
        for (size_t i = 1; i < v.size(); ++i) cairo_line_to(cr, v[i].x, v[i].y);
        cairo_close_path(cr);
    }
}

// The asphalt colour at a piece-local pixel: fine, even grain with no direction and no large
// blotches, so two pieces' grains meet without a visible seam at any angle.
Color asphaltAt(double x, double y, uint32_t seed) {
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double grain = hashUnit(ix, iy, seed) - 0.5;
    double clumps = valueNoise(x, y, 3.2, seed + 1) - 0.5;
    double soft = valueNoise(x, y, 11, seed + 2) - 0.5;
    double shade = grain * 0.07 + clumps * 0.10 + soft * 0.06;
    double speck = hashUnit(ix, iy, seed + 3);
    if (speck > 0.992)
        shade += 0.14;
    else if (speck < 0.006)
        shade -= 0.12;
    Color c = palette::kAsphalt;
    return shade >= 0 ? c.lighter(shade) : c.darker(-shade);
}

void paintPiece(Canvas& canvas, const rp::Piece& piece, uint32_t seed) {
    double ox = piece.width / 2.0, oy = piece.height / 2.0;
    Canvas mask(piece.width, piece.height, Canvas::Kind::Mask);
    cairo_translate(mask.cr(), ox, oy);
    asphaltPath(mask.cr(), piece);
    cairo_set_fill_rule(mask.cr(), CAIRO_FILL_RULE_WINDING);
    cairo_fill(mask.cr());
    mask.flush();

    canvas.flush();
    for (int py = 0; py < piece.height; ++py) {
        const uint8_t* coverage = mask.data() + static_cast<size_t>(py) * mask.stride();
        auto* out =
            reinterpret_cast<uint32_t*>(canvas.data() + static_cast<size_t>(py) * canvas.stride());
        for (int px = 0; px < piece.width; ++px) {
            if (coverage[px] == 0) {
                out[px] = 0;
                continue;
            }
            double x = px + 0.5 - ox, y = py + 0.5 - oy;
            Color c = asphaltAt(x, y, seed);
            // No darkened sides: pieces overlap wherever they join, and a side drawn over the
            // next piece's asphalt would show as a seam.
            c.a = coverage[px] / 255.0;
            out[px] = packPremultiplied(c);
        }
    }
    canvas.markDirty();
}

}  // namespace

void paintRoadPieces(ArtSet& art) {
    uint32_t seed = 7001;
    for (const rp::Piece& piece : rp::makePieces())
        paintPiece(art.add("Images/" + piece.file, piece.width, piece.height), piece, seed++);
}

}  // namespace skidline::artgen
