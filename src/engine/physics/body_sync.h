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

#include "engine/physics/body_record.h"
#include "engine/physics/shared_translation.h"

#include <box2d/b2_math.h>

#include <memory>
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
    // Bodies whose objects are gone or removed are left alone and added to `gone`; static
    // bodies that game code moved are left for the caller, in `movedStatics`.
    void beforeStep(const std::vector<std::unique_ptr<BodyRecord>>& bodies, Origin& origin,
                    std::vector<const DisplayObject*>& gone);
    const std::vector<StaticMove>& movedStatics() const { return movedStatics_; }
    void afterStep(const std::vector<std::unique_ptr<BodyRecord>>& bodies, const Origin& origin);

  private:
    // Kept between steps only to save allocations.
    struct Look {
        Offset offset;  // from where the body stands to where its object is
        bool isStatic = false, isGone = false, isTurned = false;
    };
    std::vector<Look> looks_;  // one per body
    std::vector<Offset> staticOffsets_;
    std::vector<StaticMove> movedStatics_;
};

}  // namespace skidline::engine::physics
