#pragma once
// What the world keeps for each body: the Box2D body and the display object it follows.
// Private to the physics binding.

#include <cstdint>
#include <memory>

class b2Body;

namespace skidline::engine {
class DisplayObject;
}

namespace skidline::engine::physics {

struct BodyRecord {
    std::uint64_t id = 0;  // never reused, so a stale report cannot name a newer body
    // `object` is valid exactly while `owner` has not expired; the body never keeps its object
    // alive.
    DisplayObject* object = nullptr;
    std::weak_ptr<DisplayObject> owner;
    b2Body* body = nullptr;
    bool isStatic = false;
    // As its definition asked; while driven a body is a bullet with a fixed rotation.
    bool isBullet = false;
    bool isFixedRotation = false;
    bool isMovedByPosition = false;  // keeps no velocity after any step
    // The object's rotation when the body was last in step with it. Compared exactly, so a
    // turn made by game code is noticed however small.
    float syncedRotation = 0;

    // Scratch of the step in progress.
    bool driven = false;       // moved by game code since the last step
    float rotationBefore = 0;  // the object's rotation when the step began
    float angleBefore = 0;     // the body angle (radians) that rotation stands for
};

}  // namespace skidline::engine::physics
