/*
 * Keeps, for each pair of described fixtures, a count of the Box2D fixture pairs touching, and
 * makes a report only when that count leaves zero or returns to it. Ends seen while holding wait
 * in `held_`, where a new begin of the same pair cancels them; the others join the queue that
 * `take` empties.
 */
#include "engine/physics/contact_recorder.h"

#include "engine/physics/body_record.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace skidline::engine::physics {

namespace {

const FixtureTag& tagOf(b2Fixture* fixture) {
    return *reinterpret_cast<const FixtureTag*>(fixture->GetUserData().pointer);
}

}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
    count(contact->GetFixtureA(), contact->GetFixtureB(), +1);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    count(contact->GetFixtureA(), contact->GetFixtureB(), -1);
}

void ContactRecorder::touch(b2Fixture* a, b2Fixture* b, bool touching) {
    count(a, b, touching ? +1 : -1);
}

void ContactRecorder::count(b2Fixture* fixtureA, b2Fixture* fixtureB, int change) {
    const FixtureTag& tagA = tagOf(fixtureA);
    const FixtureTag& tagB = tagOf(fixtureB);
    Side sideA{tagA.record->id, tagA.index}, sideB{tagB.record->id, tagB.index};
    // The pair may arrive in either order, so sides (7, 0) and (3, 1) always share the key that
    // starts with (3, 1).
    auto key = sideA < sideB ? std::pair{sideA, sideB} : std::pair{sideB, sideA};

    int& touching = touching_[key];
    // Two pieces against one fixture count 0, 1, 2, 1, 0, and only the first and last change
    // report. Copied, since the erase below invalidates the reference.
    int before = touching;
    touching += change;
    if (touching <= 0) touching_.erase(key);
    bool began = before == 0 && change > 0;
    bool ended = before == 1 && change < 0;
    if (!began && !ended) return;
    PendingContact report{began ? ContactPhase::Began : ContactPhase::Ended, tagA.record->owner,
                          tagB.record->owner, sideA.fixture, sideB.fixture};
    if (ended && holding_) {
        held_.emplace(key, std::move(report));
    } else if (began && held_.erase(key) > 0) {
        // Touching again after its fixtures were built anew: it never stopped.
    } else {
        pending_.push_back(std::move(report));
    }
}

void ContactRecorder::holdEnds(bool hold) {
    holding_ = hold;
}

void ContactRecorder::releaseHeldEnds() {
    for (auto& [key, report] : held_) pending_.push_back(std::move(report));
    held_.clear();
}

std::vector<PendingContact> ContactRecorder::take() {
    std::vector<PendingContact> taken;
    // Leaves the queue empty, so ends recorded while handlers run wait for the next call.
    taken.swap(pending_);
    return taken;
}

}  // namespace skidline::engine::physics
