/*
 * Draws a built track into one cairo image and writes it out. The outlines of the level's objects,
 * or the focus square, give the visible area; after that, coordinates and line widths are in level
 * units and the context scales them. Later drawing covers earlier drawing, so the road bodies come
 * first and the waypoint labels near the end. The passes share the context's colour, line width,
 * dash and current path, and a fill or stroke empties the path for the next pass.
 */
#include "trackgen/preview.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "trackgen/asset_table.h"
#include "trackgen/outline.h"
#include "trackgen/reach.h"
#include "trackgen/road_map.h"
#include "trackgen/stroke_font.h"
#include "trackgen/track_catalogue.h"

namespace skidline::trackgen {
namespace {

constexpr double kLongestSide = 1800;  // pixels
constexpr double kBorder = 400;        // level units around the span

struct Rgb {
    double r, g, b, a = 1;
};

void setColour(cairo_t* cr, Rgb c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

// Only builds the path; the caller fills it. The outline needs at least one point.
void pathOutline(cairo_t* cr, const Outline& o) {
    cairo_move_to(cr, o[0].x, o[0].y);
    for (size_t i = 1; i < o.size(); ++i) cairo_line_to(cr, o[i].x, o[i].y);
    cairo_close_path(cr);
}

Pose poseOf(const LevelObject& o) {
    return {{double(o.x), double(o.y)}, double(o.rotation), o.xScale, o.yScale};
}

// Fills the body of an object as its asset's physics record gives it, one shape at a time so
// that overlapping shapes never cancel out.
void fillBody(cairo_t* cr, const LevelObject& o, const AssetEntry& asset, Rgb colour) {
    Pose pose = poseOf(o);
    setColour(cr, colour);
    for (auto& s : asset.physics.shapes) {
        // The circle sits on the body's origin, and its radius grows with xScale alone, so it
        // stays a circle.
        if (s.bodyShape == "Round") {
            Vec2 c = pose.toLevel({0, 0});
            cairo_new_sub_path(cr);
            cairo_arc(cr, c.x, c.y, s.radius * pose.xScale, 0, 2 * kPi);
        } else if (s.bodyShape == "Polygon") {
            // Vertices are a flat list of x, y pairs in the body's own coordinates: eight numbers
            // give four corners, and an odd number at the end is ignored.
            for (size_t i = 0; i + 1 < s.vertices.size(); i += 2) {
                Vec2 p = pose.toLevel({s.vertices[i], s.vertices[i + 1]});
                if (i == 0)
                    cairo_move_to(cr, p.x, p.y);
                else
                    cairo_line_to(cr, p.x, p.y);
            }
            cairo_close_path(cr);
        } else {
            pathOutline(cr, outlineOf({double(o.x), double(o.y)}, o.rotation, o.width, o.height));
        }
        cairo_fill(cr);
    }
}

// Strokes the text twice: a wide white halo, then the coloured strokes on top. At size 150 the
// halo is 50 wide and the colour 18.75, which leaves about 15.6 units of white on each side.
void label(cairo_t* cr, Vec2 at, const std::string& text, double size, Rgb colour) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
    cairo_set_line_width(cr, size / 3);
    strokeText(cr, text, at.x, at.y, size);
    setColour(cr, colour);
    cairo_set_line_width(cr, size / 8);
    strokeText(cr, text, at.x, at.y, size);
}

}  // namespace

// Layers 3 and 5 must each hold at least one object, because their front() is drawn as the
// opponent's car and the start marker.
void writePreview(const BuiltTrack& built, const std::filesystem::path& png, Focus focus) {
    const Level& level = built.level;
    double inf = std::numeric_limits<double>::max();
    double left = inf, top = inf, right = -inf, bottom = -inf;
    for (auto& layer : level.layers)
        for (auto& o : layer)
            for (auto& p : outlineOf({double(o.x), double(o.y)}, o.rotation, o.width, o.height)) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
    left -= kBorder, top -= kBorder, right += kBorder, bottom += kBorder;
    // A focus square replaces the measured box and gets no border.
    if (focus.side > 0) {
        left = focus.x - focus.side / 2, right = focus.x + focus.side / 2;
        top = focus.y - focus.side / 2, bottom = focus.y + focus.side / 2;
    }
    // The longer side gets kLongestSide pixels and the other keeps the proportion: 9000 by 6000
    // units give a scale of 0.2 and an image of 1800 by 1200.
    double scale = kLongestSide / std::max(right - left, bottom - top);
    int w = int(std::ceil((right - left) * scale)), h = int(std::ceil((bottom - top) * scale));

    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> context(cairo_create(surface.get()),
                                                               cairo_destroy);
    cairo_t* cr = context.get();
    cairo_set_source_rgb(cr, 0.80, 0.86, 0.74);
    cairo_paint(cr);
    // Cairo applies the transform added last to a point first, so points are shifted by (-left,
    // -top) in level units and then scaled. This puts the area's top left corner at pixel (0, 0);
    // the other order would need the shift in pixels.
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -left, -top);

    // The span box the checks measure.
    if (focus.side == 0)
        cairo_rectangle(cr, left + kBorder, top + kBorder, right - left - 2 * kBorder,
                        bottom - top - 2 * kBorder);
    // With a focus square there is no rectangle in the path, and this stroke draws nothing.
    cairo_set_source_rgba(cr, 0, 0, 0, 0.35);
    cairo_set_line_width(cr, 12);
    cairo_stroke(cr);

    for (auto& o : level.layers[1]) fillBody(cr, o, findAsset(o.asset), {0.33, 0.34, 0.37});

