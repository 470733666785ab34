#pragma once

namespace skidline::engine {

// Colours are red, green, blue and alpha fractions from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

}  // namespace skidline::engine
