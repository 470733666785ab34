#pragma once
// What a game module adds to the app: its scenes, entered by name, and (when it has any) what
// it adds to the harness: dump sections, conditions, steps. The Runtime starts the game from
// a list of them.

#include "app/game.h"

#include <functional>

namespace skidline::engine::harness {
class Harness;
}

namespace skidline::app {

struct Module {
    std::function<void(Game&)> registerScenes;
    std::function<void(Game&, engine::harness::Harness&)> registerHarnessHooks;
};

}  // namespace skidline::app
