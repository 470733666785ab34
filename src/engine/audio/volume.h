#pragma once
// Volumes run from 0 (silent) to 1 (full). Anything else is brought into that range; a
// volume that is not a number is silence.

#include <algorithm>
#include <cmath>

namespace skidline::engine {

inline float clampVolume(float volume) {
    if (std::isnan(volume)) return 0;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace skidline::engine
