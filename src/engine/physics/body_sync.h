#pragma once
// Keeps bodies and their display objects in step around a physics step. Private to the
// physics binding.
//
// Before the step, objects that game code moved move their bodies. A common move of most
// static bodies (the race's camera sliding the level) is folded into the origin between
// content and physics coordinates instead, so those bodies stay put in the physics world. A
// dynamic body moved by game code is driven: given the velocity that carries it to its
// object's place in one step, so a solid body in the way stops it. After the step, dynamic
// bodies write their places back to their objects, and driven ones (and those moved by
// position only, driven this step or not) lose their velocity, so nothing moved by game code
// keeps moving by itself.

#include "engine/display/display_object.h"
#include "engine/physics/body_record.h"
#include "engine/physics/shared_translation.h"

#include <box2d/b2_math.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace skidline::engine::physics {

// Where the physics world's origin lies in content units.
struct Origin {
    double x = 0, y = 0;
    b2Vec2 toPhysics(float contentX, float contentY) const;
};

// A static body that game code moved, and where it has to be built anew.
struct StaticMove {
    BodyRecord* record = nullptr;
    b2Vec2 place;
    float angle = 0;
};

class BodySync {
  public:
    // Bodies are watched in the order they were added.
    void add(BodyRecord& record);
    void remove(const BodyRecord& record);

    // Bodies whose objects are gone or removed are left alone and added to `gone`; static
    // bodies that game code moved are left for the caller, in `movedStatics`.
    void beforeStep(Origin& origin, std::vector<const DisplayObject*>& gone);
    const std::vector<StaticMove>& movedStatics() const { return movedStatics_; }
    void afterStep(const Origin& origin);
    // Bodies that may rest and fell asleep in the last step.
    const std::vector<BodyRecord*>& fellAsleep() const { return fellAsleep_; }

  private:
    // What a step reads of every body, packed: one pass over these finds the few bodies that
    // need more than a glance.
    struct Watch {
        DisplayObject* object = nullptr;
        std::weak_ptr<DisplayObject> owner;
        BodyRecord* record = nullptr;
        b2Body* body = nullptr;
        // A static body's place in content units, as seen from the origin.
        double standX = 0, standY = 0;
        // The object's rotation when the body was last in step with it. Compared exactly, so
        // a turn made by game code is noticed however small.
        float rotation = 0;
        bool isStatic = false;
    };
    // A body to look at closely, and how far its object lies from where the body stands.
    struct Exception {
        size_t index = 0;
        Offset offset;
    };

    Offset offsetOf(const Watch& watch, const Origin& origin) const;
    bool isGone(const Watch& watch) const;
    // The shared move of the static bodies when most followed the one that followed last
    // time; the bodies that need a closer look go to `exceptions_`. Only while no object went.
    std::optional<Offset> quickSharedMove(const Origin& origin);
    bool anyWentSinceLastLook();
    // The common case of the above, in one pass: every static body lies within the tolerance
    // of their mean move (each rounded its float position its own way), which is then the
    // shared move; nothing when one does not.
    std::optional<Offset> everyStaticNearTheirMean(const Origin& origin);
    // The vote over every static body, and every body to look at; the gone ones go to `gone`.
    Offset votedSharedMove(const Origin& origin, std::vector<const DisplayObject*>& gone);
    // A body no longer driven gets back the flags its definition asked for.
    static void dropDriveFlags(BodyRecord& record);

    std::vector<Watch> watches_;
    // Where the dynamic bodies are in `watches_`: after a step only they have anything to do.
    std::vector<size_t> dynamics_;
    // What the objects add to when one goes, so a step looks for gone ones only then. An
    // object already watched by another world keeps that world's tally, watched here too.
    std::shared_ptr<RemovalTally> tally_ = std::make_shared<RemovalTally>();
    std::vector<std::shared_ptr<RemovalTally>> otherTallies_;
    std::uint64_t tallied_ = 0;  // their sum at the last look
    size_t leader_ = 0;          // a static body that followed the shared move last time
    // Kept between steps only to save allocations.
    std::vector<Exception> exceptions_;  // one place per body, the first `exceptionCount_` used
    size_t exceptionCount_ = 0;
    std::vector<Offset> staticOffsets_;
    std::vector<StaticMove> movedStatics_;
    std::vector<BodyRecord*> fellAsleep_;
};

}  // namespace skidline::engine::physics
