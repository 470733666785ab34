#include "engine/ui/utf8.h"

namespace skidline::engine::ui {

namespace {

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes a lead byte announces; 0 when it cannot start a character.
size_t announcedLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 0;
}

}  // namespace

size_t utf8CharLength(std::string_view text, size_t at) {
    if (at >= text.size()) return 0;
    size_t length = announcedLength(static_cast<unsigned char>(text[at]));
    if (length == 0 || at + length > text.size()) return 1;
    for (size_t i = 1; i < length; ++i)
        if (!isContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
    return length;
}

size_t utf8LastCharStart(std::string_view text) {
    if (text.empty()) return 0;
    // Walk back over at most three continuation bytes to a lead byte, then check that the
    // lead really spans to the end; otherwise the last byte stands alone.
    size_t start = text.size() - 1;
    for (int back = 0;
         back < 3 && start > 0 && isContinuation(static_cast<unsigned char>(text[start])); ++back)
        --start;
    if (start + utf8CharLength(text, start) == text.size()) return start;
    return text.size() - 1;
}

bool utf8PopBack(std::string& text) {
    if (text.empty()) return false;
    text.erase(utf8LastCharStart(text));
    return true;
}

size_t utf8Count(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += utf8CharLength(text, at)) ++count;
    return count;
}

}  // namespace skidline::engine::ui
