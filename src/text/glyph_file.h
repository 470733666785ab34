#pragma once
// Which image draws a character of the bitmap text.

#include <optional>
#include <string>

namespace skidline::text {

// The glyph image of one character, relative to the asset root: the space and six signs have
// named files ("Images/chars/sp.png", "colon", "dot", "ex", "slash", "plus", "comma"); every
// other printable ASCII character is its own file name ("Images/chars/a.png"). Anything else
// (control bytes, bytes of multi-byte UTF-8) names no file at all, so no string can ever make
// a path of its own choosing.
std::optional<std::string> glyphFile(char character);

// The glyph drawn for a character that has no image of its own: the space.
inline constexpr const char* kBlankGlyph = "Images/chars/sp.png";

}  // namespace skidline::text
