#pragma once
// The rules that turn a level's physics record into the description of a body: which records
// scale with their object, when a fixture keeps the physics engine's default filter, and which
// flags take effect.

#include "engine/physics/body_def.h"
#include "tracks/level_data.h"

#include <optional>

namespace skidline::tracks {

// The body an object shown at scale (xScale, yScale) gets from `record`; nothing when the
// record is switched off or has no shapes.
//
// Only a record from the asset table scales: a polygon's x by xScale and y by yScale, a round
// shape's radius by xScale. A "Rectangle" shape takes the object's shown box, which is already
// scaled. A shape with `categoryBits` 0 keeps the default filter. Flags take effect only when
// true; damping only when given.
std::optional<engine::physics::BodyDef> bodyFromRecord(const PhysicsRecord& record, float xScale,
                                                       float yScale);

}  // namespace skidline::tracks
