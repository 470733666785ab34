#include "text/number_text.h"

#include <fmt/format.h>

#include <cmath>

namespace skidline::text {

std::string numberText(double value) {
    // A negative zero (a time or speed rounded towards zero from below) is shown as 0: the
    // player has no use for its sign.
    if (value == 0) value = 0;
    // A whole number of up to fourteen digits is its digits, as below, only sooner (the HUD
    // writes its speed every few frames).
    if (std::abs(value) < 1e14 && value == std::trunc(value))
        return std::to_string(static_cast<long long>(value));
    return fmt::format("{:.14g}", value);
}

}  // namespace skidline::text
