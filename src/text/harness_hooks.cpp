/*
 * Gives the harness two callbacks: one lists the texts on screen, the other tells whether a given
 * text is there. The list joins the bitmap texts with those found by walking the engine's display
 * tree from the stage's root.
 */
#include "text/harness_hooks.h"

#include "engine/harness/harness.h"
#include "text/bitmap_text.h"

namespace skidline::text {

namespace {

using HarnessText = engine::harness::ShownText;

// The engine's text objects that can be seen, as the harness lists them when left alone.
void collectEngineTexts(const engine::DisplayObject& object, std::vector<HarnessText>& out) {
    // Returning here on a hidden or fully transparent group also skips everything below it.
    if (!object.isVisible || object.alpha <= 0) return;
    if (object.kind() == engine::ObjectKind::Text) {
        const auto& shown = static_cast<const engine::Text&>(object);
        HarnessText entry{shown.text()};
        shown.contentPosition(entry.x, entry.y);
        out.push_back(std::move(entry));
    } else if (object.kind() == engine::ObjectKind::Group &&
               static_cast<const engine::Group&>(object).holdsText()) {
        // Children are visited in order, depth first; groups that hold no text are not descended
        // into.
        for (const auto& child : static_cast<const engine::Group&>(object).children())
            collectEngineTexts(*child, out);
    }
}

}  // namespace

void registerHarnessHooks(BitmapText& text, engine::harness::Harness& harness) {
    engine::Engine& engine = text.engine();
    harness.setTextsProvider([&text, &engine] {
        std::vector<HarnessText> texts;
        for (auto& shown : text.shownTexts()) texts.push_back({shown.text, shown.x, shown.y});
        collectEngineTexts(engine.stage().root(), texts);
        return texts;
    });
    // Answers without building the list, and asks the engine only when no bitmap text matches.
    harness.setTextFinder([&text, &engine](const std::string& wanted) {
        return text.shows(wanted) || engine::harness::engineShowsText(engine.stage(), wanted);
    });
}

}  // namespace skidline::text
