#pragma once
// `fader`: the black rectangle over the whole visible screen that every change of screen
// fades through. A change first fades it to opaque; the new screen fades it out again.
// Without a fader (before the title has made it) the fades do nothing and a fade's
// completion is called at once.

#include "app/game.h"

#include <functional>

namespace skidline::app {

inline constexpr double kFadeMs = 400;  // the usual fade, both ways

// Makes `game.fader` (once; the title screen calls it when built): opaque black, centred on
// the content, as large as the visible screen, above everything of the game.
void makeFader(Game& game);

// The screen is being shown: stops any fade still running, brings the fader to the front and
// fades it from its current alpha to 0.
void fadeIn(Game& game, double ms = kFadeMs);

// The screen is being left: fades the fader to 1, then calls `done` (if given). A later
// fadeIn stops the fade, and `done` is then never called.
void fadeOut(Game& game, double ms = kFadeMs, std::function<void()> done = {});

}  // namespace skidline::app
