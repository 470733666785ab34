/*
 * Builds the grid in one pass and then answers questions about single cells from it. driveMapOf
 * collects the outlines of the static bodies and the positions of the level's objects, the
 * constructor sizes the grid from both, and mark sets the bits of the cells near each solid.
 * Everything is measured from the origin passed in, so later queries must use points relative to
 * that same place.
 */
#include "race/drive_map.h"

#include "engine/physics/physics_world.h"
#include "race/stretch_projection.h"
#include "tracks/level.h"
#include "tracks/level_keys.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace skidline::race {

namespace {

// Room round the level's objects: a car that left everything behind can still turn back.
constexpr double kMargin = 600;

// Even-odd: right for any simple outline, convex or not.
bool insideOutline(Point p, const std::vector<Point>& outline) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const Point a = outline[i], b = outline[j];
        // An edge counts when exactly one of its ends lies below p and it crosses p's height to
        // the right of p. The uneven comparison counts a corner at p's own height once for a line
        // passing through, and it rules out horizontal edges before the division, which would
        // otherwise be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

// The squared distance from p to the solid; 0 inside it.
double squaredDistanceTo(const DriveMap::Solid& solid, Point p) {
    if (solid.radius > 0) {
        const double d =
            std::max(0.0, std::hypot(p.x - solid.centre.x, p.y - solid.centre.y) - solid.radius);
        return d * d;
    }
    if (insideOutline(p, solid.outline)) return 0;
    const auto& v = solid.outline;
    // The modulo below joins the last corner to the first, closing the outline. Squares are
    // compared throughout, here and in mark, so no root is needed for polygons.
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < v.size(); ++i)
        best = std::min(best, project(p, v[i], v[(i + 1) % v.size()]).squared);
    return best;
}

// Starts inside out, with left at plus infinity and right at minus infinity, so the first point
// added sets all four sides. A box with no points keeps left greater than right, which is how the
// constructor recognises that there is nothing to cover.
struct Box {
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    void add(Point p) {
        left = std::min(left, p.x), right = std::max(right, p.x);
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    }
};

Box boxOf(const DriveMap::Solid& solid) {
    Box box;
    if (solid.radius > 0) {
        box.add({solid.centre.x - solid.radius, solid.centre.y - solid.radius});
        box.add({solid.centre.x + solid.radius, solid.centre.y + solid.radius});
    }
    for (Point p : solid.outline) box.add(p);
    return box;
}

// Whether a fixture stops the player's car, whose own fixture has the default filter.
bool stopsThePlayer(const engine::physics::FixtureDef& fixture, bool bodyIsSensor) {
    if (fixture.isSensor || bodyIsSensor) return false;
    if (!fixture.filter) return true;
    // Both sides must agree to collide: the fixture's mask has to accept the player's category,
    // bit 0x0001, and the fixture needs some category of its own for the player's mask to accept.
    return (fixture.filter->maskBits & 0x0001) != 0 && fixture.filter->categoryBits != 0;
}

// The solids of one object's body, placed as the physics world places them: the fixtures
// about the object's centre, seen from its anchor and turned with it.
void addSolidsOf(const tracks::LevelObject& object, Point origin,
                 std::vector<DriveMap::Solid>& solids) {
    const engine::DisplayObject& shown = *object.shown;
    const engine::physics::Point centre = engine::physics::bodyCentreOf(shown);
    const double centreX = centre.x, centreY = centre.y;
    const double radians = shown.rotation * std::numbers::pi / 180;
    const double c = std::cos(radians), s = std::sin(radians);
    // The offset to the body's centre is added before turning, so the whole shape swings about the
    // object's anchor. With no offset and a rotation of 90 degrees, the point (10, 0) lands 10
    // units along y from the anchor.
    auto place = [&](double x, double y) {
        x += centreX, y += centreY;
        return Point{shown.x - origin.x + x * c - y * s, shown.y - origin.y + x * s + y * c};
    };
    const bool opens = object.name == tracks::keys::kBlockade;
    for (const engine::physics::FixtureDef& fixture : object.body->fixtures) {
        if (!stopsThePlayer(fixture, object.body->isSensor)) continue;
        DriveMap::Solid solid;
        solid.opens = opens;
        switch (fixture.shape) {
            case engine::physics::ShapeKind::Circle:
                solid.centre = place(0, 0);
                solid.radius = fixture.radius;
                break;
            case engine::physics::ShapeKind::Rectangle: {
                // A rectangle takes its size from the displayed object, not from the fixture.
                const double hw = std::abs(shown.contentWidth()) / 2;
                const double hh = std::abs(shown.contentHeight()) / 2;
                solid.outline = {place(-hw, -hh), place(hw, -hh), place(hw, hh), place(-hw, hh)};
                break;
            }
            case engine::physics::ShapeKind::Polygon:
                // Vertices are a flat list of x, y pairs; a leftover single number at the end is
                // ignored.
                for (size_t i = 0; i + 1 < fixture.vertices.size(); i += 2)
                    solid.outline.push_back(place(fixture.vertices[i], fixture.vertices[i + 1]));
                break;
        }
        // Fewer than three corners enclose nothing. A solid without any points must not get
        // through either: its infinite box would push the grid past kMostCells and leave the level
        // without a map.
        if (solid.radius > 0 || solid.outline.size() >= 3) solids.push_back(std::move(solid));
    }
}

}  // namespace

