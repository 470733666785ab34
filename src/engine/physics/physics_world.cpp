#include "engine/physics/physics_world.h"

#include "engine/physics/body_record.h"
#include "engine/physics/body_sync.h"
#include "engine/physics/contact_dispatch.h"
#include "engine/physics/contact_recorder.h"
#include "engine/physics/fixture_builder.h"
#include "engine/physics/sensor_overlaps.h"
#include "engine/physics/units.h"
#include "engine/system/log.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace skidline::engine::physics {

namespace {

constexpr float kRadiansPerDegree = b2_pi / 180;

// Where the fixtures go on an object's body: its centre as seen from its anchor point, and
// its shown box, in content units in the object's own turned frame.
ShapeFrame shapeFrameOf(const DisplayObject& object) {
    const Bounds box = object.localBounds();
    ShapeFrame frame;
    frame.centre = bodyCentreOf(object);
    frame.width = (box.right - box.left) * object.xScale;
    frame.height = (box.bottom - box.top) * object.yScale;
    return frame;
}

bool hasOnlySensors(const BodyDef& def) {
    return def.isSensor || std::all_of(def.fixtures.begin(), def.fixtures.end(),
                                       [](const FixtureDef& fixture) { return fixture.isSensor; });
}

b2BodyDef bodyDefFor(const DisplayObject& object, const BodyDef& def, const Origin& origin) {
    b2BodyDef body;
    body.type = def.type == BodyType::Static ? b2_staticBody : b2_dynamicBody;
    body.position = origin.toPhysics(object.x, object.y);
    body.angle = object.rotation * kRadiansPerDegree;
    body.fixedRotation = def.isFixedRotation || def.isMovedByPosition;
    body.allowSleep = def.isSleepingAllowed;
    body.bullet = def.isBullet;
    if (def.linearDamping) body.linearDamping = *def.linearDamping;
    if (def.angularDamping) body.angularDamping = *def.angularDamping;
    return body;
}

}  // namespace

Point bodyCentreOf(const DisplayObject& object) {
    const Bounds box = object.localBounds();
    // A group's anchor is its own origin; anything else is anchored inside its box.
    float anchorX = 0, anchorY = 0;
    if (object.kind() != ObjectKind::Group) {
        anchorX = object.anchorX * object.width();
        anchorY = object.anchorY * object.height();
    }
    return {((box.left + box.right) / 2 - anchorX) * object.xScale,
            ((box.top + box.bottom) / 2 - anchorY) * object.yScale};
}

class World::Impl {
  public:
    explicit Impl(Log& log) : log_(log), world_(b2Vec2_zero) {
        world_.SetContactListener(&recorder_);
        world_.SetContactFilter(&sensors_);
        b2BodyDef shared;
        shared.type = b2_staticBody;
        staticBody_ = world_.CreateBody(&shared);
        // Box2D leaves a disabled body out of its tree and its steps; the world looks at
        // these sensors itself.
        stillSensorBody_ = world_.CreateBody(&shared);
        stillSensorBody_->SetEnabled(false);
        // Nothing here ever applies a force, so there are none to clear after a step.
        world_.SetAutoClearForces(false);
    }

    void setGravity(float x, float y) {
        gravity_ = {x, y};
        world_.SetGravity({toMetres(x), toMetres(y)});
    }
    Gravity gravity() const { return gravity_; }
    Iterations iterations() const { return iterations_; }

    void setIterations(Iterations iterations) {
        iterations_.velocity = std::max(iterations.velocity, 1);
        iterations_.position = std::max(iterations.position, 1);
    }

