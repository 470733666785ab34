#pragma once
// The press of a menu button: at the tap the button grows to 1.2 over 100 ms and, from 100 ms
// after the tap, shrinks back to 1 over 100 ms. An action that waits for the press runs when
// the shrinking ends, 200 ms after the tap.

#include "engine/anim/animator.h"

#include <functional>

namespace skidline::screens {

inline constexpr double kPressHalfMs = 100;
inline constexpr float kPressedScale = 1.2f;

// Starts the press on `button`; `atEnd` (if given) runs at the end of the press. A button
// removed, or whose press is cancelled, before then never calls it.
void pressAnimation(engine::Animator& animator, const engine::ObjectPtr& button,
                    std::function<void()> atEnd = {});

// Stops any press of `button` at once, back at its normal size, without its action: a
// screen that is left must not act on a press that began while it was shown.
void cancelPress(engine::Animator& animator, engine::DisplayObject& button);

}  // namespace skidline::screens
