#pragma once
// What the app adds to the harness: a `profile` section in every dump (all fields of
// `playerData`, in the form of its file) and the condition {"profile": {FIELD: VALUE, ...}},
// which holds when each named field equals its value. A list entry is named "FIELD.N",
// counted from 1 ("var.6": 1). The settings never appear: two of them are secrets.
// It also brings in the bitmap text's hooks (the texts on screen).

#include "app/game.h"
#include "engine/harness/harness.h"

namespace skidline::app {

void registerHarnessHooks(Game& game, engine::harness::Harness& harness);

// Whether `playerData` matches every field of `wanted`; an unknown field never matches.
bool profileMatches(const PlayerData& data, const nlohmann::json& wanted);

}  // namespace skidline::app
