#pragma once
// The fixed animations a bitmap text can be shown with. Times are counted from the
// displayText call; every step is a linear tween on one glyph.

#include "engine/anim/animator.h"

namespace skidline::text {

enum class Animation {
    Still = 0,    // shown at once, stays until removed
    Pop = 1,      // fades in and bounces, spins away after 500 ms, gone at 1000 ms
    SlowPop = 2,  // the same, slower: spins away after 1500 ms, gone at 2200 ms
    Pulse = 3,    // visible at once, breathes to alpha 0.7 and scale 1.2 and back, forever
    Wave = 4,     // each glyph in turn spins in, then out again; glyph i is gone at 2000+50i
};

// Starts `mode` on the glyph at 1-based `position` of its text; `scale` is the text's scale
// (the one given, even when it was out of range for the glyph's own size). A glyph that an
// animation ends removes itself from the screen.
void animateGlyph(engine::Animator& animator, const engine::ObjectPtr& glyph, int position,
                  float scale, Animation mode);

}  // namespace skidline::text
