#pragma once
// Stepping through UTF-8 text by characters (code points) rather than bytes, so editing and
// fitting never cut a character in half. Malformed bytes count as one character each.

#include <cstddef>
#include <string>
#include <string_view>

namespace skidline::engine::ui {

// Byte length of the character that starts at `at` (1 for a malformed or truncated one).
size_t utf8CharLength(std::string_view text, size_t at);
// Byte offset where the last character of `text` begins (0 for empty text).
size_t utf8LastCharStart(std::string_view text);
// Removes the last character; false when the text was already empty.
bool utf8PopBack(std::string& text);
size_t utf8Count(std::string_view text);

}  // namespace skidline::engine::ui
