#pragma once
// A headless engine over the built assets with one bitmap text, and ways to read its glyphs.

#include "engine/headless_fixture.h"
#include "text/bitmap_text.h"

#include <memory>
#include <vector>

namespace skidline::text {

class TextFixture : public engine::HeadlessFixture {
  protected:
    TextFixture() : text(std::make_unique<BitmapText>(*engine)) {}

    static std::vector<float> xs(const GlyphList& glyphs) {
        std::vector<float> out;
        for (const auto& glyph : glyphs) out.push_back(glyph->x);
        return out;
    }

    // Glyphs of the list that are still on screen.
    static int shownCount(const GlyphList& glyphs) {
        int count = 0;
        for (const auto& glyph : glyphs) count += glyph->removed() ? 0 : 1;
        return count;
    }

    // Runs frames until the virtual clock has reached `ms` after `since`.
    void runUntil(double since, double ms) {
        while (engine->now() < since + ms - 1e-6) engine->step();
    }

    std::unique_ptr<BitmapText> text;
};

}  // namespace skidline::text
