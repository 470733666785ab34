#pragma once
// Words in the cartoon typeface: a filled face with a dark outline and a soft shadow, placed by
// their ink (what is actually drawn) or by their baseline.

#include <string>

#include "canvas.h"
#include "color.h"
#include "palette.h"
#include "typeface.h"

namespace skidline::artgen {

struct LetterStyle {
    Color top = palette::kWhite;     // fill at the top of the letters
    Color bottom = palette::kWhite;  // fill at the bottom
    Color outline = palette::kOutline;
    double outlineWidth = 6;  // drawn outside the letters
    double shadow = 0;        // drop-shadow distance; 0 for none
    double squeeze = 1;       // horizontal scale of the letters about their ink centre
};

struct Ink {
    double x = 0, y = 0, w = 0, h = 0;  // relative to the baseline origin
};

Ink measureInk(const Typeface& face, const std::string& text, double size);

// The largest size up to maxSize whose ink plus outline fits maxW x maxH.
double fitSize(const Typeface& face, const std::string& text, double maxW, double maxH,
               double maxSize, double outlineWidth);

// Draws the text with the centre of its ink at (cx, cy).
void drawCentred(Canvas& canvas, const Typeface& face, const std::string& text, double cx,
                 double cy, double size, const LetterStyle& style);

// Draws the text with its baseline origin at (x, y).
void drawAt(Canvas& canvas, const Typeface& face, const std::string& text, double x, double y,
            double size, const LetterStyle& style);

}  // namespace skidline::artgen
