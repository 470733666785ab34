/*
 * Composes one sheet from the finished art: thumbnails at the top, then sample text, then a
 * reduced road scene. The layout pass runs first, because the height of the thumbnails fixes both
 * where the lower sections start and how tall the canvas must be. Cells point at the images in the
 * art set instead of copying them, so the set must stay unchanged until the sheet is drawn.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <string>
#include <vector>

#include "color.h"
#include "glyphs.h"
#include "palette.h"
#include "road_scene.h"

namespace skidline::artgen {

namespace {

constexpr int kSheetWidth = 2200;
constexpr double kThumbBox = 300;  // images are shrunk to fit, never enlarged
constexpr int kPad = 14;
constexpr int kLabelHeight = 40;
constexpr double kLabelSize = 15;

// Position and size are in sheet pixels; scale takes the image to its thumbnail and is at most 1.
struct Cell {
    const Artwork* art;
    double scale;
    int x, y, w, h;  // the cell, thumbnail plus label
};

// Drops the seven characters of the folder prefix; a name without it, such as "acc", passes
// through unchanged.
std::string label(const Artwork& a) {
    std::string name = a.file;
    if (name.rfind("Images/", 0) == 0) name = name.substr(7);
    return name;
}

std::string sizeText(const Artwork& a) {
    return std::to_string(a.canvas.width()) + " x " + std::to_string(a.canvas.height());
}

// Shelf layout: cells left to right, a new row when the width runs out.
std::vector<Cell> layout(const ArtSet& art, const Typeface& face, int& height) {
    // Text can only be measured through a context, so a tiny canvas stands in before the sheet's
    // size is known.
    Canvas scratch(4, 4);
    face.use(scratch.cr(), kLabelSize);
    std::vector<Cell> cells;
    int x = kPad, y = kPad, rowHeight = 0;
    for (const Artwork& a : art.items()) {
        // A 128 x 256 car keeps scale 1, while a 590 x 590 ground gets 300 / 590, about 0.51.
        double scale = std::min({1.0, kThumbBox / a.canvas.width(), kThumbBox / a.canvas.height()});
        cairo_text_extents_t e1, e2;
        cairo_text_extents(scratch.cr(), label(a).c_str(), &e1);
        cairo_text_extents(scratch.cr(), sizeText(a).c_str(), &e2);
        // The widest of thumbnail and both text lines decides, so labels of narrow images do not
        // run into the next cell; the + 1 makes up for truncation.
        int w = static_cast<int>(
            std::max({a.canvas.width() * scale, e1.x_advance, e2.x_advance, 60.0}) + 1);
        int h = static_cast<int>(a.canvas.height() * scale + 1) + kLabelHeight;
        if (x + w + kPad > kSheetWidth) {
            x = kPad;
            y += rowHeight + kPad;
            rowHeight = 0;
        }
        // The address refers to the set's own item, which is why the loop takes each artwork by
        // reference.
        cells.push_back({&a, scale, x, y, w, h});
        x += w + kPad;
        rowHeight = std::max(rowHeight, h);
    }
    // The last row has not been added to y yet, so it is counted here.
    height = y + rowHeight + kPad;
    return cells;
}

// A grey checkerboard, so transparent parts of the images show as such.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    // The clip cuts the last squares of each row and column, which would otherwise stick out past
    // a thumbnail that is not a multiple of 12.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    const double square = 12;
    for (int j = 0; j * square < h; ++j)
        for (int i = 0; i * square < w; ++i) {
            double v = (i + j) % 2 ? 0.62 : 0.72;
            cairo_set_source_rgb(cr, v, v, v);
            cairo_rectangle(cr, x + i * square, y + j * square, square, square);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Lines of the game's texts set from the glyph images at the game's pitch of 50 units.
constexpr int kPitch = 50;
const std::vector<std::string> kSampleLines = {"tap to play!", "v: 128 km/h   time: 45.2",
                                               "best: 45.2 sec", "you won! +5000 coins",
                                               "acceleration - top speed, steering's"};

// Returns null when the character has no glyph file or its image is not in the set; callers must
// check.
const Artwork* findGlyph(const ArtSet& art, char c) {
    for (const GlyphFile& g : glyphFiles())
        if (g.character == c)
            for (const Artwork& a : art.items())
                if (a.file == "Images/chars/" + g.file) return &a;
    return nullptr;
}

int samplesHeight() {
    return static_cast<int>(kSampleLines.size()) * kGlyphCellHeight + kPad;
}

void drawSamples(cairo_t* cr, const ArtSet& art, int top) {
    // Text starts at x = 34 and the light ground ends at 1100, so a line needs more than 21
    // characters to reach the dark half.
    for (size_t i = 0; i < kSampleLines.size(); ++i) {
        const std::string& line = kSampleLines[i];
        double y = top + i * kGlyphCellHeight;
        // Half the strip on a light ground, half on a dark one: the glyphs must read on both.
        setSource(cr, Color::hex(0x6fbf5a));
        cairo_rectangle(cr, kPad, y, kSheetWidth / 2.0 - kPad, kGlyphCellHeight);
        cairo_fill(cr);
        for (size_t k = 0; k < line.size(); ++k) {
            const Artwork* glyph = findGlyph(art, line[k]);
            if (!glyph) continue;
            // The first glyph is centred at 14 + 20 + 25 = 59. Cells are 64 wide at a pitch of 50,
            // so neighbouring images overlap by 14.
            double cx = kPad + 20 + (k + 0.5) * kPitch;
            cairo_set_source_surface(cr, glyph->canvas.surface(), cx - kGlyphCellWidth / 2.0, y);
            cairo_paint(cr);
        }
    }
}

}  // namespace

Canvas contactSheet(const ArtSet& art, const Typeface& face) {
    int height = 0;
    std::vector<Cell> cells = layout(art, face, height);
    Canvas road = roadScene(art);
    const double roadScale = 0.6;
    int roadTop = height + samplesHeight();
    Canvas sheet(kSheetWidth, roadTop + static_cast<int>(road.height() * roadScale) + kPad);
    cairo_t* cr = sheet.cr();
    setSource(cr, Color::hex(0x2b2d3a));
    cairo_paint(cr);
    drawSamples(cr, art, height);
    cairo_save(cr);
    cairo_translate(cr, kPad, roadTop);
    cairo_scale(cr, roadScale, roadScale);
    cairo_set_source_surface(cr, road.surface(), 0, 0);
    // The filter belongs to the source pattern, so it has to be set after the surface becomes the
    // source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    for (const Cell& c : cells) {
        const Canvas& image = c.art->canvas;
        double tw = image.width() * c.scale, th = image.height() * c.scale;
        checkerboard(cr, c.x, c.y, tw, th);
        cairo_save(cr);
        cairo_translate(cr, c.x, c.y);
        cairo_scale(cr, c.scale, c.scale);
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);

        // Labels are drawn after the restore, so their size does not follow the thumbnail's scale.
        face.use(cr, kLabelSize);
        setSource(cr, palette::kWhite);
        cairo_move_to(cr, c.x, c.y + th + 16);
        cairo_show_text(cr, label(*c.art).c_str());
        setSource(cr, Color::hex(0xa9b0c8));
        cairo_move_to(cr, c.x, c.y + th + 34);
        cairo_show_text(cr, sizeText(*c.art).c_str());
    }
    return sheet;
}

}  // namespace skidline::artgen
