#pragma once
// The profile as JSON: one object, the fields by their names, lists as arrays with entry 1
// first. This is the form of "playerData.txt" and of the harness's `profile` dumps.

#include "app/player_data.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace skidline::app {

// Lists are written up to their design length (100 best times, 11 cars, 100 missions):
// entries past it are never read, so they are not carried on.
nlohmann::json toJson(const PlayerData& data);

// Whether a stored profile has been given its defaults: `musicOn` is there and not false.
bool hasMusicOn(const nlohmann::json& stored);

// The profile a stored object holds. Fields are kept exactly; one that is missing takes its
// default. Lists shorter than their default are padded with the default entries; longer ones
// are kept whole in memory (see toJson).
//
// What no reader could use is repaired here, once, so every screen and the race see sound
// values, and each repair is named in `repairs` (when given):
// - a field or list entry of the wrong type takes its default;
// - ratings are brought into 1 to 10, coins into 0 to kMostCoins;
// - `chosen` outside 1 to 11 becomes the nearest owned car (car 1, owned from then on,
//   when the list owns none);
// - a list longer than its design length is noted, as the entries past it are not saved.
PlayerData fromJson(const nlohmann::json& stored, std::vector<std::string>* repairs = nullptr);

}  // namespace skidline::app
