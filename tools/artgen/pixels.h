#pragma once
// Writing colours straight into an ARGB canvas (Cairo keeps them premultiplied by alpha).

#include <algorithm>
#include <cstdint>

#include "color.h"

namespace skidline::artgen {

inline uint32_t packPremultiplied(const Color& c) {
    auto channel = [](double v) {
        return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5);
    };
    double a = std::clamp(c.a, 0.0, 1.0);
    return channel(a) << 24 | channel(c.r * a) << 16 | channel(c.g * a) << 8 | channel(c.b * a);
}

inline double smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

}  // namespace skidline::artgen
