#include "engine/physics/sensor_overlaps.h"

#include "engine/physics/body_record.h"
#include "engine/physics/contact_recorder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <functional>
#include <tuple>

namespace skidline::engine::physics {

namespace {

bool isLookedAt(const b2Body* body) {
    return body->GetType() != b2_staticBody && body->IsAwake();
}

// Which side of a pair comes first, the same on every run: the body added first, then the
// fixture described first. The two sides are always on different bodies.
auto orderOf(b2Fixture* fixture) {
    const auto* tag = reinterpret_cast<const FixtureTag*>(fixture->GetUserData().pointer);
    return std::tuple{tag->record->id, tag->index};
}

}  // namespace

bool SensorOverlaps::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}

void SensorOverlaps::look(b2World& world) {
    found_.clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!isLookedAt(body)) continue;
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            looking_ = fixture;
            world.QueryAABB(this, fixture->GetAABB(0));
        }
    }
    looking_ = nullptr;

    // A touching pair with a body looked at that was not found has parted: its boxes no
    // longer meet.
    endEvery([this](const Pair& pair) {
        return (isLookedAt(pair.a->GetBody()) || isLookedAt(pair.b->GetBody())) &&
               std::find(found_.begin(), found_.end(), pair) == found_.end();
    });
    for (const Pair& pair : found_) {
        const auto held = std::find(touching_.begin(), touching_.end(), pair);
        const bool was = held != touching_.end();
        const bool is = isTouching(pair);
        if (was == is) continue;
        if (is)
            touching_.push_back(pair);
        else
            touching_.erase(held);
        recorder_.touch(pair.a, pair.b, is);
    }
}

bool SensorOverlaps::ReportFixture(b2Fixture* other) {
    b2Fixture* fixture = looking_;
    if (other->GetBody() == fixture->GetBody()) return true;
    if (!fixture->IsSensor() && !other->IsSensor()) return true;  // Box2D's own contact
    if (!b2ContactFilter::ShouldCollide(fixture, other)) return true;
    // The looked-at body is dynamic, so the two bodies may meet.
    const Pair pair =
        orderOf(other) < orderOf(fixture) ? Pair{other, fixture} : Pair{fixture, other};
    if (std::find(found_.begin(), found_.end(), pair) == found_.end()) found_.push_back(pair);
    return true;
}

bool SensorOverlaps::isTouching(const Pair& pair) const {
    return b2TestOverlap(pair.a->GetShape(), 0, pair.b->GetShape(), 0,
                         pair.a->GetBody()->GetTransform(), pair.b->GetBody()->GetTransform());
}

void SensorOverlaps::forget(const b2Fixture* fixture) {
    endEvery([fixture](const Pair& pair) { return pair.a == fixture || pair.b == fixture; });
}

void SensorOverlaps::forgetBody(const b2Body* body) {
    endEvery([body](const Pair& pair) {
        return pair.a->GetBody() == body || pair.b->GetBody() == body;
    });
}

void SensorOverlaps::endEvery(const std::function<bool(const Pair&)>& which) {
    for (size_t i = 0; i < touching_.size();) {
        const Pair pair = touching_[i];
        if (which(pair)) {
            touching_.erase(touching_.begin() + static_cast<long>(i));
            recorder_.touch(pair.a, pair.b, false);
        } else {
            ++i;
        }
    }
}

}  // namespace skidline::engine::physics
