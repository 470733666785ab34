#pragma once
// Collects Box2D's contact callbacks while the world steps (or destroys a body) and turns
// them into reports about whole fixtures as the caller described them: the pieces a split
// polygon became begin and end together, as one fixture. Private to the physics binding.

#include "engine/physics/contact.h"

#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace skidline::engine::physics {

struct PendingContact {
    ContactPhase phase = ContactPhase::Began;
    std::weak_ptr<DisplayObject> a, b;
    int fixtureA = 0, fixtureB = 0;
};

class ContactRecorder : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    // The same for a pair of fixtures the world found touching, or no longer touching, itself.
    void touch(b2Fixture* a, b2Fixture* b, bool touching);

    // While held, a contact that ends is kept back: a static body moved by game code has its
    // fixtures built anew, and its contacts that begin again at once never ended. Those that
    // did not begin again are released by `releaseHeldEnds`, after the step's last look.
    void holdEnds(bool hold);
    void releaseHeldEnds();

    // Reports recorded since the last call, oldest first.
    std::vector<PendingContact> take();
    bool empty() const { return pending_.empty(); }

  private:
    struct Side {
        std::uint64_t body;
        int fixture;
        auto operator<=>(const Side&) const = default;
    };
    void count(b2Fixture* fixtureA, b2Fixture* fixtureB, int change);

    // Touching Box2D fixture pairs per pair of described fixtures (lower side first).
    std::map<std::pair<Side, Side>, int> touching_;
    std::vector<PendingContact> pending_;
    bool holding_ = false;
    std::map<std::pair<Side, Side>, PendingContact> held_;
};

}  // namespace skidline::engine::physics
