#pragma once
// The menu screens, entered by name: `menu` (title), `menu2` (main menu), `garage` and
// `tracks` (track selection).

#include "app/game.h"
#include "app/module.h"

namespace skidline::screens {

void registerScenes(app::Game& game);

// The menu screens as a module of the app.
inline app::Module module() {
    return {registerScenes, nullptr};
}

}  // namespace skidline::screens
