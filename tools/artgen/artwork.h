#pragma once
// Every image the tool paints, kept together so main can write them and the contact sheet
// can show them all. The game's images are those of its image table (content/images.h), at
// the table's sizes; glyphs under "Images/chars/" are the only others.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

namespace skidline::artgen {

struct Artwork {
    std::string file;  // path inside the asset folder, "Images/car10.png"
    Canvas canvas;
};

class ArtSet {
  public:
    // A fresh transparent canvas for the table's image `name`, at the table's size. The
    // reference stays valid as more are added. Throws for a name the table does not have.
    Canvas& add(std::string_view name);
    // A canvas for `file` at a size the painter works out itself. A file of the table must come
    // out at the table's size (throws otherwise); glyphs are not in the table.
    Canvas& add(const std::string& file, int width, int height);
    const std::deque<Artwork>& items() const { return items_; }
    // The table's images that nothing painted.
    std::vector<std::string> unpainted() const;

  private:
    std::deque<Artwork> items_;
};

}  // namespace skidline::artgen
