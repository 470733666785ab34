/*
 * Builds a body description from a physics record, one fixture per shape in the record's order.
 * Whether scaling applies is decided once for the whole body and handed to each fixture. Nothing
 * is created in the physics world here; the caller gets plain values.
 */
#include "tracks/body_from_record.h"

#include "tracks/level_keys.h"

namespace skidline::tracks {

namespace {

namespace physics = engine::physics;

physics::FixtureDef fixtureFrom(const ShapeRecord& shape, bool scaled, float xScale, float yScale) {
    physics::FixtureDef fixture;
    fixture.density = shape.density;
    fixture.friction = shape.friction;
    fixture.bounce = shape.bounce;
    // With categoryBits at 0 or below, the mask and group index are ignored too.
    if (shape.categoryBits > 0)
        fixture.filter = physics::Filter{static_cast<std::uint16_t>(shape.categoryBits),
                                         static_cast<std::uint16_t>(shape.maskBits),
                                         static_cast<std::int16_t>(shape.groupIndex)};
    if (shape.bodyShape == keys::kShapeRound) {
        fixture.shape = physics::ShapeKind::Circle;
        // Only xScale counts, as a circle has one radius: 20 at scale (1.5, 2) becomes 30.
        fixture.radius = scaled ? shape.radius * xScale : shape.radius;
    } else if (shape.bodyShape == keys::kShapeRectangle) {
        fixture.shape = physics::ShapeKind::Rectangle;
    } else {
        // Any unrecognised shape name also lands here, so its vertices are what count.
        fixture.shape = physics::ShapeKind::Polygon;
        fixture.vertices = shape.vertices;
        if (scaled)
            for (size_t i = 0; i + 1 < fixture.vertices.size(); i += 2) {
                // Even entries are x and odd ones y: (10, -4) at scale (2, 0.5) becomes (20, -2).
                // This works on the fixture's copy, so the record can serve objects at other
                // scales.
                fixture.vertices[i] *= xScale;
                fixture.vertices[i + 1] *= yScale;
            }
    }
    return fixture;
}

}  // namespace

std::optional<physics::BodyDef> bodyFromRecord(const PhysicsRecord& record, float xScale,
                                               float yScale) {
    if (!record.isEnabled || record.shapes.empty()) return std::nullopt;
    bool scaled = record.fromAsset && (xScale != 1 || yScale != 1);
    physics::BodyDef body;
    body.type = record.isDynamic ? physics::BodyType::Dynamic : physics::BodyType::Static;
    for (const ShapeRecord& shape : record.shapes)
        body.fixtures.push_back(fixtureFrom(shape, scaled, xScale, yScale));
    // A false flag leaves the physics engine's default.
    if (record.isFixedRotation) body.isFixedRotation = true;
    if (record.isSleepingAllowed) body.isSleepingAllowed = true;
    if (record.isSensor) body.isSensor = true;
    if (record.isBullet) body.isBullet = true;
    // Copied without a test, since the optional itself says whether a value was given.
    body.angularDamping = record.angularDamping;
    body.linearDamping = record.linearDamping;
    return body;
}

}  // namespace skidline::tracks
