#include "glyphs.h"

#include <algorithm>

#include "lettering.h"

namespace skidline::artgen {

namespace {

// Letters fill the 50-unit pitch; the few wider ones (m, w) are narrowed to it so neighbours
// never run into each other. The baseline sits so the middle of a lower-case letter is at the
// cell's middle, where the bitmap text puts its line.
constexpr double kFontSize = 70;
constexpr double kBaseline = 66;
constexpr double kOutline = 4.5;
constexpr double kMaxInkWidth = 46;

}  // namespace

std::vector<GlyphFile> glyphFiles() {
    std::vector<GlyphFile> files;
    for (char c = 'a'; c <= 'z'; ++c) files.push_back({c, std::string(1, c) + ".png"});
    for (char c = '0'; c <= '9'; ++c) files.push_back({c, std::string(1, c) + ".png"});
    files.push_back({' ', "sp.png"});
    files.push_back({':', "colon.png"});
    files.push_back({'.', "dot.png"});
    files.push_back({'!', "ex.png"});
    files.push_back({'/', "slash.png"});
    files.push_back({'+', "plus.png"});
    files.push_back({',', "comma.png"});
    // No names of their own: the bitmap text uses the character itself as the file name.
    files.push_back({'-', "-.png"});
    files.push_back({'\'', "'.png"});
    return files;
}

void paintGlyphs(ArtSet& art, const Typeface& face) {
    LetterStyle style;
    style.top = palette::kWhite;
    style.bottom = Color::hex(0xdfe9ff);
    style.outlineWidth = kOutline;
    style.shadow = 3;
    for (const GlyphFile& glyph : glyphFiles()) {
        Canvas& canvas = art.add("Images/chars/" + glyph.file, kGlyphCellWidth, kGlyphCellHeight);
        if (glyph.character == ' ') continue;
        std::string text(1, glyph.character);
        Ink ink = measureInk(face, text, kFontSize);
        style.squeeze = std::min(1.0, kMaxInkWidth / ink.w);
        double x = kGlyphCellWidth / 2.0 - ink.x - ink.w / 2;
        drawAt(canvas, face, text, x, kBaseline, kFontSize, style);
    }
}

}  // namespace skidline::artgen
