/*
 * Turns touches, keys and named sources into one set of holders per control, and works the pedal
 * and steering flags out from those sets. Touches and keys both end in press or release, which
 * edit the sets and then call update. The reverse gear is outside this scheme: it has no holders
 * and is flipped directly. The Back action is not handled by key, which returns false for it;
 * asBackKey translates it instead.
 */
#include "race/car_controls.h"

#include <utility>

namespace skidline::race {

namespace {

constexpr float kActiveShare = 0.4f;  // of the area's size, either side of its centre
const std::string kTouchSource = "touch";

// Covers the actions that can be held. Reverse yields nothing here, so key has to deal with it
// before asking.
std::optional<Control> controlOf(KeyAction action) {
    switch (action) {
        case KeyAction::Accelerate:
            return Control::Accelerator;
        case KeyAction::SteerLeft:
            return Control::Left;
        case KeyAction::SteerRight:
            return Control::Right;
        default:
            return std::nullopt;
    }
}

}  // namespace

// An area 100 wide centred on x 200 is active from 160 to 240, both edges included.
bool insideActiveZone(const TouchArea& area, float x, float y) {
    return x >= area.x - kActiveShare * area.width && x <= area.x + kActiveShare * area.width &&
           y >= area.y - kActiveShare * area.height && y <= area.y + kActiveShare * area.height;
}

bool touchHolds(engine::TouchPhase phase, float x, float y, const TouchArea& area) {
    const bool pressing = phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved;
    return pressing && insideActiveZone(area, x, y);
}

KeyAction keyAction(std::string_view keyName) {
    static constexpr std::pair<std::string_view, KeyAction> kKeys[] = {
        {"up", KeyAction::Accelerate},
        {"w", KeyAction::Accelerate},
        {"gamepad:rt", KeyAction::Accelerate},
        {"gamepad:a", KeyAction::Accelerate},
        {"left", KeyAction::SteerLeft},
        {"a", KeyAction::SteerLeft},
        {"gamepad:stickleft", KeyAction::SteerLeft},
        {"gamepad:dpleft", KeyAction::SteerLeft},
        {"right", KeyAction::SteerRight},
        {"d", KeyAction::SteerRight},
        {"gamepad:stickright", KeyAction::SteerRight},
        {"gamepad:dpright", KeyAction::SteerRight},
        {"r", KeyAction::Reverse},
        {"gamepad:x", KeyAction::Reverse},
        {"gamepad:start", KeyAction::Back},
    };
    for (const auto& [name, action] : kKeys)
        if (name == keyName) return action;
    return KeyAction::None;
}

// The event returned is named "back", which yields nothing when passed in again, so dispatching it
// a second time cannot loop.
std::optional<engine::KeyEvent> asBackKey(const engine::KeyEvent& key) {
    if (key.name == "back" || keyAction(key.name) != KeyAction::Back) return std::nullopt;
    return engine::KeyEvent{"back", key.phase};
}

void CarControls::touch(Control control, engine::TouchPhase phase, float x, float y,
                        const TouchArea& area) {
    // Set even when the touch falls outside the active zone: such a touch holds nothing, but from
    // then on the brake is on whenever nobody accelerates.
    if (control == Control::Accelerator) acceleratorUsed_ = true;
    if (touchHolds(phase, x, y, area))
        press(kTouchSource, control);
    else
        release(kTouchSource, control);
}

void CarControls::touchReverse(engine::TouchPhase phase) {
    if (phase == engine::TouchPhase::Began) toggleReverse();
}

bool CarControls::key(const engine::KeyEvent& event) {
    const KeyAction action = keyAction(event.name);
    const bool down = event.phase == engine::KeyPhase::Down;
    if (action == KeyAction::Reverse) {
        if (down) toggleReverse();
        return true;
    }
    const auto control = controlOf(action);
    if (!control) return false;
    // One source per key name: with "up" and "w" both down, releasing "w" leaves "key:up" in the
    // set and the car keeps accelerating.
    const std::string source = "key:" + event.name;
    if (down)
        press(source, *control);
    else
        release(source, *control);
    return true;
}

void CarControls::press(const std::string& source, Control control) {
    holds_[index(control)].insert(source);
    if (control == Control::Accelerator) acceleratorUsed_ = true;
    // Clearing the opposite set keeps left and right from being held together. The cleared side
    // does not come back when this arrow is let go; one of its sources must press again.
    if (control == Control::Left) holds_[index(Control::Right)].clear();
    if (control == Control::Right) holds_[index(Control::Left)].clear();
    update();
}

void CarControls::release(const std::string& source, Control control) {
    // Erasing a source that is not in the set does nothing, so the late release of an arrow
    // already cleared by its opposite changes no flag.
    holds_[index(control)].erase(source);
    update();
}

void CarControls::releaseAll(const std::string& source) {
    for (auto& holders : holds_) holders.erase(source);
    update();
}

void CarControls::update() {
    const bool accelerating = held(Control::Accelerator);
    flags_.accelPressed = accelerating;
    flags_.engineRevving = accelerating;
    flags_.brakeOn = acceleratorUsed_ && !accelerating;
    flags_.steerLeft = held(Control::Left);
    flags_.steerRight = held(Control::Right);
}

}  // namespace skidline::race
