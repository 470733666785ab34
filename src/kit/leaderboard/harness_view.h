#pragma once
// What a harness script sees of the leaderboard: the `leaderboard` dump section and the
// `{"leaderboard": {...}}` condition. The endpoints are never part of it.

#include <nlohmann/json_fwd.hpp>

namespace skidline::kit::leaderboard {

class Dreamlo;

// {"state", "loading", "playerID", "playerName", "rows": [{"rank", "score", "own"}, ...],
//  "playerRow", "focus", "scroll", "shows": "nothing"|"loading"|"table"|"name entry"}
nlohmann::json leaderboardDump(const Dreamlo& ld);
// Every member of `wanted` equals the dump's; "rows" may also be a number of rows.
bool leaderboardMatches(const Dreamlo& ld, const nlohmann::json& wanted);

}  // namespace skidline::kit::leaderboard
