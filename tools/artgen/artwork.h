#pragma once
// Every image the tool paints, kept together so main can write them and the contact sheet
// can show them all.

#include <deque>
#include <string>

#include "canvas.h"

namespace skidline::artgen {

struct Artwork {
    std::string file;  // path inside the asset folder, "Images/car10.png"
    Canvas canvas;
};

class ArtSet {
  public:
    // A fresh transparent canvas for `file`; the reference stays valid as more are added.
    Canvas& add(const std::string& file, int width, int height) {
        return items_.emplace_back(Artwork{file, Canvas(width, height)}).canvas;
    }
    const std::deque<Artwork>& items() const { return items_; }

  private:
    std::deque<Artwork> items_;
};

}  // namespace skidline::artgen
