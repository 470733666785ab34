#include "engine/system/random.h"

#include <limits>
#include <utility>

namespace skidline::engine {

Random::Random(uint64_t seed) : generator_(seed) {}

double Random::uniform() {
    // The top 53 bits fill a double's mantissa exactly, so every result is below 1.
    return static_cast<double>(generator_() >> 11) * 0x1.0p-53;
}

int64_t Random::range(int64_t lo, int64_t hi) {
    if (lo > hi) std::swap(lo, hi);
    // Unsigned arithmetic keeps the span exact even for the widest ranges.
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    if (span == std::numeric_limits<uint64_t>::max()) return static_cast<int64_t>(generator_());
    uint64_t count = span + 1;
    // Draws from the top of the generator's range that would favour small values are
    // thrown away and drawn again.
    uint64_t limit =
        std::numeric_limits<uint64_t>::max() - std::numeric_limits<uint64_t>::max() % count;
    uint64_t draw = generator_();
    while (draw >= limit) draw = generator_();
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + draw % count);
}

}  // namespace skidline::engine
