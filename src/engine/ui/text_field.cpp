/*
 * Holds one line of text that is edited at its end, and draws it with a placeholder and a blinking
 * caret. Typing, pasting and Backspace meet in edited(), which redraws and then tells the
 * handlers, while setText only redraws. The focus itself is kept by Dialogs: a tap asks for it
 * there, and focused() reads it back whenever the caret is drawn.
 */
#include "engine/ui/text_field.h"

#include "engine/ui/dialogs.h"
#include "engine/ui/utf8.h"

#include <cmath>

namespace skidline::engine::ui {

namespace {

constexpr double kBlinkPeriod = 1000;  // ms: caret shown for the first half
constexpr float kCaretWidth = 3;

// A positive size in the style wins; otherwise it is 40% of the field's height, rounded and at
// least 1, so a height of 50 gives 20.
int fontSizeFor(const TextFieldStyle& style, float height) {
    if (style.fontSize > 0) return style.fontSize;
    return std::max(1, static_cast<int>(std::lround(0.4f * height)));
}

// A single line takes no line breaks, tabs or other control characters.
std::string printable(const std::string& typed) {
    std::string kept;
    for (char c : typed) {
        // UTF-8 characters beyond ASCII consist of bytes from 0x80 up, which all pass. Where char
        // is signed they would be negative without the cast and be dropped.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) kept += c;
    }
    return kept;
}

}  // namespace

std::shared_ptr<TextField> TextField::make(Dialogs& dialogs, float x, float y, float width,
                                           float height, TextFieldStyle style) {
    auto field = std::make_shared<TextField>(dialogs, width, height, std::move(style));
    field->build(x, y);
    return field;
}

TextField::TextField(Dialogs& dialogs, float width, float height, TextFieldStyle style)
    : dialogs_(dialogs),
      engine_(dialogs.engine()),
      style_(std::move(style)),
      width_(width),
      height_(height),
      layout_(engine_.resources(), style_.font, fontSizeFor(style_, height)),
      view_(Group::make()) {}

TextField::~TextField() {
    // Otherwise Dialogs could keep a dangling pointer to this field. No Ended can be sent from
    // here, since emit() needs shared_from_this(), which no longer works in a destructor.
    dialogs_.fieldGone(this);
    view_->removeSelf();
}

void TextField::build(float x, float y) {
    view_->name = "text field";
    view_->x = x;
    view_->y = y;
    box_ = Rect::make(width_, height_, style_.cornerRadius);
    box_->fill = style_.fill;
    box_->strokeWidth = style_.strokeWidth;
    box_->stroke = style_.stroke;
    view_->insert(box_);

    shown_ = layout_.makeText("", style_.text);
    shown_->anchorX = 0;
    shown_->x = -width_ / 2 + style_.padding;
    view_->insert(shown_);

    caret_ = Rect::make(kCaretWidth, layout_.lineHeight() * 0.8f);
    caret_->fill = style_.text;
    caret_->anchorX = 0;
    caret_->isVisible = false;
    view_->insert(caret_);

    std::weak_ptr<TextField> weak = weak_from_this();
    tap_ = box_->onTap([weak](const TapEvent&) {
        if (auto self = weak.lock()) self->dialogs_.setFocus(self.get());
        return true;
    });
    // Touches on the field are the field's, not whatever lies under it.
    touch_ = box_->onTouch([](const TouchEvent&) { return true; });
    refresh();
}

// Filtered like typed text but sends no event, so an input handler can call it without setting
// itself off again.
void TextField::setText(std::string text) {
    text_ = printable(text);
    refresh();
}

void TextField::setPlaceholder(std::string placeholder) {
    placeholder_ = std::move(placeholder);
    refresh();
}

Subscription TextField::onInput(std::function<void(const TextFieldEvent&)> handler) {
    return handlers_.add(std::move(handler));
}

bool TextField::focused() const {
    return dialogs_.focusedField() == this;
}

void TextField::type(const std::string& typed) {
    std::string kept = printable(typed);
    // Input with nothing printable, such as a lone line break, causes no Editing event.
    if (kept.empty()) return;
    text_ += kept;
    edited();
}

void TextField::backspace() {
    if (utf8PopBack(text_)) edited();
}

void TextField::submit() {
    emit(TextFieldPhase::Submitted);
}

// Goes through type(), so line breaks are stripped and the whole paste makes one Editing event.
void TextField::paste() {
    type(engine_.platform().clipboardText());
}

// Dialogs must already name this field as focused, because refresh() asks it whether to show the
// caret. The event goes out last, when the field is up to date.
void TextField::gainedFocus() {
    box_->stroke = style_.strokeFocused;
    std::weak_ptr<TextField> weak = weak_from_this();
    blinking_ = engine_.onFrame([weak](const FrameEvent& frame) {
        if (auto self = weak.lock()) self->blink(frame.time);
    });
    blinkStart_ = engine_.now();
    refresh();
    emit(TextFieldPhase::Began);
}

// The focus must have moved away before this call. With blinking stopped, a caret that refresh()
// leaves visible would stay on screen.
void TextField::lostFocus() {
    box_->stroke = style_.stroke;
    blinking_.reset();
    refresh();
    emit(TextFieldPhase::Ended);
}

void TextField::edited() {
    // Restarting the blink keeps the caret visible while the user types.
    blinkStart_ = engine_.now();
    refresh();
    emit(TextFieldPhase::Editing);
}

void TextField::emit(TextFieldPhase phase) {
    auto keep = shared_from_this();  // a handler may let go of the field
    TextFieldEvent event{phase, text_};
    handlers_.dispatch([&](auto& handler) {
        handler(event);
        return false;
    });
}

void TextField::refresh() {
    bool empty = text_.empty();
    // With a width of 200, padding of 10 and a caret of 3, the text gets 174. The caret starts 1
    // unit after the text and ends at 4, within the 6 held back for it.
    float room = width_ - 2 * style_.padding - 2 * kCaretWidth;
    shown_->setText(empty ? layout_.tailThatFits(placeholder_, room)
                          : layout_.tailThatFits(text_, room));
    shown_->color = empty ? style_.placeholder : style_.text;
    // Measured on what is displayed, which may be just part of text_. In an empty field the caret
    // stands at the start of the placeholder.
    caret_->x = shown_->x + (empty ? 0 : layout_.width(shown_->text())) + 1;
    caret_->isVisible = focused();
}

void TextField::blink(double now) {
    // 1300 ms after the start the phase is 300 and the caret shows; at 1700 ms it is 700 and the
    // caret is hidden.
    double phase = std::fmod(now - blinkStart_, kBlinkPeriod);
    caret_->isVisible = focused() && phase < kBlinkPeriod / 2;
}

}  // namespace skidline::engine::ui
