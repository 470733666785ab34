/*
 * Draws short labels as cairo line paths from a small built-in table of pen strokes. strokeText
 * looks each character up in the table, scales its grid points to the wanted height and strokes
 * the whole label at once. A character the table lacks leaves a blank cell.
 */
#include "trackgen/stroke_font.h"

#include <array>
#include <vector>

namespace skidline::trackgen {
namespace {

// Strokes on a 4 x 6 grid, y down; -1 lifts the pen.
struct Glyph {
    char c;
    std::vector<int> path;  // x, y pairs
};

const std::array<Glyph, 14>& glyphs() {
    static const std::array<Glyph, 14> g = {{
        {'0', {0, 0, 4, 0, 4, 6, 0, 6, 0, 0, 4, 6}},
        {'1', {1, 1, 2, 0, 2, 6, -1, -1, 1, 6, 3, 6}},
        {'2', {0, 0, 4, 0, 4, 3, 0, 3, 0, 6, 4, 6}},
        {'3', {0, 0, 4, 0, 4, 6, 0, 6, -1, -1, 1, 3, 4, 3}},
        {'4', {0, 0, 0, 3, 4, 3, -1, -1, 3, 0, 3, 6}},
        {'5', {4, 0, 0, 0, 0, 3, 4, 3, 4, 6, 0, 6}},
        {'6', {4, 0, 0, 0, 0, 6, 4, 6, 4, 3, 0, 3}},
        {'7', {0, 0, 4, 0, 2, 6}},
        {'8', {0, 0, 4, 0, 4, 6, 0, 6, 0, 0, -1, -1, 0, 3, 4, 3}},
        {'9', {4, 3, 0, 3, 0, 0, 4, 0, 4, 6, 0, 6}},
        {'p', {0, 6, 0, 0, 4, 0, 4, 3, 0, 3}},
        {'a', {0, 2, 4, 2, 4, 6, 0, 6, 0, 4, 4, 4}},
        {'e', {4, 6, 0, 6, 0, 2, 4, 2, 4, 4, 0, 4}},
        {'r', {0, 6, 0, 2, -1, -1, 0, 4, 2, 2, 4, 2}},
    }};
    return g;
}

}  // namespace

void strokeText(cairo_t* cr, std::string_view text, double x, double y, double height) {
    // A cell is 4 units of glyph and 1.5 of gap, and the last gap is not counted: two characters
    // at height 12 span 2 * 11 - 3 = 19.
    double unit = height / 6, advance = 5.5 * unit;
    double left = x - (text.size() * advance - 1.5 * unit) / 2, top = y - height / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        for (auto& g : glyphs()) {
            if (g.c != text[i]) continue;
            bool pen = false;
            for (size_t k = 0; k + 1 < g.path.size(); k += 2) {
                // A pair with a negative x draws nothing; the next point then starts a new line.
                if (g.path[k] < 0) {
                    pen = false;
                    continue;
                }
                double px = left + i * advance + g.path[k] * unit, py = top + g.path[k + 1] * unit;
                if (pen)
                    cairo_line_to(cr, px, py);
                else
                    cairo_move_to(cr, px, py);
                pen = true;
            }
        }
    }
    cairo_stroke(cr);
}

}  // namespace skidline::trackgen
