#pragma once
// Numbers as the game writes them into its texts: the shortest form with up to 14
// significant digits, a whole number without a decimal point ("5000", "12.3", "0.3" for
// 0.1 + 0.2). Very large or very small values take an exponent ("1e+15").

#include <string>

namespace skidline::text {

std::string numberText(double value);

}  // namespace skidline::text
