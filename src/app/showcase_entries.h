#pragma once
// What the game adds to the engine's showcase: the kit's achievements, which no screen of the
// game opens, with a small list of its own: one button shows the list, one unlocks the next
// achievement and so slides in its notice.

#include "app/game.h"
#include "engine/harness/showcase_scene.h"

#include <vector>

namespace skidline::app {

std::vector<engine::harness::ShowcaseEntry> showcaseEntries(Game& game);

}  // namespace skidline::app
