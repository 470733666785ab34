#pragma once
// The addresses of the leaderboard service's three requests. Every path segment taken from
// data (the player's ID, the display name, the score) is percent-encoded, so no name can add
// a path segment or a query; the letters and digits a display name may hold pass unchanged.

#include <cstdint>
#include <string>

namespace skidline::kit::leaderboard {

// Every byte but ASCII letters, digits and "-._~" as %XX.
std::string percentEncode(const std::string& segment);

// `writeUrl` + "/add/" + ID + "/" + score + "/1/" + name
std::string addUrl(const std::string& writeUrl, const std::string& playerId, int64_t score,
                   const std::string& playerName);
// `writeUrl` + "/delete/" + ID
std::string deleteUrl(const std::string& writeUrl, const std::string& playerId);

}  // namespace skidline::kit::leaderboard
