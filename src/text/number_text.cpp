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
    // So is a whole number of tenths (the HUD's time): a value this close to one has no other
    // digit within fourteen, and formatting to a precision is slow.
    const double tenths = value * 10;
    if (std::abs(value) < 1e12 && tenths == std::trunc(tenths)) {
        const long long count = static_cast<long long>(tenths);
        const long long magnitude = count < 0 ? -count : count;
        std::string text = count < 0 ? "-" : "";
        text += std::to_string(magnitude / 10);
        if (magnitude % 10 != 0) {
            text += '.';
            text += static_cast<char>('0' + magnitude % 10);
        }
        return text;
    }
    return fmt::format("{:.14g}", value);
}

}  // namespace skidline::text
