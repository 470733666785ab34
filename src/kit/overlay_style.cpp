#include "kit/overlay_style.h"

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
    const std::string& fitted = def.fitLabel.empty() ? def.label : def.fitLabel;
    look.fontSize =
        static_cast<int>(values.fitText(fitted, style.font, style.textSize, def.widthPercent));
    auto button = engine::ui::Button::make(engine, std::move(def.label), std::move(look),
                                           std::move(def.onRelease));
    button->setLeftTop(def.left, def.top);
    return button;
}

std::shared_ptr<engine::Rect> makeScreenCover(const Values& values, engine::Color color) {
    auto cover = engine::Rect::make(values.w, values.h);
    cover->x = values.x;
    cover->y = values.y;
    cover->fill = color;
    return cover;
}

}  // namespace skidline::kit
