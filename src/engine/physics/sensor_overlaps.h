#pragma once
// Which sensors touch what, looked at once a step. Private to the physics binding.
//
// Box2D looks at its contacts at the start of each step, before bodies move, and the world
// looks again after the step so reports tell of the places the frame shows. A sensor never
// pushes anything, so for sensors Box2D's own look is wasted work. Here Box2D makes no
// contact with a sensor at all (the contact filter says no), and after the step the world
// finds sensor overlaps itself, for the fixtures of every awake dynamic body: with each other,
// and with what stands still round them (static bodies and sleeping ones), of which each keeps
// a list for a box somewhat larger than its own. Of those pairs the ones with a sensor whose
// boxes meet are tested shape against shape, as Box2D's sensor contacts would be. A pair of
// sleeping or static bodies keeps what it was, as in Box2D.
//
// The sensors of static bodies (most of a level: the road) and of resting ones are kept out of
// Box2D's tree altogether, on a body of their own that Box2D leaves alone, in a tree of their
// own here: the cars then move through a much smaller tree in every step.

#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_world_callbacks.h>

#include <functional>
#include <unordered_map>
#include <vector>

class b2Body;
class b2World;

namespace skidline::engine::physics {

class ContactRecorder;

class SensorOverlaps : public b2ContactFilter, b2QueryCallback {
  public:
    explicit SensorOverlaps(ContactRecorder& recorder) : recorder_(recorder) {}

    // For Box2D: no contact with a sensor; the rest as its default filter says.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    // After the step: the overlaps that began and ended, told to the recorder.
    void look(b2World& world);
    // A sensor of a static body, on a body Box2D leaves alone.
    void addStill(b2Fixture* sensor);
    // After fixtures were added: every body looks round afresh.
    void fixturesAdded();
    // Fixtures built anew where the old ones stood, one for one: their overlaps go on.
    void carryOver(const std::vector<b2Fixture*>& before, const std::vector<b2Fixture*>& after);
    // Before a fixture goes: its overlaps end.
    void forget(const b2Fixture* fixture);
    void forgetBody(const b2Body* body);

  private:
    struct Pair {
        b2Fixture* a = nullptr;  // the lower address first, so each pair is found as one
        b2Fixture* b = nullptr;
        static Pair of(b2Fixture* one, b2Fixture* other) {
            return std::less<>()(other, one) ? Pair{other, one} : Pair{one, other};
        }
        bool operator==(const Pair&) const = default;
    };
    struct Near {
        b2Fixture* fixture = nullptr;
        b2AABB box;  // the fixture's, which does not change while it stands still
    };
    // What an awake fixture may meet among what stands still: the fixtures whose boxes meet
    // `reach`. True while the fixture stays inside `reach`, no fixture comes or goes, and no
    // body falls asleep or wakes.
    struct Surroundings {
        b2Fixture* fixture = nullptr;
        b2AABB reach;
        std::vector<Near> near;
    };

    bool ReportFixture(b2Fixture* fixture) override;  // from Box2D's tree
    bool QueryCallback(int32 stillId);                // from the still sensors' tree
    friend class ::b2DynamicTree;
    const Surroundings& surroundingsOf(b2World& world, b2Fixture* fixture);
    bool mayMeet(b2Fixture* a, b2Fixture* b);
    void consider(b2Fixture* a, const b2AABB& boxA, b2Fixture* b, const b2AABB& boxB);
    bool isTouching(const Pair& pair);
    void report(const Pair& pair, bool touching);
    // Forgets the lists kept between looks, which may name fixtures that are going.
    void lookAfresh();
    // Ends the touching pairs `which` picks.
    void endEvery(const std::function<bool(const Pair&)>& which);

    ContactRecorder& recorder_;
    std::vector<Pair> touching_;
    std::vector<Surroundings> surroundings_;
    b2DynamicTree still_;
    std::unordered_map<const b2Fixture*, int32> stillIds_;
    struct LastTest {
        Pair pair;
        b2SimplexCache cache{};  // where the search for the pair's nearest points ended
    };
    std::vector<LastTest> lastTests_;
    // Kept between looks only to save allocations, but for the awake bodies of the last look.
    std::vector<Pair> found_;
    std::vector<b2Body*> awake_, awakeBefore_;
    Surroundings* filling_ = nullptr;  // the surroundings being looked up in Box2D's tree
};

}  // namespace skidline::engine::physics
