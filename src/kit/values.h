#pragma once
// tovLib.values: the visible screen in content units under eight one-letter names, fitting a
// text into a share of the screen's width, and colour channels from 0-255 to fractions.
//
// The eight values are taken once, when the module is made, and never follow a later resize.

#include "engine/display/stage.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace skidline::engine {
class Resources;
}

namespace skidline::kit {

// The width and height of one line of text, in content units.
struct TextExtent {
    float width = 0, height = 0;
};

// Measures `text` in the named font at `size`.
using TextMeasure =
    std::function<TextExtent(const std::string& text, const std::string& font, float size)>;

// The lines of a text, split at its line breaks; always at least one.
std::vector<std::string> splitLines(const std::string& text);

// Measures with the engine's fonts; a text with line breaks as the block of its lines. Fonts come
// in whole sizes: a fractional size is measured at the nearest whole one and scaled to it.
TextMeasure fontMeasure(engine::Resources& resources);

class Values {
  public:
    Values(const engine::ContentMetrics& metrics, TextMeasure measure);

    const float x, y;  // the content area's centre
    const float l, w;  // left edge and width of the visible screen (l <= 0)
    const float r;     // its right edge, l + w
    const float t, h;  // top edge and height of the visible screen (t <= 0)
    const float b;     // its bottom edge, t + h

    // The first of size, size - 2, size - 4, ... at which `text` is no wider than
    // `maxWidthPercent` of `w` (and, with a `maxHeight`, no taller than it). Shrinking stops
    // at 2: a text that does not fit even there gets 2. A start size of 2 or less is never
    // shrunk.
    float fitText(const std::string& text, const std::string& font, float size,
                  float maxWidthPercent, std::optional<float> maxHeight = std::nullopt) const;

  private:
    TextMeasure measure_;
};

// A colour channel written 0-255, as the fraction the colour setters take.
constexpr float c(float v) {
    return v / 255;
}

}  // namespace skidline::kit
