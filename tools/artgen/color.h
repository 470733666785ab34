#pragma once
// Colours of the art as 0-1 floats, with the few mixes the painters need.

#include <cairo.h>

#include <algorithm>
#include <cstdint>

namespace skidline::artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    static constexpr Color hex(uint32_t rgb, double alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0,
                alpha};
    }

    constexpr Color withAlpha(double alpha) const { return {r, g, b, alpha}; }

    // Toward white (amount 0..1), keeping alpha.
    constexpr Color lighter(double amount) const {
        return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
    }
    // Toward black (amount 0..1), keeping alpha.
    constexpr Color darker(double amount) const {
        return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
    }
    constexpr Color mix(const Color& other, double t) const {
        return {r + (other.r - r) * t, g + (other.g - g) * t, b + (other.b - b) * t,
                a + (other.a - a) * t};
    }
};

inline void setSource(cairo_t* cr, const Color& c) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

inline void addStop(cairo_pattern_t* p, double offset, const Color& c) {
    cairo_pattern_add_color_stop_rgba(p, offset, c.r, c.g, c.b, c.a);
}

}  // namespace skidline::artgen
