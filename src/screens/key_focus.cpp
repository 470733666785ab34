#include "screens/key_focus.h"

#include "engine/ui/dialogs.h"

#include <cmath>
#include <limits>
#include <string>

namespace skidline::screens {

namespace {

// The tap a key press stands in for comes from a touch id no finger or mouse uses.
constexpr int kKeyTouchId = 1000;
constexpr float kRingMargin = 14;
constexpr float kRingWidth = 6;
constexpr float kRingRadius = 18;
const engine::Color kRingColor{1.0f, 0.85f, 0.2f, 1.0f};

struct Direction {
    float dx, dy;
};

std::optional<Direction> moveOf(const std::string& key) {
    if (key == "left" || key == "gamepad:dpleft" || key == "gamepad:stickleft")
        return Direction{-1, 0};
    if (key == "right" || key == "gamepad:dpright" || key == "gamepad:stickright")
        return Direction{1, 0};
    if (key == "up" || key == "gamepad:dpup") return Direction{0, -1};
    if (key == "down" || key == "gamepad:dpdown") return Direction{0, 1};
    return std::nullopt;
}

bool isPressKey(const std::string& key) {
    return key == "enter" || key == "space" || key == "gamepad:a";
}

struct Point {
    float x, y;
};

Point centreOf(const engine::DisplayObject& object) {
    Point p{};
    object.contentPosition(p.x, p.y);
    return p;
}

}  // namespace

KeyFocus::KeyFocus(app::Game& game, engine::Group& view, std::vector<engine::ObjectPtr> buttons,
                   engine::ObjectPtr first)
    : game_(game), buttons_(std::move(buttons)), focused_(std::move(first)) {
    ring_ = engine::Rect::make(1, 1, kRingRadius);
    ring_->name = "focus ring";
    ring_->fill = {0, 0, 0, 0};
    ring_->stroke = kRingColor;
    ring_->strokeWidth = kRingWidth;
    view.insert(ring_);
    showRing(false);
    engine::InputRouter& input = game_.engine.input();
    subscriptions_ += input.onKey([this](const engine::KeyEvent& key) { return onKey(key); });
    subscriptions_ += input.observeTouchStarts([this](const engine::TouchEvent& touch) {
        if (!pressing_ && touch.id != kKeyTouchId) showRing(false);
    });
    // The ring follows the focused button's press animation. A focused button that goes
    // (the buy button once the car is bought) hands the focus to the nearest one, which is
    // the drive button in its place.
    subscriptions_ += game_.engine.onFrame([this](const engine::FrameEvent&) {
        if (!ringShown()) return;
        if (!canTake(focused_)) move(0, 0);
        placeRing();
    });
}

KeyFocus::~KeyFocus() {
    subscriptions_.clear();
    ring_->removeSelf();
}

void KeyFocus::focus(engine::ObjectPtr button) {
    focused_ = std::move(button);
    placeRing();
}

bool KeyFocus::ringShown() const {
    return ring_->isVisible;
}

bool KeyFocus::canTake(const engine::ObjectPtr& button) const {
    return button && !button->removed() && button->isVisible && button->alpha > 0;
}

bool KeyFocus::onKey(const engine::KeyEvent& key) {
    if (key.name == "gamepad:b") {
        // The pad's B is the Back key: handed on as one, so every Back listener (an open
        // alert, the interstitial, the screen) sees it.
        if (key.phase == engine::KeyPhase::Up) {
            game_.engine.input().key({"back", engine::KeyPhase::Down});
            game_.engine.input().key({"back", engine::KeyPhase::Up});
        }
        return true;
    }
    // An open alert has the player's attention; nothing behind it moves or presses.
    if (game_.dialogs.openAlert()) return false;
    const auto direction = moveOf(key.name);
    if (!direction && !isPressKey(key.name)) return false;
    if (!ringShown()) {
        // The first key only shows where the focus is (on the likeliest button).
        if (key.phase == engine::KeyPhase::Down) {
            if (!canTake(focused_)) move(0, 0);
            showRing(true);
        }
        return true;
    }
    if (key.phase == engine::KeyPhase::Down && direction)
        move(direction->dx, direction->dy);
    else if (key.phase == engine::KeyPhase::Up && isPressKey(key.name))
        press();
    return true;
}

// The nearest button whose centre lies in the direction (within 60 degrees of it), measured
// so that buttons straight ahead win over ones far to the side. (0, 0) picks the button
// nearest to the focused one that can take the focus.
void KeyFocus::move(float dx, float dy) {
    const Point from = focused_ ? centreOf(*focused_) : Point{0, 0};
    engine::ObjectPtr best;
    float bestScore = std::numeric_limits<float>::max();
    for (const engine::ObjectPtr& button : buttons_) {
        if (button == focused_ || !canTake(button)) continue;
        const Point to = centreOf(*button);
        const float vx = to.x - from.x, vy = to.y - from.y;
        const float distance = std::hypot(vx, vy);
        float score = distance;
        if (dx != 0 || dy != 0) {
            const float along = vx * dx + vy * dy;
            if (along <= 0 || along < 0.5f * distance) continue;
            const float across = std::abs(vx * dy - vy * dx);
            score = along + 2 * across;
        }
        if (score < bestScore) {
            bestScore = score;
            best = button;
        }
    }
    if (best) focus(best);
}

void KeyFocus::press() {
    if (!canTake(focused_)) return;
    const Point at = centreOf(*focused_);
    engine::InputRouter& input = game_.engine.input();
    const double now = game_.engine.now();
    pressing_ = true;
    input.touch(engine::TouchPhase::Began, kKeyTouchId, at.x, at.y, now);
    input.touch(engine::TouchPhase::Ended, kKeyTouchId, at.x, at.y, now);
    pressing_ = false;
}

void KeyFocus::showRing(bool shown) {
    ring_->isVisible = shown;
    if (shown) placeRing();
}

void KeyFocus::placeRing() {
    if (!canTake(focused_)) {
        ring_->isVisible = false;
        return;
    }
    const Point at = centreOf(*focused_);
    ring_->x = at.x;
    ring_->y = at.y;
    ring_->setSize(focused_->contentWidth() + 2 * kRingMargin,
                   focused_->contentHeight() + 2 * kRingMargin);
    ring_->toFront();
}

}  // namespace skidline::screens
