#include "engine/physics/sensor_overlaps.h"

#include "engine/physics/body_record.h"
#include "engine/physics/contact_recorder.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <tuple>

namespace skidline::engine::physics {

namespace {

// How far round its own box an awake fixture lists what stands still, in metres: a car at
// full speed looks again every few frames.
constexpr float kReach = 2;

bool isLookedAt(const b2Body* body) {
    return body->GetType() != b2_staticBody && body->IsAwake();
}

// Which side of a pair a report names first, the same on every run: the body added first,
// then the fixture described first. The two sides are always on different bodies.
auto orderOf(b2Fixture* fixture) {
    const auto* tag = reinterpret_cast<const FixtureTag*>(fixture->GetUserData().pointer);
    return std::tuple{tag->record->id, tag->index};
}

bool contains(const b2AABB& outer, const b2AABB& inner) {
    return outer.lowerBound.x <= inner.lowerBound.x && outer.lowerBound.y <= inner.lowerBound.y &&
           inner.upperBound.x <= outer.upperBound.x && inner.upperBound.y <= outer.upperBound.y;
}

}  // namespace

bool SensorOverlaps::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    return b2ContactFilter::ShouldCollide(a, b);
}

void SensorOverlaps::look(b2World& world) {
    awake_.clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext())
        if (isLookedAt(body)) awake_.push_back(body);
    if (awake_ != awakeBefore_) surroundings_.clear();
    std::swap(awake_, awakeBefore_);
    const std::vector<b2Body*>& awake = awakeBefore_;

    found_.clear();
    for (size_t i = 0; i < awake.size(); ++i)
        for (b2Fixture* fixture = awake[i]->GetFixtureList(); fixture;
             fixture = fixture->GetNext()) {
            // Awake bodies with each other: both may have moved.
            const b2AABB& box = fixture->GetAABB(0);
            for (size_t j = i + 1; j < awake.size(); ++j)
                for (b2Fixture* other = awake[j]->GetFixtureList(); other; other = other->GetNext())
                    if (mayMeet(fixture, other)) consider(fixture, box, other, other->GetAABB(0));
            for (const Near& near : surroundingsOf(world, fixture).near)
                consider(fixture, box, near.fixture, near.box);
        }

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
        report(pair, is);
    }
    // Only the pairs found this time keep where their last test ended.
    std::erase_if(lastTests_, [this](const LastTest& test) {
        return std::find(found_.begin(), found_.end(), test.pair) == found_.end();
    });
}

const SensorOverlaps::Surroundings& SensorOverlaps::surroundingsOf(b2World& world,
                                                                   b2Fixture* fixture) {
    const b2AABB& box = fixture->GetAABB(0);
    auto known = std::find_if(surroundings_.begin(), surroundings_.end(),
                              [fixture](const Surroundings& s) { return s.fixture == fixture; });
    if (known != surroundings_.end() && contains(known->reach, box)) return *known;
    Surroundings& fresh = known != surroundings_.end() ? *known : surroundings_.emplace_back();
    fresh.fixture = fixture;
    fresh.reach.lowerBound = box.lowerBound - b2Vec2(kReach, kReach);
    fresh.reach.upperBound = box.upperBound + b2Vec2(kReach, kReach);
    fresh.near.clear();
    filling_ = &fresh;
    world.QueryAABB(this, fresh.reach);
    still_.Query(this, fresh.reach);
    filling_ = nullptr;
    return fresh;
}

bool SensorOverlaps::ReportFixture(b2Fixture* other) {
    // Awake bodies are met in the look itself.
    if (!isLookedAt(other->GetBody()) && mayMeet(filling_->fixture, other))
        filling_->near.push_back({other, other->GetAABB(0)});
    return true;
}

bool SensorOverlaps::QueryCallback(int32 stillId) {
    auto* sensor = static_cast<b2Fixture*>(still_.GetUserData(stillId));
    if (mayMeet(filling_->fixture, sensor))
        filling_->near.push_back({sensor, still_.GetFatAABB(stillId)});
    return true;
}