DriveMap::DriveMap(const std::vector<Solid>& solids, const std::vector<Point>& extent) {
    Box all;
    for (Point p : extent) all.add(p);
    for (const Solid& solid : solids) {
        const Box b = boxOf(solid);
        all.add({b.left, b.top});
        all.add({b.right, b.bottom});
    }
    if (!(all.left <= all.right)) return;
    // Rounded down to a whole number of cells. With the leftmost point at 130, 130 - 600 = -470
    // becomes -480; with the rightmost at 930, (930 + 600 + 480) / 20 = 100.5 gives 101 columns.
    corner_ = {std::floor((all.left - kMargin) / kCell) * kCell,
               std::floor((all.top - kMargin) / kCell) * kCell};
    const double columns = std::ceil((all.right + kMargin - corner_.x) / kCell);
    const double rows = std::ceil((all.bottom + kMargin - corner_.y) / kCell);
    // Compared as doubles before the casts, so a huge extent cannot overflow an int. Returning
    // here leaves zero columns and rows, and no cell of an empty map is drivable.
    if (columns * rows > double(kMostCells)) return;
    columns_ = static_cast<int>(columns);
    rows_ = static_cast<int>(rows);
    cells_.assign(size_t(columns_) * size_t(rows_), 0);
    for (const Solid& solid : solids) mark(solid);
}

void DriveMap::mark(const Solid& solid) {
    const std::uint8_t wall = solid.opens ? kOpeningWall : kWall;
    const Box b = boxOf(solid);
    // The box is widened by the larger of the two reaches, so every cell that could get either bit
    // is visited.
    const Cell from = cellOf({b.left - kTightReach, b.top - kTightReach});
    const Cell to = cellOf({b.right + kTightReach, b.bottom + kTightReach});
    for (int r = std::max(0, from.row); r <= std::min(rows_ - 1, to.row); ++r)
        for (int c = std::max(0, from.column); c <= std::min(columns_ - 1, to.column); ++c) {
            std::uint8_t& cell = cells_[size_t(r) * size_t(columns_) + size_t(c)];
            // Skipped only when both bits this solid could set are already there. A cell walled by
            // a fixed solid is still measured for an opening one, as their wall bits differ.
            if ((cell & wall) && (cell & kTight)) continue;
            const double d = squaredDistanceTo(solid, centreOf({c, r}));
            // A centre 50 units away becomes tight but no wall (2500 is below 4900, not below
            // 900); one 25 units away becomes both.
            if (d < kTightReach * kTightReach) cell |= kTight;
            if (d < kWallReach * kWallReach) cell |= wall;
        }
}

DriveMap::Cell DriveMap::cellOf(Point p) const {
    // Floor, not a plain cast: half a cell left of the corner must give column -1, which contains
    // rejects, and not be cut to column 0.
    return {static_cast<int>(std::floor((p.x - corner_.x) / kCell)),
            static_cast<int>(std::floor((p.y - corner_.y) / kCell))};
}

Point DriveMap::centreOf(Cell c) const {
    return {corner_.x + (c.column + 0.5) * kCell, corner_.y + (c.row + 0.5) * kCell};
}

bool DriveMap::drivable(Cell c, bool opened) const {
    if (!contains(c)) return false;
    const std::uint8_t cell = at(c);
    // Opening lifts only the opening kind of wall, so a cell that a fixed solid also reaches stays
    // closed.
    return !(cell & kWall) && (opened || !(cell & kOpeningWall));
}

// The tight bit does not record which kind of solid set it, so cells round an opening solid remain
// tight after it has opened.
bool DriveMap::tight(Cell c) const {
    return contains(c) && (at(c) & kTight);
}

DriveMap driveMapOf(const tracks::Level& level, const engine::physics::World& world, Point origin) {
    std::vector<DriveMap::Solid> solids;
    std::vector<Point> extent;
    for (int index = 1; index <= level.layerCount(); ++index) {
        // The start marker's layer stays on the screen while the camera moves the others.
        const tracks::Layer* layer = level.layer(index);
        if (!layer || layer->name == tracks::keys::kLayerPlayer) continue;
        for (const tracks::LevelObjectPtr& object : layer->objects) {
            // Added before the body checks, so objects without a body also widen the grid.
            extent.push_back({object->shown->x - origin.x, object->shown->y - origin.y});
            if (!object->body || object->body->type != engine::physics::BodyType::Static ||
                !world.hasBody(object->shown.get()))
                continue;
            addSolidsOf(*object, origin, solids);
        }
    }
    return DriveMap(solids, extent);
}

}  // namespace skidline::race
