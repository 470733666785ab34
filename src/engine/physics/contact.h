#pragma once
// Contact reports: two fixtures began or stopped touching. Reports are collected while the
// world steps and delivered after the step, so a handler may add or remove bodies, move
// objects or change the world.

#include <functional>

namespace skidline::engine {
class DisplayObject;
}

namespace skidline::engine::physics {

enum class ContactPhase { Began, Ended };

struct Contact {
    ContactPhase phase = ContactPhase::Began;
    // Both objects are alive for the duration of the call. `self` is the object whose
    // handler is called (the first of the pair for a world-wide handler).
    DisplayObject* self = nullptr;
    DisplayObject* other = nullptr;
    // Indices of the touching fixtures in each body's BodyDef::fixtures.
    int selfFixture = 0;
    int otherFixture = 0;
};

using ContactHandler = std::function<void(const Contact&)>;

}  // namespace skidline::engine::physics
