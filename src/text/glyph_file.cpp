/*
 * Maps a character to its image path, with a switch for the specially named ones and a range check
 * for the rest.
 */
#include "text/glyph_file.h"

namespace skidline::text {

std::optional<std::string> glyphFile(char character) {
    switch (character) {
        case ' ':
            return "Images/chars/sp.png";
        case ':':
            return "Images/chars/colon.png";
        case '.':
            return "Images/chars/dot.png";
        case '!':
            return "Images/chars/ex.png";
        case '/':
            return "Images/chars/slash.png";
        case '+':
            return "Images/chars/plus.png";
        case ',':
            return "Images/chars/comma.png";
        default:
            break;
    }
    const auto byte = static_cast<unsigned char>(character);
    // The switch has already taken the space and '/', so the range starts at 0x21 and no slash is
    // spliced into the path.
    if (byte < 0x21 || byte > 0x7e) return std::nullopt;
    return "Images/chars/" + std::string(1, character) + ".png";
}

}  // namespace skidline::text
