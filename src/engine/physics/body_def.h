#pragma once
// What a body is made of, as plain descriptions with defaults. Lengths are content units
// (the display tree's units); the physics world converts them internally.

#include <cstdint>
#include <optional>
#include <vector>

namespace skidline::engine::physics {

enum class BodyType { Static, Dynamic };

enum class ShapeKind {
    Polygon,    // `vertices`, any simple outline: concave or many-sided ones are split inside
    Rectangle,  // the object's shown box, width * xScale by height * yScale, centred on it
    Circle,     // `radius`, centred on the object
};

// Two fixtures touch when each one's mask has a bit of the other's category, unless they
// share a group index: a positive shared group always touches, a negative one never does.
struct Filter {
    std::uint16_t categoryBits = 0x0001;
    std::uint16_t maskBits = 0xFFFF;
    std::int16_t groupIndex = 0;
};

struct FixtureDef {
    ShapeKind shape = ShapeKind::Rectangle;
    // Polygon outline as x1, y1, x2, y2, ... relative to the object's centre, y down.
    std::vector<float> vertices;
    float radius = 0;  // Circle only
    float density = 1;
    float friction = 0.3f;
    float bounce = 0;  // restitution, 0 (none) to 1 (elastic)
    // Without a filter the fixture is in category 1 and touches every category.
    std::optional<Filter> filter;
    // A sensor reports contacts and never pushes.
    bool isSensor = false;
};

struct BodyDef {
    BodyType type = BodyType::Dynamic;
    // One fixture each, in order; a fixture's index is its place here.
    std::vector<FixtureDef> fixtures;
    bool isFixedRotation = false;
    bool isSleepingAllowed = true;
    bool isSensor = false;  // makes every fixture a sensor
    // Continuous collision against other moving bodies, for small fast bodies.
    bool isBullet = false;
    // Moved by game code alone, through its object's position (a car the game drives): it
    // never keeps a velocity of its own, also when something pushes it while game code leaves
    // it still, and contacts never turn it.
    bool isMovedByPosition = false;
    // Per second; absent leaves the physics engine's default (none).
    std::optional<float> linearDamping, angularDamping;
};

}  // namespace skidline::engine::physics
