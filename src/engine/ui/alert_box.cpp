#include "engine/ui/alert_box.h"

#include <algorithm>
#include <cmath>

namespace skidline::engine::ui {

namespace {

// The look of every alert, in content units (the box keeps its size whatever the window,
// since content units scale with it).
constexpr float kBoxWidth = 680;
constexpr float kScreenShare = 0.92f;  // most of the visible screen a box may take
constexpr float kPadding = 36;
constexpr float kCornerRadius = 24;
constexpr float kTitleGap = 18;    // between the title and the message
constexpr float kButtonsGap = 34;  // between the text and the buttons
constexpr float kButtonGap = 20;   // between two buttons
constexpr float kButtonHeight = 84;
constexpr float kLabelMargin = 24;  // a label's room at each end of its button
constexpr size_t kMaxSideBySide = 3;
constexpr size_t kMaxTitleLines = 2;
constexpr int kTitleSize = 44;
constexpr int kMessageSize = 32;
constexpr int kButtonSize = 32;
const std::string kFont = "cartoon";

constexpr Color kBackdrop{0, 0, 0, 0.6f};
constexpr Color kBoxFill{0.13f, 0.15f, 0.21f, 1};
constexpr Color kBoxStroke{1, 1, 1, 0.9f};
constexpr Color kTitleColor{1, 0.84f, 0.3f, 1};
constexpr Color kMessageColor{0.95f, 0.95f, 0.97f, 1};

ButtonStyle alertButtonStyle(float width) {
    ButtonStyle style;
    style.width = width;
    style.height = kButtonHeight;
    style.cornerRadius = 16;
    style.font = kFont;
    style.fontSize = kButtonSize;
    return style;
}

}  // namespace

AlertBox::AlertBox(Engine& engine, const AlertView& alert, bool modal,
                   std::function<void(AlertAnswer)> onAnswer)
    : engine_(engine),
      metrics_(engine.stage().metrics()),
      onAnswer_(std::move(onAnswer)),
      view_(Group::make()) {
    view_->name = "alert";
    const ContentMetrics& m = metrics_;

    auto backdrop = Rect::make(m.actualContentWidth, m.actualContentHeight);
    backdrop->anchorX = backdrop->anchorY = 0;
    backdrop->x = m.screenOriginX;
    backdrop->y = m.screenOriginY;
    backdrop->fill = kBackdrop;
    view_->insert(backdrop);
    // Only a tap that began outside the open alert dismisses it: the lifting of a finger that
    // went down before the alert opened (the touch that opened it) must not close it unseen.
    handlers_ += backdrop->onTouch([this](const TouchEvent& e) {
        if (e.phase == TouchPhase::Began) touchBeganOutside_ = true;
        return true;
    });
    handlers_ += backdrop->onTap([this, modal](const TapEvent&) {
        if (!modal && touchBeganOutside_) answer(std::nullopt);
        return true;
    });

    TextLayout titleFont(engine.resources(), kFont, kTitleSize);
    TextLayout messageFont(engine.resources(), kFont, kMessageSize);
    TextLayout buttonFont(engine.resources(), kFont, kButtonSize);

    float boxWidth = std::min(kBoxWidth, kScreenShare * m.actualContentWidth);
    float inner = boxWidth - 2 * kPadding;
    size_t count = alert.buttons.size();
    float sideBySideWidth =
        count > 0 ? (inner - kButtonGap * static_cast<float>(count - 1)) / static_cast<float>(count)
                  : inner;
    bool stacked = count > kMaxSideBySide ||
                   std::any_of(alert.buttons.begin(), alert.buttons.end(), [&](auto& label) {
                       return buttonFont.width(label) + 2 * kLabelMargin > sideBySideWidth;
                   });
    float buttonsHeight = count == 0 ? 0
                          : stacked  ? static_cast<float>(count) * kButtonHeight +
                                          static_cast<float>(count - 1) * kButtonGap
                                    : kButtonHeight;

    auto title = titleFont.wrap(alert.title, inner, kMaxTitleLines);
    if (alert.title.empty()) title.clear();
    float fixed = 2 * kPadding + static_cast<float>(title.size()) * titleFont.lineHeight() +
                  (count > 0 ? kButtonsGap + buttonsHeight : 0) + kTitleGap;
    float room = kScreenShare * m.actualContentHeight - fixed;
    auto maxMessageLines =
        static_cast<size_t>(std::max(1.0f, std::floor(room / messageFont.lineHeight())));
    auto message = messageFont.wrap(alert.message, inner, maxMessageLines);
    if (alert.message.empty()) message.clear();

    float textHeight = static_cast<float>(title.size()) * titleFont.lineHeight() +
                       (!title.empty() && !message.empty() ? kTitleGap : 0) +
                       static_cast<float>(message.size()) * messageFont.lineHeight();
    float boxHeight = 2 * kPadding + textHeight +
                      (count > 0 ? (textHeight > 0 ? kButtonsGap : 0) + buttonsHeight : 0);

    float centerX = m.screenOriginX + m.actualContentWidth / 2;
    float centerY = m.screenOriginY + m.actualContentHeight / 2;
    auto box = Rect::make(boxWidth, boxHeight, kCornerRadius);
    box->x = centerX;
    box->y = centerY;
    box->fill = kBoxFill;
    box->stroke = kBoxStroke;
    box->strokeWidth = 4;
    view_->insert(box);
    // Touches and taps inside the box but off the buttons do nothing, and go no further.
    handlers_ += box->onTouch([](const TouchEvent&) { return true; });
    handlers_ += box->onTap([](const TapEvent&) { return true; });

    float top = centerY - boxHeight / 2 + kPadding;
    top = addLines(title, titleFont, kTitleColor, centerX, top);
    if (!title.empty() && !message.empty()) top += kTitleGap;
    top = addLines(message, messageFont, kMessageColor, centerX, top);
    if (textHeight > 0) top += kButtonsGap;
    addButtons(alert, centerX, top, inner, stacked);
}

AlertBox::~AlertBox() {
    view_->removeSelf();
}

float AlertBox::addLines(const std::vector<std::string>& lines, const TextLayout& layout,
                         Color color, float centerX, float top) {
    float lineHeight = layout.lineHeight();
    for (const auto& line : lines) {
        auto text = layout.makeText(line, color);
        text->x = centerX;
        text->y = top + lineHeight / 2;
        view_->insert(text);
        top += lineHeight;
    }
    return top;
}

void AlertBox::addButtons(const AlertView& alert, float centerX, float top, float innerWidth,
                          bool stacked) {
    size_t count = alert.buttons.size();
    if (count == 0) return;
    float width = stacked ? innerWidth
                          : (innerWidth - kButtonGap * static_cast<float>(count - 1)) /
                                static_cast<float>(count);
    TextLayout buttonFont(engine_.resources(), kFont, kButtonSize);
    float left = centerX - innerWidth / 2;
    for (size_t i = 0; i < count; ++i) {
        // A label longer than even a stacked button is cut short rather than spill out.
        std::string label = buttonFont.wrap(alert.buttons[i], width - 2 * kLabelMargin, 1).at(0);
        int index = static_cast<int>(i);
        auto button =
            Button::make(engine_, label, alertButtonStyle(width), [this, index] { answer(index); });
        float step =
            static_cast<float>(i) * (stacked ? kButtonHeight + kButtonGap : width + kButtonGap);
        button->setLeftTop(stacked ? left : left + step, stacked ? top + step : top);
        view_->insert(button->view());
        buttons_.push_back(std::move(button));
    }
}

void AlertBox::answer(AlertAnswer answer) {
    // The callback may destroy this box; keep what it needs on the stack.
    auto onAnswer = onAnswer_;
    if (onAnswer) onAnswer(answer);
}

}  // namespace skidline::engine::ui
