#include "engine/physics/contact_recorder.h"

#include "engine/physics/body_record.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace skidline::engine::physics {

namespace {

BodyRecord& recordOf(b2Fixture* fixture) {
    return *reinterpret_cast<BodyRecord*>(fixture->GetBody()->GetUserData().pointer);
}

int indexOf(b2Fixture* fixture) {
    return static_cast<int>(fixture->GetUserData().pointer);
}

}  // namespace

void ContactRecorder::BeginContact(b2Contact* contact) {
    count(contact, +1);
}

void ContactRecorder::EndContact(b2Contact* contact) {
    count(contact, -1);
}

void ContactRecorder::count(b2Contact* contact, int change) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    BodyRecord& a = recordOf(fixtureA);
    BodyRecord& b = recordOf(fixtureB);
    Side sideA{a.id, indexOf(fixtureA)}, sideB{b.id, indexOf(fixtureB)};
    auto key = sideA < sideB ? std::pair{sideA, sideB} : std::pair{sideB, sideA};

    int& touching = touching_[key];
    int before = touching;
    touching += change;
    if (touching <= 0) touching_.erase(key);
    bool began = before == 0 && change > 0;
    bool ended = before == 1 && change < 0;
    if (began || ended)
        pending_.push_back({began ? ContactPhase::Began : ContactPhase::Ended, a.owner, b.owner,
                            sideA.fixture, sideB.fixture});
}

std::vector<PendingContact> ContactRecorder::take() {
    std::vector<PendingContact> taken;
    taken.swap(pending_);
    return taken;
}

}  // namespace skidline::engine::physics
