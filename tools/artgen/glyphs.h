#pragma once
// The bitmap-text glyphs under Images/chars/: one image per character, all the same cell, set
// for a pitch of 50 units.

#include <string>
#include <vector>

#include "artwork.h"
#include "typeface.h"

namespace skidline::artgen {

struct GlyphFile {
    char character;
    std::string file;  // inside Images/chars/
};

inline constexpr int kGlyphCellWidth = 64;
inline constexpr int kGlyphCellHeight = 96;

// Every character the game's texts may use, with the file the bitmap text looks it up by.
std::vector<GlyphFile> glyphFiles();

void paintGlyphs(ArtSet& art, const Typeface& face);

}  // namespace skidline::artgen
