#pragma once
// What the world keeps for each body: the Box2D body and the display object it follows.
// Private to the physics binding.

#include "engine/physics/body_def.h"
#include "engine/physics/fixture_builder.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace skidline::engine {
class DisplayObject;
}

namespace skidline::engine::physics {

struct BodyRecord;

// What a Box2D fixture's user data points at: the body it belongs to as the world knows it,
// and the fixture description it was built from.
struct FixtureTag {
    BodyRecord* record = nullptr;
    int index = 0;  // the place in BodyDef::fixtures
};

struct BodyRecord {
    // `object` is valid exactly while `owner` has not expired; the body never keeps its object
    // alive. What every step reads of each body is kept apart, packed, by the sync.
    DisplayObject* object = nullptr;
    std::weak_ptr<DisplayObject> owner;
    // Static bodies share one Box2D body, the world's, which then holds their fixtures at
    // their places: Box2D walks all its bodies several times a step, and most of a level is
    // static.
    b2Body* body = nullptr;
    bool isStatic = false;
    // A dynamic body of sensors alone may rest: asleep, it stands with the static bodies until
    // game code moves it.
    bool mayRest = false;
    bool isResting() const { return mayRest && isStatic; }
    // As its definition asked; while driven (until a step in which it is not) a body is a
    // bullet with a fixed rotation.
    bool isBullet = false;
    bool isFixedRotation = false;
    bool isMovedByPosition = false;  // keeps no velocity after any step
    // Static bodies only: where their fixtures stand in the shared body (metres, radians).
    b2Vec2 place{0, 0};
    float angle = 0;

    // Scratch of the step in progress, dynamic bodies only.
    bool driven = false;         // moved by game code since the last step
    bool hasDriveFlags = false;  // a bullet with a fixed rotation since it was last driven
    float rotationBefore = 0;    // the object's rotation when the step began
    float angleBefore = 0;       // the body angle (radians) that rotation stands for

    std::uint64_t id = 0;  // never reused, so a stale report cannot name a newer body
    // One per fixture description; never resized, so fixtures may point at them.
    std::vector<FixtureTag> tags;
    // What the fixtures were built from, and (static bodies only) the Box2D fixtures, so a
    // static body that game code moves can be built again at its new place.
    BodyDef def;
    ShapeFrame frame;
    std::vector<b2Fixture*> fixtures;
};

}  // namespace skidline::engine::physics
