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

// How far in from the road's side the soft edge reaches, and how dark it gets at the side.
constexpr double kEdgeReach = 12;
constexpr double kEdgeDarkening = 0.24;

struct Segment {
    rp::Point a, b;
};

double distanceToSegment(const Segment& s, double x, double y) {
    double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.a.x) * dx + (y - s.a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    double px = s.a.x + t * dx - x, py = s.a.y + t * dy - y;
    return std::sqrt(px * px + py * py);
}

bool pointOnSegment(const rp::Point& p, const Segment& s) {
    return distanceToSegment(s, p.x, p.y) < 0.5;
}

// The road's sides: polygon edges on the outline of the asphalt that are not its open ends
// (where the centre line leaves the piece and the next piece overlaps). A circle (the joint
// patch) has no sides: its whole rim lies across the road wherever it is laid.
std::vector<Segment> roadSides(const rp::Piece& piece) {
    std::vector<Segment> sides;
    const rp::Point& start = piece.centreLine.front();
    const rp::Point& end = piece.centreLine.back();
    for (const rp::AsphaltPart& part : piece.asphalt) {
        const auto& v = part.polygon;
        for (size_t i = 0; i < v.size(); ++i) {
            Segment s{v[i], v[(i + 1) % v.size()]};
            if (pointOnSegment(start, s) || pointOnSegment(end, s)) continue;
            // An edge shared with a neighbouring part has asphalt on both sides.
            double mx = (s.a.x + s.b.x) / 2, my = (s.a.y + s.b.y) / 2;
            double nx = s.b.y - s.a.y, ny = s.a.x - s.b.x;
            double n = std::sqrt(nx * nx + ny * ny);
            nx /= n;
            ny /= n;
            bool asphaltBothSides = rp::onAsphalt(piece, {mx + 1.5 * nx, my + 1.5 * ny}) &&
                                    rp::onAsphalt(piece, {mx - 1.5 * nx, my - 1.5 * ny});
            if (!asphaltBothSides) sides.push_back(s);
        }
    }
    return sides;
}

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

    std::vector<Segment> sides = roadSides(piece);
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
            double d = kEdgeReach;
            for (const Segment& s : sides) {
                // Most pixels lie far from most sides: a box test spares the exact distance.
                if (x < std::min(s.a.x, s.b.x) - kEdgeReach ||
                    x > std::max(s.a.x, s.b.x) + kEdgeReach ||
                    y < std::min(s.a.y, s.b.y) - kEdgeReach ||
                    y > std::max(s.a.y, s.b.y) + kEdgeReach)
                    continue;
                d = std::min(d, distanceToSegment(s, x, y));
            }
            double edge = 1 - smoothstep(0, kEdgeReach, d);
            c = c.darker(kEdgeDarkening * edge * edge);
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