bool SensorOverlaps::mayMeet(b2Fixture* a, b2Fixture* b) {
    // `a` is on an awake dynamic body, so the two bodies may meet.
    return a->GetBody() != b->GetBody() && (a->IsSensor() || b->IsSensor()) &&
           b2ContactFilter::ShouldCollide(a, b);
}

void SensorOverlaps::consider(b2Fixture* a, const b2AABB& boxA, b2Fixture* b, const b2AABB& boxB) {
    if (!b2TestOverlap(boxA, boxB)) return;
    const Pair pair = Pair::of(a, b);
    if (std::find(found_.begin(), found_.end(), pair) == found_.end()) found_.push_back(pair);
}

bool SensorOverlaps::isTouching(const Pair& pair) {
    auto last = std::find_if(lastTests_.begin(), lastTests_.end(),
                             [&pair](const LastTest& test) { return test.pair == pair; });
    if (last == lastTests_.end()) last = lastTests_.insert(lastTests_.end(), {pair, {}});
    // Box2D's own overlap test, starting from where the last one ended: a pair moves little
    // from one step to the next, so the search for the nearest points is short.
    b2DistanceInput input;
    input.proxyA.Set(pair.a->GetShape(), 0);
    input.proxyB.Set(pair.b->GetShape(), 0);
    input.transformA = pair.a->GetBody()->GetTransform();
    input.transformB = pair.b->GetBody()->GetTransform();
    input.useRadii = true;
    b2DistanceOutput output;
    b2Distance(&output, &last->cache, &input);
    return output.distance < 10.0f * b2_epsilon;
}

void SensorOverlaps::addStill(b2Fixture* sensor) {
    b2AABB box;
    sensor->GetShape()->ComputeAABB(&box, sensor->GetBody()->GetTransform(), 0);
    stillIds_[sensor] = still_.CreateProxy(box, sensor);
}

void SensorOverlaps::report(const Pair& pair, bool touching) {
    if (orderOf(pair.b) < orderOf(pair.a))
        recorder_.touch(pair.b, pair.a, touching);
    else
        recorder_.touch(pair.a, pair.b, touching);
}

void SensorOverlaps::fixturesAdded() {
    surroundings_.clear();
}

void SensorOverlaps::carryOver(const std::vector<b2Fixture*>& before,
                               const std::vector<b2Fixture*>& after) {
    lookAfresh();
    if (before.size() != after.size()) {
        for (const b2Fixture* fixture : before) forget(fixture);
        return;
    }
    auto built = [&](b2Fixture* fixture) {
        const auto old = std::find(before.begin(), before.end(), fixture);
        return old == before.end() ? fixture : after[static_cast<size_t>(old - before.begin())];
    };
    for (Pair& pair : touching_) pair = Pair::of(built(pair.a), built(pair.b));
}

void SensorOverlaps::forget(const b2Fixture* fixture) {
    lookAfresh();
    if (auto still = stillIds_.find(fixture); still != stillIds_.end()) {
        still_.DestroyProxy(still->second);
        stillIds_.erase(still);
    }
    endEvery([fixture](const Pair& pair) { return pair.a == fixture || pair.b == fixture; });
}

void SensorOverlaps::forgetBody(const b2Body* body) {
    lookAfresh();
    endEvery([body](const Pair& pair) {
        return pair.a->GetBody() == body || pair.b->GetBody() == body;
    });
}

void SensorOverlaps::lookAfresh() {
    surroundings_.clear();
    lastTests_.clear();
}

void SensorOverlaps::endEvery(const std::function<bool(const Pair&)>& which) {
    for (size_t i = 0; i < touching_.size();) {
        const Pair pair = touching_[i];
        if (which(pair)) {
            touching_.erase(touching_.begin() + static_cast<long>(i));
            report(pair, false);
        } else {
            ++i;
        }
    }
}

}  // namespace skidline::engine::physics
