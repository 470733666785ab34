#include "text/number_text.h"

#include <fmt/format.h>

namespace skidline::text {

std::string numberText(double value) {
    // A negative zero (a time or speed rounded towards zero from below) is shown as 0: the
    // player has no use for its sign.
    if (value == 0) value = 0;
    return fmt::format("{:.14g}", value);
}

}  // namespace skidline::text