    bool addBody(const ObjectPtr& object, const BodyDef& def) {
        if (!object) return false;
        if (object->removed()) {
            log_.say("physics: \"{}\" got no body: it has been removed", object->name);
            return false;
        }
        if (hasBody(object.get())) {
            log_.say("physics: \"{}\" got no second body", object->name);
            return false;
        }
        forgetDeadRecordAt(object.get());

        auto record = std::make_unique<BodyRecord>();
        record->object = object.get();
        record->owner = object;
        record->isStatic = def.type == BodyType::Static;
        record->mayRest = !record->isStatic && hasOnlySensors(def);
        record->isBullet = def.isBullet;
        record->isFixedRotation = def.isFixedRotation || def.isMovedByPosition;
        record->isMovedByPosition = def.isMovedByPosition;
        for (size_t i = 0; i < def.fixtures.size(); ++i)
            record->tags.push_back({record.get(), static_cast<int>(i)});

        b2BodyDef bodyDef = bodyDefFor(*object, def, origin_);
        ShapeFrame frame = shapeFrameOf(*object);
        record->def = def;
        record->frame = frame;
        if (record->isStatic) {
            record->body = staticBody_;
            record->place = bodyDef.position;
            record->angle = bodyDef.angle;
        } else {
            record->body = world_.CreateBody(&bodyDef);
        }
        if (buildFixtures(*record, def, frame, object->name) == 0) {
            if (!record->isStatic) world_.DestroyBody(record->body);
            log_.say("physics: \"{}\" got no body: none of its fixtures could be built",
                     object->name);
            return false;
        }

        sensors_.fixturesAdded();
        record->id = nextId_++;
        byObject_[object.get()] = record.get();
        sync_.add(*record);
        bodies_.push_back(std::move(record));
        return true;
    }

    void removeBody(const DisplayObject* object) {
        auto found = byObject_.find(object);
        if (found == byObject_.end()) return;
        BodyRecord* record = found->second;
        byObject_.erase(found);
        sync_.remove(*record);
        // Box2D reports the end of every contact the body is in while destroying it.
        if (record->isStatic) {
            destroyFixtures(*record);
        } else {
            sensors_.forgetBody(record->body);
            world_.DestroyBody(record->body);
        }
        std::erase_if(bodies_, [record](const auto& held) { return held.get() == record; });
    }

    bool hasBody(const DisplayObject* object) const {
        auto found = byObject_.find(object);
        return found != byObject_.end() && !found->second->owner.expired();
    }

    size_t bodyCount() const { return bodies_.size(); }

    Subscription onContact(const ObjectPtr& object, ContactHandler handler) {
        return dispatch_.onContact(object, std::move(handler));
    }
    Subscription onAnyContact(ContactHandler handler) {
        return dispatch_.onAnyContact(std::move(handler));
    }

    void step() {
        dispatch_.prune();
        gone_.clear();
        sync_.beforeStep(origin_, gone_);
        for (const DisplayObject* object : gone_) removeBody(object);
        moveStatics(sync_.movedStatics());
        world_.Step(kStepSeconds, iterations_.velocity, iterations_.position);
        // Box2D finds overlaps at the start of a step, before bodies move; looking again now
        // makes the reports tell of the places this frame shows. This is all a step of no
        // time would do, without its walks over every body. Sensors are looked at only now.
        const_cast<b2ContactManager&>(world_.GetContactManager()).Collide();
        sensors_.look(world_);
        recorder_.releaseHeldEnds();
        sync_.afterStep(origin_);
        for (BodyRecord* record : sync_.fellAsleep()) rest(*record);
        deliverContacts();
    }

    bool running = false;

  private:
    // The fixtures of `def` on the record's body (a static one's at its place on the shared
    // body); how many descriptions gave one.
    int buildFixtures(BodyRecord& record, const BodyDef& def, ShapeFrame frame,
                      const std::string& name, bool isQuiet = false) {
        if (record.isStatic) {
            frame.place = record.place;
            frame.angle = record.angle;
        }
        int built = 0;
        for (size_t i = 0; i < def.fixtures.size(); ++i) {
            FixtureContext context{.index = static_cast<int>(i),
                                   .forceSensor = def.isSensor,
                                   .objectName = &name,
                                   .tag = &record.tags[i],
                                   .made = &record.fixtures,
                                   .isQuiet = isQuiet};
            const bool isStillSensor =
                record.isStatic && (def.isSensor || def.fixtures[i].isSensor);
            b2Body& body = isStillSensor ? *stillSensorBody_ : *record.body;
            if (buildFixture(body, def.fixtures[i], frame, context, log_)) ++built;
        }
        for (b2Fixture* fixture : record.fixtures)
            if (fixture->GetBody() == stillSensorBody_) sensors_.addStill(fixture);
        return built;
    }

    void destroyFixtures(BodyRecord& record) {
        for (b2Fixture* fixture : record.fixtures) {
            sensors_.forget(fixture);
            fixture->GetBody()->DestroyFixture(fixture);
        }
        record.fixtures.clear();
    }

