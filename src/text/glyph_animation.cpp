/*
 * Turns an animation mode into tweens on one glyph, timed by delays from the moment of the call.
 * Pop and wave queue their whole course at once, and their last tween's completion callback takes
 * the glyph off the screen. Pulse queues one breath at a time and uses the same kind of callback
 * to queue the next. The callbacks hold the glyph weakly, so they don't keep it alive.
 */
#include "text/glyph_animation.h"

namespace skidline::text {

namespace {

using engine::Animator;
using engine::ObjectPtr;
using engine::TweenParams;

TweenParams tween(double delay, double time) {
    TweenParams params;
    params.delay = delay;
    params.time = time;
    return params;
}

TweenParams scaleTo(double delay, double time, float scale) {
    TweenParams params = tween(delay, time);
    params.xScale = scale;
    params.yScale = scale;
    return params;
}

std::function<void()> removeWhenDone(const ObjectPtr& glyph) {
    std::weak_ptr<engine::DisplayObject> weak = glyph;
    return [weak] {
        if (auto object = weak.lock()) object->removeSelf();
    };
}

// Glyphs at even positions turn clockwise as they leave, odd ones anticlockwise.
float leavingTurn(int position) {
    return position % 2 == 0 ? 360.0f : -360.0f;
}

// The first three are durations run back to back from 0, while leaveAt is a start time counted
// from the call. It has to come after their sum, or the glyph would leave while still bouncing:
// 250 against 500 for Pop, 300 against 1500 for SlowPop.
struct PopTimes {
    double fadeIn, grow, shrink, leaveAt, leaveFor;
};

void pop(Animator& animator, const ObjectPtr& glyph, int position, float scale,
         const PopTimes& times) {
    TweenParams appear = tween(0, times.fadeIn);
    appear.alpha = 1;
    animator.to(glyph, appear);
    animator.to(glyph, scaleTo(times.fadeIn, times.grow, 1.3f * scale));
    animator.to(glyph, scaleTo(times.fadeIn + times.grow, times.shrink, scale));
    TweenParams leave = tween(times.leaveAt, times.leaveFor);
    leave.alpha = 0;
    leave.rotation = leavingTurn(position);
    leave.onComplete = removeWhenDone(glyph);
    animator.to(glyph, leave);
}

void wave(Animator& animator, const ObjectPtr& glyph, int position) {
    // Position 1 spins in from 50 to 250 and out from 1850 to 2050; each later glyph runs 50
    // behind its neighbour.
    const double stagger = 50.0 * position;
    TweenParams appear = tween(stagger, 200);
    appear.alpha = 1;
    appear.rotation = 360;
    animator.to(glyph, appear);
    TweenParams leave = tween(1800 + stagger, 200);
    leave.alpha = 0;
    leave.rotation = 0;
    leave.onComplete = removeWhenDone(glyph);
    animator.to(glyph, leave);
}

// One breath of the pulse; each breath starts the next until the glyph is removed (a tween
// on a removed glyph is dropped without completing, which ends the loop).
void pulse(Animator& animator, const std::weak_ptr<engine::DisplayObject>& weak) {
    auto glyph = weak.lock();
    if (!glyph) return;
    TweenParams out = scaleTo(0, 500, 1.2f);
    out.alpha = 0.7f;
    animator.to(glyph, out);
    TweenParams back = scaleTo(500, 500, 1);
    back.alpha = 1;
    // The animator is captured by reference, so it must outlive the pulse.
    back.onComplete = [&animator, weak] { pulse(animator, weak); };
    animator.to(glyph, back);
}

}  // namespace

// Pop and wave don't set alpha first, so their fade-in shows only on a glyph handed over
// transparent.
void animateGlyph(Animator& animator, const ObjectPtr& glyph, int position, float scale,
                  Animation mode) {
    switch (mode) {
        case Animation::Pop:
            pop(animator, glyph, position, scale, {50, 100, 100, 500, 500});
            return;
        case Animation::SlowPop:
            pop(animator, glyph, position, scale, {100, 100, 100, 1500, 700});
            return;
        case Animation::Wave:
            wave(animator, glyph, position);
            return;
        case Animation::Pulse:
            glyph->alpha = 1;
            pulse(animator, glyph);
            return;
        case Animation::Still:
            break;
    }
    // Still, and any value outside the four animations.
    glyph->alpha = 1;
}

}  // namespace skidline::text
