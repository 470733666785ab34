#pragma once
// A headless engine with a started physics world as one of its services, plus shorthand for
// the bodies the race uses and a recorder of contact reports.

#include "engine/headless_fixture.h"
#include "engine/physics/physics_world.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace skidline::engine::physics {

class PhysicsFixture : public HeadlessFixture {
  public:
    using HeadlessFixture::runFrames;

    PhysicsFixture() {
        updates = engine->addService(world);
        world.setIterations({.velocity = 3, .position = 8});  // what every level sets
        world.start();
    }

    // A box shown at (x, y), in the stage.
    std::shared_ptr<Rect> box(const std::string& name, float x, float y, float w, float h) {
        auto rect = Rect::make(w, h);
        rect->name = name;
        rect->x = x;
        rect->y = y;
        engine->stage().insert(rect);
        return rect;
    }

    static FixtureDef rectangle(std::optional<Filter> filter = std::nullopt) {
        FixtureDef fixture;
        fixture.shape = ShapeKind::Rectangle;
        fixture.filter = filter;
        fixture.friction = 0;
        return fixture;
    }

    static FixtureDef polygon(std::vector<float> vertices) {
        FixtureDef fixture;
        fixture.shape = ShapeKind::Polygon;
        fixture.vertices = std::move(vertices);
        fixture.friction = 0;
        return fixture;
    }

    static BodyDef body(BodyType type, FixtureDef fixture, bool sensor = false) {
        BodyDef def;
        def.type = type;
        def.fixtures = {std::move(fixture)};
        def.isSensor = sensor;
        return def;
    }

    // The player's car as the race builds it: 64 x 128, one polygon, no filter of its own.
    std::shared_ptr<Rect> playerCar(float x, float y) {
        auto car = box("player", x, y, 64, 128);
        EXPECT_TRUE(world.addBody(
            car, body(BodyType::Dynamic, polygon({-1, -63, 19, -56, 25, -32, 25, 49, 2, 58, -26, 49,
                                                  -27, -33, -21, -55}))));
        return car;
    }

    // Every report the world delivers, as "began a b" / "ended a b" from a's side.
    void recordContactsOf(const ObjectPtr& object) {
        subscriptions +=
            world.onContact(object, [this](const Contact& c) { reports.push_back(describe(c)); });
    }
    static std::string describe(const Contact& c) {
        return fmt::format("{} {} {}", c.phase == ContactPhase::Began ? "began" : "ended",
                           c.self->name, c.other->name);
    }

    World world{log};
    Subscription updates;  // the world's step, once a frame
    Subscriptions subscriptions;
    std::vector<std::string> reports;
};

}  // namespace skidline::engine::physics
