/*
 * Turns the shared style and the screen's measures into ready-made parts: buttons, text blocks, a
 * screen cover and a list definition. None of them is put on the stage here; the caller inserts
 * what it gets. Text blocks are built at their own origin and then moved by placeText.
 */
#include "kit/overlay_style.h"

#include "engine/ui/text_layout.h"

#include <algorithm>

namespace skidline::kit {

std::shared_ptr<engine::ui::Button> makeOverlayButton(engine::Engine& engine, const Values& values,
                                                      const OverlayStyle& style,
                                                      OverlayButtonDef def) {
    engine::ui::ButtonStyle look;
    look.width = def.width;
    look.height = 90;
    look.cornerRadius = 10;
    look.strokeWidth = 5;
    look.fill = style.bgColor2;
    look.fillPressed = style.bgColor;
    look.stroke = style.bgColor2;
    look.strokePressed = style.bgColor2;
    look.label = style.textColor2;
    look.labelPressed = style.textColor;
    look.font = style.font;
    // May refer to def.label itself, so the size must be worked out before the label is moved into
    // the button below.
    const std::string& fitted = def.fitLabel.empty() ? def.label : def.fitLabel;
    look.fontSize =
        static_cast<int>(values.fitText(fitted, style.font, style.textSize, def.widthPercent));
    auto button = engine::ui::Button::make(engine, std::move(def.label), std::move(look),
                                           std::move(def.onRelease));
    button->setLeftTop(def.left, def.top);
    return button;
}

engine::GroupPtr makeTextBlock(engine::Engine& engine, const std::string& text,
                               const std::string& font, float size, engine::Color color) {
    engine::ui::TextLayout layout(engine.resources(), font, std::max(1, static_cast<int>(size)));
    auto block = engine::Group::make();
    block->name = text;
    float top = 0;
    for (const std::string& line : splitLines(text)) {
        auto shown = layout.makeText(line, color);
        shown->anchorX = 0;
        shown->anchorY = 0;
        shown->y = top;
        // Lines advance by the font's line height, so an empty line still takes up its space.
        top += layout.lineHeight();
        block->insert(shown);
    }
    return block;
}

void placeText(engine::Group& block, float x, float y, float anchorX, float anchorY) {
    // The box is in the block's own coordinates, so its left and top are subtracted too. For a box
    // from 0 to 200, anchorX 0.5 and x 540, block.x becomes 440.
    const engine::Bounds box = block.localBounds();
    block.x = x - (box.left + anchorX * (box.right - box.left));
    block.y = y - (box.top + anchorY * (box.bottom - box.top));
}

std::shared_ptr<engine::Rect> makeScreenCover(const Values& values, engine::Color color) {
    auto cover = engine::Rect::make(values.w, values.h);
    cover->x = values.x;
    cover->y = values.y;
    cover->fill = color;
    return cover;
}

engine::ui::TableViewDef overlayListDef(
    const Values& values, std::function<void(int, engine::Group&, float, float)> renderRow) {
    engine::ui::TableViewDef def;
    def.left = values.l;
    def.top = values.t;
    def.width = values.w;
    def.height = values.h - 100;
    def.hideBackground = true;
    def.noLines = true;
    def.onRowRender = std::move(renderRow);
    return def;
}

}  // namespace skidline::kit
