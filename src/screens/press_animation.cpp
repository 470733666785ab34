/*
 * Builds a button's press from two scale animations, the second delayed until the first is over.
 */
#include "screens/press_animation.h"

namespace skidline::screens {

void pressAnimation(engine::Animator& animator, const engine::ObjectPtr& button,
                    std::function<void()> atEnd) {
    animator.to(button, {.time = kPressHalfMs, .xScale = kPressedScale, .yScale = kPressedScale});
    animator.to(button, {.time = kPressHalfMs,
                         .delay = kPressHalfMs,
                         .xScale = 1.0f,
                         .yScale = 1.0f,
                         .onComplete = std::move(atEnd)});
}

// Cancelling alone would leave the button at whatever size it had reached, hence the reset
// afterwards.
void cancelPress(engine::Animator& animator, engine::DisplayObject& button) {
    animator.cancelAll(&button);
    button.xScale = button.yScale = 1;
}

}  // namespace skidline::screens
