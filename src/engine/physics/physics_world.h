#pragma once
// The physics world: rigid bodies bound to display objects, stepped once a frame.
//
// A body sits on its object: its origin is the object's (x, y), it turns with the object's
// rotation, and its fixtures are placed relative to the object's centre. Bodies use their
// objects' own positions, so all objects with bodies should share one parent whose place
// stays fixed (the race puts them straight into a scene or the stage).
//
// Each step (one fixed 1/60 s step per frame, run by `update` while started): bodies of
// removed objects go; objects that game code moved move their bodies; the world steps;
// dynamic bodies write their places back to their objects; contact reports of the places
// now reached are delivered.
//
// Game code may move any object by setting its position and rotation at any time, also a
// dynamic one every frame instead of giving it a velocity: it then travels to that place
// during the step, so a solid body in the way stops it and it stays there, with no speed of
// its own afterwards. Contacts push such a body but never turn it: its heading is game
// code's. A move farther than 60 units in one frame is a jump, straight through anything.
// Moving every body of the world by the same offset (a camera following a car) costs
// almost nothing.
//
// Units are the display tree's: content units, y down, degrees clockwise.

#include "engine/display/display_object.h"
#include "engine/engine.h"
#include "engine/physics/body_def.h"
#include "engine/physics/contact.h"
#include "engine/physics/polygon_split.h"
#include "engine/subscription.h"

#include <cstddef>
#include <memory>

namespace skidline::engine {
class Log;
}

namespace skidline::engine::physics {

struct Iterations {
    int velocity = 8;
    int position = 3;
};

struct Gravity {
    float x = 0, y = 0;  // content units per second squared
};

// Where the fixtures of an object's body are centred: its shown box's centre seen from its
// anchor point, in content units in the object's own turned frame (a group is anchored at its
// origin). Circles sit there and rectangles round it; polygon vertices are relative to it.
Point bodyCentreOf(const DisplayObject& object);

class World : public Service {
  public:
    explicit World(Log& log);
    ~World() override;
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Content units per second squared; (0, 0) when never set. May be changed at any time.
    void setGravity(float x, float y);
    Gravity gravity() const;
    // Solver passes per step, at least 1 each. May be changed at any time.
    void setIterations(Iterations iterations);
    Iterations iterations() const;

    // Gives the object a body built from `def`. A fixture that cannot be built (a polygon
    // with fewer than 3 distinct points or no area, a circle without a radius, an empty box)
    // is skipped with one console line. False, with one more line, when no fixture could be
    // built or the object already has a body or has been removed. The world never keeps the
    // object alive: a removed or destroyed object loses its body before the next step.
    bool addBody(const ObjectPtr& object, const BodyDef& def);
    // Takes the body away and leaves the object. Its touching partners get end reports
    // after the next step (or in the delivery under way, when called from a handler).
    void removeBody(const DisplayObject* object);
    bool hasBody(const DisplayObject* object) const;
    std::size_t bodyCount() const;

    // Reports of the object's contacts, with the object as `self`. Installing and removing
    // handlers is safe at any time, also from a handler.
    Subscription onContact(const ObjectPtr& object, ContactHandler handler);
    // Reports of every contact, once per pair.
    Subscription onAnyContact(ContactHandler handler);

    // `update` steps the world only while started; a stopped world keeps its bodies.
    void start();
    void stop();
    bool running() const;
    void update(double now) override;
    // One step now, started or not.
    void step();

  private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace skidline::engine::physics
