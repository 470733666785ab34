/*
 * Draws strings as rows of glyph images and keeps a record of each text shown, so that it can be
 * updated in place or looked up later. displayText builds a row from nothing; updateText reuses
 * the images of a row whose layout is unchanged and falls back to displayText otherwise. The
 * caller's list holds the glyphs, while the records in shown_ refer to them weakly and are dropped
 * once all their glyphs are gone. Textures are looked up once per character and shared.
 */
#include "text/bitmap_text.h"

#include "text/glyph_file.h"

#include <algorithm>

namespace skidline::text {

namespace {

// Distance between the centres of neighbouring glyphs at scale 1.
constexpr float kPitch = 50;
// Scales at or beyond these bounds are not applied to the glyphs themselves.
constexpr float kLeastScale = 0;
constexpr float kGreatestScale = 10;

// Whether the record's glyph is that one, without taking a reference to it.
bool sameGlyph(const std::weak_ptr<engine::Image>& kept,
               const std::shared_ptr<engine::Image>& glyph) {
    // Neither pointer ordering before the other means both share one owner, which can be told even
    // when the glyph has already been destroyed.
    return !kept.owner_before(glyph) && !glyph.owner_before(kept);
}

bool gone(const std::weak_ptr<engine::Image>& glyph) {
    auto object = glyph.lock();
    return !object || object->removed();
}

}  // namespace

BitmapText::BitmapText(engine::Engine& engine) : engine_(engine) {}

void BitmapText::displayText(std::string_view text, GlyphList& glyphs, float x, float y,
                             float scale, const engine::GroupPtr& parent, Align align,
                             Animation mode) {
    // The old row is removed before forgetGone runs, so its record is dropped in the same call.
    removeText(glyphs);
    glyphs.clear();
    forgetGone();

    const Layout layout{x, y, scale, align, mode};
    // The parent is remembered weakly, so a separate flag tells a text that never had one from a
    // text whose parent has since been destroyed.
    Shown shown{std::string(text), layout, parent, parent != nullptr, {}};
    for (size_t index = 0; index < text.size(); ++index) {
        auto glyph = placeGlyph(text[index], index, text.size(), layout, parent);
        glyphs.push_back(glyph);
        shown.glyphs.push_back(glyph);
    }
    if (!shown.glyphs.empty()) shown_.push_back(std::move(shown));
}

// Changes only what differs. Going from "99" to "100", the two glyphs present get new pictures and
// a third is placed after them.
void BitmapText::updateText(std::string_view text, GlyphList& glyphs, float x, float y,
                            float scale) {
    Shown* shown = stillShown(glyphs);
    const Layout layout{x, y, scale, Align::Left, Animation::Still};
    if (text.empty() || !shown || shown->layout != layout) {
        displayText(text, glyphs, x, y, scale);
        return;
    }
    // Left-aligned, a glyph's place depends on its index alone, whatever the length.
    for (size_t index = text.size(); index < glyphs.size(); ++index) glyphs[index]->removeSelf();
    // Growing adds empty slots, which the loop below takes as the sign that a glyph has to be
    // made.
    glyphs.resize(text.size());
    engine::Group& root = engine_.stage().root();
    auto stackingIndexOf = [&root](const engine::ObjectPtr& object) {
        const auto& children = root.children();
        return static_cast<size_t>(std::find(children.begin(), children.end(), object) -
                                   children.begin());
    };
    for (size_t index = 0; index < text.size(); ++index) {
        // A slot that is filled lies within the old text too, as a record keeps one glyph for each
        // character; shown->text[index] is therefore in range.
        if (glyphs[index]) {
            // A still glyph stands where its index puts it, whatever its character: a changed
            // one only shows another picture.
            if (text[index] != shown->text[index])
                glyphs[index]->setTexture(glyphTexture(text[index]));
            continue;
        }
        // Without a parent, placeGlyph adds the glyph to the stage; the insert below then moves it
        // to its place in the row. The glyph before it is there already, as the loop runs from
        // left to right.
        auto glyph = placeGlyph(text[index], index, text.size(), layout, nullptr);
        // Stacked just above the one before it, so the row keeps standing together.
        if (index > 0) root.insert(stackingIndexOf(glyphs[index - 1]) + 1, glyph);
        glyphs[index] = glyph;
        if (index < shown->glyphs.size())
            shown->glyphs[index] = glyph;
        else
            shown->glyphs.push_back(glyph);
    }
    shown->glyphs.resize(text.size());
    // Replaced only now, because the loop compares against the old characters.
    shown->text = text;
    // On top, and listed last, as a text shown afresh.
    engine_.stage().root().rowToFront(glyphs);
    // The pointer is turned into a position in shown_, and the rotation moves that record to the
    // end with the others in order: updating B in A, B, C gives A, C, B. Afterwards `shown` no
    // longer points at this text.
    const auto record = shown_.begin() + (shown - shown_.data());
    std::rotate(record, record + 1, shown_.end());
}

std::shared_ptr<engine::Image> BitmapText::placeGlyph(char character, size_t index, size_t length,
                                                      const Layout& layout,
                                                      const engine::GroupPtr& parent) {
    const float n = static_cast<float>(length);
    const float p = kPitch * layout.scale;
    // Both bounds are exclusive. At scale 10 the glyphs keep their own size, though the pitch is
    // still multiplied.
    const bool scaleGlyphs = layout.scale > kLeastScale && layout.scale < kGreatestScale;
    const int position = static_cast<int>(index) + 1;
    auto glyph = makeGlyph(character);
    glyph->y = layout.y;
    glyph->alpha = 0;
    if (parent)
        parent->insert(glyph);
    else
        engine_.stage().insert(glyph);
    if (scaleGlyphs) glyph->xScale = glyph->yScale = layout.scale;

    const float i = static_cast<float>(position);
    // For three characters at scale 1 the centres lie at x + 25, 75, 125 when left-aligned, x -
    // 50, 0, 50 when centred and x - 125, 75, 25 to the left of x when right-aligned.
    switch (layout.align) {
        case Align::Left:
            glyph->x = layout.x + i * p - p / 2;
            break;
        case Align::Center:
            glyph->x = layout.x + i * p - n * p / 2 - p / 2;
            break;
        case Align::Right:
            glyph->x = layout.x + i * p - n * p - p / 2;
            break;
    }
    animateGlyph(engine_.animator(), glyph, position, layout.scale, layout.mode);
    return glyph;
}

// Finds the record of a row that is still whole: every glyph present and directly on the stage's
// root, and the same glyphs in the same order. Texts shown in a parent never match. The result
// points into shown_ and holds only until that vector changes.
BitmapText::Shown* BitmapText::stillShown(const GlyphList& glyphs) {
    if (glyphs.empty()) return nullptr;
    const engine::DisplayObject* root = engine_.stage().rootPtr().get();
    for (const auto& glyph : glyphs)
        if (!glyph || glyph->removed() || glyph->parent() != root) return nullptr;
    for (Shown& shown : shown_) {
        if (shown.hasParent || shown.glyphs.size() != glyphs.size()) continue;
        if (!sameGlyph(shown.glyphs.front(), glyphs.front())) continue;
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (!sameGlyph(shown.glyphs[i], glyphs[i])) return nullptr;
        return &shown;
    }
    return nullptr;
}

// The list keeps its entries and the record stays until the next forgetGone; stillShown rejects
// such a row because its glyphs are removed.
void BitmapText::removeText(GlyphList& glyphs) {
    for (const auto& glyph : glyphs)
        if (glyph) glyph->removeSelf();
}

std::vector<ShownText> BitmapText::shownTexts() {
    forgetGone();
    std::vector<ShownText> texts;
    for (const Shown& shown : shown_) {
        if (!onScreen(shown)) continue;
        ShownText text{shown.text, shown.layout.x, shown.layout.y};
        // The layout is in the parent's coordinates, so it is converted to content coordinates;
        // without a parent it is used as it is.
        if (auto parent = shown.parent.lock())
            parent->localToContent(shown.layout.x, shown.layout.y, text.x, text.y);
        texts.push_back(std::move(text));
    }
    return texts;
}

bool BitmapText::shows(std::string_view text) const {
    for (const Shown& shown : shown_)
        if (shown.text == text && onScreen(shown)) return true;
    return false;
}

std::shared_ptr<engine::Image> BitmapText::makeGlyph(char character) {
    return engine::Image::make(glyphTexture(character));
}

const std::shared_ptr<engine::Texture>& BitmapText::glyphTexture(char character) {
    // char may be signed, and a byte such as 0xE9 would then index at -23 instead of 233.
    const auto slot = static_cast<unsigned char>(character);
    if (!lookedUp_[slot]) {
        // Set before the lookup, so a character without an image is neither searched for nor
        // logged again.
        lookedUp_[slot] = true;
        if (auto file = glyphFile(character))
            // A missing image is told on the console by the resources, once.
            textures_[slot] = engine_.resources().image(*file);
        else
            engine_.log().say("no glyph for character 0x{:02x}: drawn as a blank", slot);
    }
    if (textures_[slot]) return textures_[slot];
    if (!blankLookedUp_) {
        blankLookedUp_ = true;
        blank_ = engine_.resources().image(kBlankGlyph);
    }
    return blank_;
}

void BitmapText::forgetGone() {
    std::erase_if(shown_, [](const Shown& shown) {
        return std::all_of(shown.glyphs.begin(), shown.glyphs.end(), gone);
    });
}

// One glyph is enough: it counts when the walk up its parents reaches the root without meeting an
// invisible object. Alpha plays no part, so a text still fading in is already on screen.
bool BitmapText::onScreen(const Shown& shown) const {
    if (shown.hasParent && shown.parent.expired()) return false;
    const engine::DisplayObject* root = engine_.stage().rootPtr().get();
    for (const auto& weak : shown.glyphs) {
        auto glyph = weak.lock();
        if (!glyph || glyph->removed()) continue;
        for (const engine::DisplayObject* up = glyph.get(); up; up = up->parent()) {
            if (!up->isVisible) break;
            if (up == root) return true;
        }
    }
    return false;
}

}  // namespace skidline::text
