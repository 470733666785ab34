/*
 * Draws a rectangle with a label and turns the phases of a press on it into looks and one action.
 * Began, moved and cancelled only change the colours; released also runs the action. Construction
 * takes two steps, because the press handlers need a weak pointer to the button, which exists only
 * once a shared_ptr owns it.
 */
#include "engine/ui/button.h"

namespace skidline::engine::ui {

std::shared_ptr<Button> Button::make(Engine& engine, std::string label, ButtonStyle style,
                                     std::function<void()> onRelease) {
    auto button = std::make_shared<Button>(engine, std::move(style), std::move(onRelease));
    button->build(std::move(label));
    return button;
}

Button::Button(Engine& engine, ButtonStyle style, std::function<void()> onRelease)
    : engine_(engine),
      style_(std::move(style)),
      onRelease_(std::move(onRelease)),
      layout_(engine.resources(), style_.font, style_.fontSize),
      view_(Group::make()) {}

Button::~Button() {
    // The group that view() was put into may still hold it, so it is taken out here rather than
    // left showing a dead button.
    view_->removeSelf();
}

void Button::build(std::string label) {
    view_->name = "button";
    body_ = Rect::make(style_.width, style_.height, style_.cornerRadius);
    body_->strokeWidth = style_.strokeWidth;
    view_->insert(body_);
    labelText_ = layout_.makeText(std::move(label), style_.label);
    view_->insert(labelText_);
    // Sets the first colours, so both the body and the label must exist by now.
    showPressed(false);

    // The button owns press_, so a shared_ptr in these handlers would keep the button alive for
    // good. Once it is gone, lock() fails and they do nothing.
    std::weak_ptr<Button> weak = weak_from_this();
    Press::Handlers handlers;
    handlers.began = [weak](const TouchEvent&) {
        if (auto self = weak.lock()) self->showPressed(true);
    };
    handlers.moved = [weak](const TouchEvent& e) {
        if (auto self = weak.lock()) self->showPressed(self->body_->hitTest(e.x, e.y));
    };
    handlers.released = [weak](const TouchEvent&) {
        if (auto self = weak.lock()) self->release();
    };
    handlers.cancelled = [weak] {
        if (auto self = weak.lock()) self->showPressed(false);
    };
    press_ = std::make_unique<Press>(engine_, body_, std::move(handlers));
}

void Button::setLeftTop(float left, float top) {
    // The view's origin is the button's centre: left 100 and width 240 give x = 220.
    view_->x = left + style_.width / 2;
    view_->y = top + style_.height / 2;
}

void Button::setLabel(std::string label) {
    labelText_->setText(std::move(label));
}

void Button::release() {
    auto keep = shared_from_this();  // the action may let go of the last owner
    showPressed(false);
    // An empty action is allowed; the button then only returns to its normal look.
    if (auto action = onRelease_) action();
}

void Button::showPressed(bool pressed) {
    pressed_ = pressed;
    body_->fill = pressed ? style_.fillPressed : style_.fill;
    body_->stroke = pressed ? style_.strokePressed : style_.stroke;
    labelText_->color = pressed ? style_.labelPressed : style_.label;
}

}  // namespace skidline::engine::ui
