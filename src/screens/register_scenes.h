#pragma once
// The menu screens, entered by name: `menu` (title), `menu2` (main menu), `garage` and
// `tracks` (track selection).

#include "app/game.h"

namespace skidline::screens {

void registerScenes(app::Game& game);

}  // namespace skidline::screens
