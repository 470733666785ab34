/*
 * Turns controller events into lists of key changes, with the set of keys now down as the only
 * state. Buttons and axes both end in setHeld(), which reports a key only when it differs from
 * that set, so repeated events yield nothing. The caller has to pass the returned lists on, since
 * the set has already moved.
 */
#include "engine/platform/sdl/gamepad_keys.h"

#include "engine/platform/sdl/key_names.h"

#include <algorithm>

namespace skidline::engine::sdl {

std::vector<KeyChange> GamepadKeys::button(Uint8 button, bool down) {
    std::vector<KeyChange> out;
    std::string name = gamepadButtonName(button);
    if (!name.empty()) setHeld(name, down, out);
    return out;
}

std::vector<KeyChange> GamepadKeys::axis(Uint8 axis, Sint16 value) {
    std::vector<KeyChange> out;
    float amount = std::clamp(static_cast<float>(value) / 32767.0f, -1.0f, 1.0f);
    if (axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        drive("gamepad:rt", amount, out);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // Release before press, so a flick across the centre never shows both held.
        if (amount >= 0) {
            // Zero is below the release threshold, so this lifts the opposite side if it was held.
            drive("gamepad:stickleft", 0, out);
            drive("gamepad:stickright", amount, out);
        } else {
            drive("gamepad:stickright", 0, out);
            drive("gamepad:stickleft", -amount, out);
        }
    }
    return out;
}

std::vector<KeyChange> GamepadKeys::releaseAll() {
    std::vector<KeyChange> out;
    for (const auto& name : held_) out.push_back({name, false});
    held_.clear();
    return out;
}

void GamepadKeys::setHeld(const std::string& name, bool down, std::vector<KeyChange>& out) {
    bool wasDown = held_.count(name) > 0;
    if (down == wasDown) return;
    if (down)
        held_.insert(name);
    else
        held_.erase(name);
    out.push_back({name, down});
}

void GamepadKeys::drive(const std::string& name, float amount, std::vector<KeyChange>& out) {
    // From 0.3 up to 0.5 neither branch runs: 0.6, 0.4, 0.2 gives down, nothing, up.
    if (amount >= kPressAt)
        setHeld(name, true, out);
    else if (amount < kReleaseBelow)
        setHeld(name, false, out);
}

}  // namespace skidline::engine::sdl
