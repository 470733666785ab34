#pragma once
// What the race adds to the harness:
//   a `race` section in every dump: null unless a race is on screen, else `gameState`,
//     `raceTime`, `raceOver`, `enemyFinished`, `playerFinishCount`, `enemyFinishCount`,
//     `enemyTarget`, `autopilot`, and `player` and `enemy`, each {x, y, rotation, speed};
//   the condition {"gameState": STATE}, which holds while a race is on screen in that state;
//   the step {"autopilot": true|false}, which hands the player's car to the autopilot or
//     takes it back; it fails when no race is on screen.

#include "app/game.h"
#include "engine/harness/harness.h"

namespace skidline::race {

void registerHarnessHooks(app::Game& game, engine::harness::Harness& harness);

}  // namespace skidline::race
