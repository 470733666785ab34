#include "engine/physics/shared_translation.h"

#include <cmath>

namespace skidline::engine::physics {

namespace {

bool near(Offset a, Offset b, double tolerance) {
    return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
}

}  // namespace

std::optional<Offset> sharedTranslation(const std::vector<Offset>& offsets, double tolerance) {
    if (offsets.empty()) return std::nullopt;
    // Majority vote in one pass (Boyer-Moore): if any offset is shared by most bodies, it is
    // the one left standing. A second pass checks that it really is a majority.
    Offset candidate;
    size_t votes = 0;
    for (const Offset& offset : offsets) {
        if (votes == 0) {
            candidate = offset;
            votes = 1;
        } else if (near(offset, candidate, tolerance)) {
            ++votes;
        } else {
            --votes;
        }
    }
    Offset sum;
    size_t shared = 0;
    for (const Offset& offset : offsets) {
        if (!near(offset, candidate, tolerance)) continue;
        sum.x += offset.x;
        sum.y += offset.y;
        ++shared;
    }
    if (shared * 2 <= offsets.size()) return std::nullopt;
    return Offset{sum.x / static_cast<double>(shared), sum.y / static_cast<double>(shared)};
}

}  // namespace skidline::engine::physics
