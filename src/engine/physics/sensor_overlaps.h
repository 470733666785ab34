#pragma once
// Which sensors touch what, looked at once a step. Private to the physics binding.
//
// Box2D looks at its contacts at the start of each step, before bodies move, and the world
// looks again after the step so reports tell of the places the frame shows. A sensor never
// pushes anything, so for sensors Box2D's own look is wasted work. Here Box2D makes no
// contact with a sensor at all (the contact filter says no), and after the step the world
// finds sensor overlaps itself: for each fixture of every awake dynamic body, the fixtures
// whose boxes meet its box in Box2D's tree, and of those the pairs with a sensor whose shapes
// overlap, as Box2D's sensor contacts would tell. A pair of sleeping or static bodies keeps
// what it was, as in Box2D.

#include <box2d/b2_world_callbacks.h>

#include <functional>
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
    // Before a fixture goes: its overlaps end.
    void forget(const b2Fixture* fixture);
    void forgetBody(const b2Body* body);

  private:
    struct Pair {
        b2Fixture* a = nullptr;  // in a fixed order, so each pair is found as one
        b2Fixture* b = nullptr;
        bool operator==(const Pair&) const = default;
    };
    bool ReportFixture(b2Fixture* fixture) override;
    bool isTouching(const Pair& pair) const;
    // Ends the touching pairs `which` picks.
    void endEvery(const std::function<bool(const Pair&)>& which);

    ContactRecorder& recorder_;
    std::vector<Pair> touching_;
    // Kept between looks only to save allocations.
    std::vector<Pair> found_;
    b2Fixture* looking_ = nullptr;  // the fixture whose box is being looked up
};

}  // namespace skidline::engine::physics
