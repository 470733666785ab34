#pragma once
// Turns one fixture description into Box2D fixtures on a body. Private to the physics binding.

#include "engine/physics/body_def.h"
#include "engine/physics/polygon_split.h"

#include <box2d/b2_math.h>

#include <string>
#include <vector>

class b2Body;
class b2Fixture;

namespace skidline::engine {
class Log;
}

namespace skidline::engine::physics {

// Where the shapes go, in content units in the body's own frame (whose origin is the object's
// anchor point, turned with the object).
struct ShapeFrame {
    Point centre;     // the object's centre
    float width = 0;  // the object's shown box, for rectangles
    float height = 0;
    // Where the object stands in the body's frame (metres, radians): at its origin on a body
    // of its own, at its place on the shared static body.
    b2Vec2 place{0, 0};
    float angle = 0;
};

struct FixtureTag;

struct FixtureContext {
    int index = 0;             // the fixture's place in BodyDef::fixtures
    bool forceSensor = false;  // BodyDef::isSensor
    const std::string* objectName = nullptr;
    FixtureTag* tag = nullptr;                // each Box2D fixture's user data
    std::vector<b2Fixture*>* made = nullptr;  // the Box2D fixtures built, when given
    // Building again at a new place: what cannot be built was said the first time.
    bool isQuiet = false;
};

// Adds the fixture (several Box2D fixtures when a polygon has to be split). Returns false,
// with one console line, when nothing usable could be built from the description.
bool buildFixture(b2Body& body, const FixtureDef& def, const ShapeFrame& frame,
                  const FixtureContext& context, Log& log);

}  // namespace skidline::engine::physics
