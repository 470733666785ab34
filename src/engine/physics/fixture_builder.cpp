/*
 * Builds Box2D fixtures from one description: the settings common to its pieces are filled in
 * first, then the shape is worked out in metres in the body's frame and created. A circle becomes
 * one fixture, while rectangles and polygons share a path that checks each convex piece before
 * Box2D sees it. The number made decides the result and whether a skipped fixture is logged.
 */
#include "engine/physics/fixture_builder.h"

#include "engine/physics/units.h"
#include "engine/system/log.h"

#include <box2d/box2d.h>

#include <cmath>
#include <string_view>
#include <vector>

namespace skidline::engine::physics {

namespace {

// Box2D welds polygon corners closer than half a linear slop and refuses polygons without
// area; check first so a bad outline is skipped instead of tripping its assertions.
bool usableConvexPiece(const std::vector<b2Vec2>& corners) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> kept;
    for (const b2Vec2& p : corners) {
        bool unique = true;
        for (const b2Vec2& q : kept)
            if (b2DistanceSquared(p, q) < weld * weld) unique = false;
        if (unique) kept.push_back(p);
    }
    if (kept.size() < 3) return false;
    // Sums a fan of triangles from the first corner; a 1 by 1 square gives 1 + 1 = 2, so its area
    // is 1. The sign depends on the winding, hence the absolute value below.
    float twiceArea = 0;
    for (size_t i = 1; i + 1 < kept.size(); ++i)
        twiceArea += b2Cross(kept[i] - kept[0], kept[i + 1] - kept[0]);
    return std::abs(twiceArea) * 0.5f > 10 * b2_epsilon;
}

// A point of the object's own frame (content units), in the body's frame.
b2Vec2 toPhysics(Point p, const ShapeFrame& frame) {
    b2Vec2 local{toMetres(p.x), toMetres(p.y)};
    if (frame.place.x == 0 && frame.place.y == 0 && frame.angle == 0) return local;
    // Turns first, then shifts: (1, 0) at a quarter turn and place (2, 3) becomes (0, 1), then (2,
    // 4).
    return b2Mul(b2Transform(frame.place, b2Rot(frame.angle)), local);
}

b2FixtureDef fixtureDefFor(const FixtureDef& def, const FixtureContext& context) {
    b2FixtureDef fixture;
    fixture.density = def.density;
    fixture.friction = def.friction;
    fixture.restitution = def.bounce;
    fixture.isSensor = def.isSensor || context.forceSensor;
    // Without a filter the fixture keeps Box2D's default one.
    if (def.filter) {
        fixture.filter.categoryBits = def.filter->categoryBits;
        fixture.filter.maskBits = def.filter->maskBits;
        fixture.filter.groupIndex = def.filter->groupIndex;
    }
    // The contact recorder reads this pointer back on each contact, so the tag must stay at its
    // address as long as the fixture exists.
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(context.tag);
    return fixture;
}

void keep(b2Fixture* fixture, const FixtureContext& context) {
    if (context.made) context.made->push_back(fixture);
}

// Convex pieces (content units, relative to the object's centre) of a polygon description.
std::vector<Outline> polygonPieces(const FixtureDef& def) {
    Outline outline;
    // Coordinates come as x, y pairs; an odd last number is ignored, so seven numbers give three
    // points.
    for (size_t i = 0; i + 1 < def.vertices.size(); i += 2)
        outline.push_back({def.vertices[i], def.vertices[i + 1]});
    return splitIntoConvex(outline, b2_maxPolygonVertices);
}

std::vector<Outline> rectanglePiece(const ShapeFrame& frame) {
    // A negative scale makes the width or height negative; -40 by 20 still gives half sizes 20 and
    // 10.
    float hw = std::abs(frame.width) / 2, hh = std::abs(frame.height) / 2;
    return {{{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}}};
}

int addPolygons(b2Body& body, const std::vector<Outline>& pieces, const ShapeFrame& frame,
                const b2FixtureDef& base, const FixtureContext& context) {
    int made = 0;
    for (const Outline& piece : pieces) {
        std::vector<b2Vec2> corners;
        for (Point p : piece)
            corners.push_back(toPhysics({p.x + frame.centre.x, p.y + frame.centre.y}, frame));
        // Only this piece is dropped; the fixture still counts as built if another piece is
        // usable.
        if (!usableConvexPiece(corners)) continue;
        b2PolygonShape shape;
        shape.Set(corners.data(), static_cast<int32>(corners.size()));
        b2FixtureDef fixture = base;
        fixture.shape = &shape;
        // `CreateFixture` copies the shape, so a local one is enough.
        keep(body.CreateFixture(&fixture), context);
        ++made;
    }
    return made;
}

const char* kindName(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Polygon:
            return "polygon";
        case ShapeKind::Rectangle:
            return "rectangle";
        case ShapeKind::Circle:
            return "circle";
    }
    return "shape";
}

}  // namespace

bool buildFixture(b2Body& body, const FixtureDef& def, const ShapeFrame& frame,
                  const FixtureContext& context, Log& log) {
    b2FixtureDef base = fixtureDefFor(def, context);
    int made = 0;
    switch (def.shape) {
        case ShapeKind::Circle:
            // The comparison also rejects NaN, and the second test rejects infinity.
            if (def.radius > 0 && std::isfinite(def.radius)) {
                b2CircleShape circle;
                circle.m_p = toPhysics(frame.centre, frame);
                circle.m_radius = toMetres(def.radius);
                base.shape = &circle;
                keep(body.CreateFixture(&base), context);
                made = 1;
            }
            break;
        case ShapeKind::Rectangle:
            made = addPolygons(body, rectanglePiece(frame), frame, base, context);
            break;
        case ShapeKind::Polygon:
            made = addPolygons(body, polygonPieces(def), frame, base, context);
            break;
    }
    if (made == 0 && !context.isQuiet) {
        std::string_view name = context.objectName ? *context.objectName : std::string_view();
        // Numbered from one for the reader: index 0 is shown as fixture 1.
        log.say("physics: skipped {} fixture {} of \"{}\": it has no area", kindName(def.shape),
                context.index + 1, name);
    }
    return made > 0;
}

}  // namespace skidline::engine::physics
