#pragma once
// The bitmap text: every word the game writes on screen is a row of glyph images, one per
// character, at a fixed pitch of 50 units times the scale. Each text on screen has a glyph
// list that belongs to whoever shows it; showing a new string into the same list first takes
// the old glyphs off the screen, so updating a text needs no separate removal.
//
// One BitmapText per engine (the Game holds it); it also keeps track of which texts are on
// screen, for the harness.

#include "engine/engine.h"
#include "text/glyph_animation.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace skidline::text {

// The glyphs of one text in order, first character first. Removed glyphs may stay in it;
// removing one again is harmless.
using GlyphList = std::vector<std::shared_ptr<engine::Image>>;

// Where the anchor x lies in the row: its left end, its middle or its right end.
enum class Align { Left, Center, Right };

// A text on screen: the string and the anchor it was shown at, in content units.
struct ShownText {
    std::string text;
    float x = 0, y = 0;
};

class BitmapText {
  public:
    explicit BitmapText(engine::Engine& engine);

    engine::Engine& engine() { return engine_; }

    // Shows `text` as a row of glyphs centred on the line `y`, replacing whatever `glyphs`
    // held. A `scale` strictly between 0 and 10 sizes the glyphs; any other scale leaves them
    // at their natural size while the pitch and the animations still use it. Without a
    // parent the glyphs go on top of everything shown so far (the engine's dialogs stay
    // above them); with one, on top of the parent's members.
    void displayText(std::string_view text, GlyphList& glyphs, float x, float y, float scale = 1,
                     const engine::GroupPtr& parent = nullptr, Align align = Align::Left,
                     Animation mode = Animation::Still);

    // A text that changes often in place, as a counter does: shows `text` still and
    // left-aligned on top of everything, exactly as displayText would, but when `glyphs` holds
    // a text shown this way at the same place and scale, its glyphs stay: a changed character
    // only changes its glyph's picture, and only glyphs past the old end are made anew. The
    // glyphs of the list must be left as they were shown.
    void updateText(std::string_view text, GlyphList& glyphs, float x, float y, float scale = 1);

    // Takes every glyph of the list off the screen. The list stays the caller's, to be shown
    // into again.
    void removeText(GlyphList& glyphs);

    // The texts on screen: a text counts while any of its glyphs is still shown (not removed,
    // and every group above it visible). Oldest first.
    std::vector<ShownText> shownTexts();
    // Whether a text showing exactly `text` is among them.
    bool shows(std::string_view text) const;

  private:
    // How a text was laid out, as displayText was asked.
    struct Layout {
        float x = 0, y = 0;  // in the parent's coordinates
        float scale = 1;
        Align align = Align::Left;
        Animation mode = Animation::Still;
        bool operator==(const Layout&) const = default;
    };
    struct Shown {
        std::string text;
        Layout layout;
        std::weak_ptr<engine::Group> parent;
        bool hasParent = false;
        std::vector<std::weak_ptr<engine::Image>> glyphs;
    };

    // The glyph of the character at `index` of a text of `length` characters, placed and
    // started as `layout` says.
    std::shared_ptr<engine::Image> placeGlyph(char character, size_t index, size_t length,
                                              const Layout& layout, const engine::GroupPtr& parent);
    // The record of what `glyphs` shows on top of everything, when its glyphs are all still
    // shown as they were made; nullptr otherwise.
    Shown* stillShown(const GlyphList& glyphs);
    std::shared_ptr<engine::Image> makeGlyph(char character);
    const std::shared_ptr<engine::Texture>& glyphTexture(char character);
    void forgetGone();
    bool onScreen(const Shown& shown) const;

    engine::Engine& engine_;
    // Looked up once per character; a character without an image is told once.
    std::array<std::shared_ptr<engine::Texture>, 256> textures_;
    std::array<bool, 256> lookedUp_{};
    std::shared_ptr<engine::Texture> blank_;
    bool blankLookedUp_ = false;
    std::vector<Shown> shown_;
};

}  // namespace skidline::text