    // The road's centre line as laid.
    const auto& line = built.plan.centreLine;
    // The stroke above left the path empty, and cairo_line_to without a current point acts as a
    // move, so the first point needs no case of its own.
    for (size_t i = 0; i < line.size(); ++i) cairo_line_to(cr, line[i].x, line[i].y);
    cairo_close_path(cr);
    double dash[] = {60, 60};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
    // Back to solid lines, or the waypoint loop, the marker's edge and the labels would be dashed
    // too.
    cairo_set_dash(cr, nullptr, 0, 0);

    for (auto& o : level.layers[2]) {
        const AssetEntry& asset = findAsset(o.asset);
        bool bar = o.asset.rfind("barrier", 0) == 0;
        // The named assets are tested before isSolid, so each keeps its own colour whether or not
        // it is solid.
        Rgb fill = bar                         ? Rgb{0.80, 0.10, 0.10}
                   : o.asset == "finish_png"   ? Rgb{0.05, 0.05, 0.05, 0.9}
                   : o.asset == "unlock_png"   ? Rgb{0.10, 0.70, 0.20, 0.8}
                   : o.asset == "blockade_png" ? Rgb{0.90, 0.20, 0.60, 0.5}
                   : isSolid(asset)            ? Rgb{0.45, 0.30, 0.15, 0.9}
                                               : Rgb{1.00, 0.60, 0.00, 0.6};
        fillBody(cr, o, asset, fill);
    }

    // Waypoints, the loop between them, and where the loop lacks road beside it.
    const auto& path = level.layers[4];
    for (size_t i = 0; i < path.size(); ++i) {
        const auto& a = path[i];
        const auto& b = path[(i + 1) % path.size()];
        cairo_move_to(cr, a.x, a.y);
        cairo_line_to(cr, b.x, b.y);
    }
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.9, 0.9);
    cairo_set_line_width(cr, 14);
    cairo_stroke(cr);
    for (auto& o : path) cairo_rectangle(cr, o.x - 128, o.y - 128, 256, 256);
    cairo_set_source_rgba(cr, 0.1, 0.3, 0.9, 0.6);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);

    RoadMap road(built.plan.road);
    for (size_t i = 0; i < path.size(); ++i) {
        Vec2 a{double(path[i].x), double(path[i].y)};
        Vec2 b{double(path[(i + 1) % path.size()].x), double(path[(i + 1) % path.size()].y)};
        double len = length(b - a);
        // The segment's direction turned a quarter and cut to length 1. When two waypoints
        // coincide, len is 0 and this is no usable vector, but the loop below then takes no step.
        Vec2 normal = Vec2{-(b - a).y, (b - a).x} * (1 / len);
        // Stops short of b, which is the first sample of the next segment.
        for (double s = 0; s < len; s += rules::kSampleStep) {
            Vec2 p = a + (b - a) * (s / len);
            double margin = rules::kRoadMarginOfTrack.at(level.track->number - 1);
            // Tests a row of points across the loop, 20 units apart: a margin of 100 gives 11,
            // from -100 to 100.
            for (double t = -margin; t <= margin; t += 20) {
                Vec2 q = p + normal * t;
                if (road.onRoad(q)) continue;
                // Starts each dot afresh; otherwise cairo_arc would draw a line to it from the end
                // of the previous one.
                cairo_new_sub_path(cr);
                cairo_arc(cr, q.x, q.y, 12, 0, 2 * kPi);
            }
        }
    }
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_fill(cr);

    // Where a car from the start gets to while the blockade stands, in a light tint: a sealed
    // track leaves the finish line and the road up to it untinted.
    const reach::Region& region = built.region;
    // Joins each row's neighbouring reached cells into one rectangle: cells 3 to 7 give from = 3
    // and c = 8, so a bar 50 units wide. The inner loop has no step of its own, so both branches
    // must move c on. One fill for all the bars keeps the tint even.
    for (int r = 0; r < region.rows; ++r)
        for (int c = 0; c < region.columns;) {
            if (!region.at(c, r)) {
                ++c;
                continue;
            }
            int from = c;
            while (c < region.columns && region.at(c, r)) ++c;
            cairo_rectangle(cr, region.left + from * reach::kCell, region.top + r * reach::kCell,
                            (c - from) * reach::kCell, reach::kCell);
        }
    cairo_set_source_rgba(cr, 1.0, 0.9, 0.3, 0.55);
    cairo_fill(cr);

    // Start grid: the start marker and the opponent's car.
    const auto& marker = level.layers[5].front();
    cairo_rectangle(cr, marker.x - marker.width / 2.0, marker.y - marker.height / 2.0, marker.width,
                    marker.height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // Keeps the path, so that the black edge can be stroked round the same rectangle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    const auto& enemy = level.layers[3].front();
    fillBody(cr, enemy, findAsset(enemy.asset), {0.9, 0.1, 0.1});

    for (size_t i = 0; i < path.size(); ++i)
        label(cr, {double(path[i].x), double(path[i].y)}, "p" + std::to_string(i + 1), 150,
              {0.05, 0.15, 0.6});

    // The label is placed from the span box, in the border above it, so it belongs to the whole
    // view only.
    if (focus.side == 0)
        label(cr, {left + kBorder + 1400, top + kBorder / 2},
              "area " + std::to_string(std::lround(region.area)), 200, {0.3, 0.25, 0.0});

    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png(surface.get(), png.string().c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + png.string());
}

}  // namespace skidline::trackgen