    // A static body stands where its fixtures are: moved, it gets them anew at the new place.
    // Its contacts that go on touching neither end nor begin again.
    void moveStatics(const std::vector<StaticMove>& moves) {
        if (moves.empty()) return;
        recorder_.holdEnds(true);
        for (const StaticMove& move : moves) {
            BodyRecord& record = *move.record;
            if (record.isResting()) {
                startMoving(record, move.place, move.angle);
                continue;
            }
            destroyFixtures(record);
            record.place = move.place;
            record.angle = move.angle;
            buildFixtures(record, record.def, record.frame, record.object->name, true);
        }
        sensors_.fixturesAdded();
        recorder_.holdEnds(false);
    }

    // A body of sensors alone that Box2D put to sleep: only game code can wake it (no contact
    // does), so until then it stands with the static bodies, out of Box2D's steps. What it
    // touches goes on touching.
    void rest(BodyRecord& record) {
        b2Body* body = record.body;
        const std::vector<b2Fixture*> before = std::move(record.fixtures);
        record.fixtures.clear();
        record.isStatic = true;
        record.body = staticBody_;
        record.place = body->GetPosition();
        record.angle = body->GetAngle();
        buildFixtures(record, record.def, record.frame, record.object->name, true);
        sensors_.carryOver(before, record.fixtures);
        world_.DestroyBody(body);
        sync_.remove(record);
        sync_.add(record);
    }

    // Game code moved a resting body: it is the dynamic body it was defined as again, awake at
    // `place` (a body of sensors alone meets nothing on its way there, so it may start there).
    void startMoving(BodyRecord& record, b2Vec2 place, float angle) {
        destroyFixtures(record);
        b2BodyDef bodyDef = bodyDefFor(*record.object, record.def, origin_);
        bodyDef.position = place;
        bodyDef.angle = angle;
        record.isStatic = false;
        record.body = world_.CreateBody(&bodyDef);
        buildFixtures(record, record.def, record.frame, record.object->name, true);
        record.rotationBefore = record.object->rotation;
        record.angleBefore = angle;
        sync_.remove(record);
        sync_.add(record);
    }

    // A record whose object died unnoticed may share its address with a new object.
    void forgetDeadRecordAt(const DisplayObject* object) {
        auto found = byObject_.find(object);
        if (found != byObject_.end() && found->second->owner.expired()) removeBody(object);
    }

    // Handlers may remove bodies, whose end reports then join the delivery.
    void deliverContacts() {
        while (!recorder_.empty())
            for (const PendingContact& report : recorder_.take()) dispatch_.deliver(report);
    }

    Log& log_;
    ContactRecorder recorder_;
    ContactDispatch dispatch_;
    SensorOverlaps sensors_{recorder_};
    b2World world_;
    b2Body* staticBody_ = nullptr;       // holds the solid fixtures of every static body
    b2Body* stillSensorBody_ = nullptr;  // and this one their sensors, and resting bodies'
    std::vector<std::unique_ptr<BodyRecord>> bodies_;  // in the order they were added
    std::unordered_map<const DisplayObject*, BodyRecord*> byObject_;
    BodySync sync_;
    std::vector<const DisplayObject*> gone_;  // kept between steps only to save allocations
    Origin origin_;
    Iterations iterations_;
    Gravity gravity_;  // as set, in content units
    std::uint64_t nextId_ = 1;
};

World::World(Log& log) : impl_(std::make_unique<Impl>(log)) {}
World::~World() = default;

void World::setGravity(float x, float y) {
    impl_->setGravity(x, y);
}
Gravity World::gravity() const {
    return impl_->gravity();
}
void World::setIterations(Iterations iterations) {
    impl_->setIterations(iterations);
}
Iterations World::iterations() const {
    return impl_->iterations();
}

bool World::addBody(const ObjectPtr& object, const BodyDef& def) {
    return impl_->addBody(object, def);
}
void World::removeBody(const DisplayObject* object) {
    impl_->removeBody(object);
}
bool World::hasBody(const DisplayObject* object) const {
    return impl_->hasBody(object);
}
std::size_t World::bodyCount() const {
    return impl_->bodyCount();
}

Subscription World::onContact(const ObjectPtr& object, ContactHandler handler) {
    return impl_->onContact(object, std::move(handler));
}
Subscription World::onAnyContact(ContactHandler handler) {
    return impl_->onAnyContact(std::move(handler));
}

void World::start() {
    impl_->running = true;
}
void World::stop() {
    impl_->running = false;
}
bool World::running() const {
    return impl_->running;
}

void World::update(double) {
    if (impl_->running) step();
}
void World::step() {
    impl_->step();
}

}  // namespace skidline::engine::physics
