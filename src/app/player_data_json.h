#pragma once
// The profile as JSON: one object, the fields by their names, lists as arrays with entry 1
// first. This is the form of "playerData.txt" and of the harness's `profile` dumps.

#include "app/player_data.h"

#include <nlohmann/json.hpp>

namespace skidline::app {

nlohmann::json toJson(const PlayerData& data);

// Whether a stored profile has been given its defaults: `musicOn` is there and not false.
bool hasMusicOn(const nlohmann::json& stored);

// The profile a stored object holds. Fields are kept exactly; one that is missing or of the
// wrong type takes its default, and so does a wrong-typed list entry. Lists shorter than
// their default are padded with the default entries; longer ones are kept whole.
PlayerData fromJson(const nlohmann::json& stored);

}  // namespace skidline::app
