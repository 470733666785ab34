#pragma once
// Laying text out in one font at one size: widths, wrapping to a box, and fitting the end of
// a line into a field. When the font file cannot be loaded, widths are estimated from the
// size so layouts keep their shape (the texts then have no glyphs to draw).

#include "engine/display/display_object.h"
#include "engine/display/resources.h"

#include <memory>
#include <string>
#include <vector>

namespace skidline::engine::ui {

class TextLayout {
  public:
    TextLayout(Resources& resources, const std::string& fontName, int size);

    const std::shared_ptr<Font>& font() const { return font_; }
    int size() const { return size_; }
    float width(const std::string& text) const;
    float lineHeight() const;

    // A one-line Text object in this font.
    std::shared_ptr<Text> makeText(std::string text, Color color) const;

    // Breaks `text` into lines no wider than `maxWidth`: at blanks where it can, inside a word
    // too long for a line otherwise, and at every line break. With more than `maxLines` lines
    // the last one kept ends in "...". Always at least one line, maybe empty.
    std::vector<std::string> wrap(const std::string& text, float maxWidth,
                                  size_t maxLines = 1000) const;

    // The longest end of `text` no wider than `maxWidth`, cut between characters.
    std::string tailThatFits(const std::string& text, float maxWidth) const;

  private:
    std::vector<std::string> wrapParagraph(const std::string& paragraph, float maxWidth) const;
    std::shared_ptr<Font> font_;
    int size_;
};

}  // namespace skidline::engine::ui
