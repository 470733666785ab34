#pragma once
// Finds the move that most bodies made together. The race's camera slides the whole level
// under the player's car by setting every object's position; the physics world folds that
// common move into its origin instead of moving every body, so a still level costs a still
// world's step.

#include <optional>
#include <vector>

namespace skidline::engine::physics {

struct Offset {
    double x = 0, y = 0;
};

// The offset shared, within `tolerance` on each axis, by more than half of `offsets` (their
// mean), or nothing when no offset has such a majority.
std::optional<Offset> sharedTranslation(const std::vector<Offset>& offsets, double tolerance);

}  // namespace skidline::engine::physics
