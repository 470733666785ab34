#pragma once
// The player's lasting identity on the leaderboard, kept in the cabinet "dreamlo": the ID
// (the device's identifier when it is longer than 10 characters, else a random ten-digit
// number stored as a JSON number) and the display name, "player" followed by the ID until
// the player renames.

#include "engine/storage/cabinets.h"
#include "engine/system/log.h"
#include "engine/system/random.h"

#include <optional>
#include <string>

namespace skidline::kit::leaderboard {

inline constexpr const char* kIdentityCabinet = "dreamlo";

struct Identity {
    std::string playerID;
    std::string playerName;
};

// Loads the identity, or makes and saves a new one when there is none. A cabinet that holds
// no usable identity (no string or number "playerID", no string "playerName") is kept aside
// as "dreamlo.txt.bad" and a new identity made. The cabinet is saved in every case.
Identity loadIdentity(engine::Cabinets& cabinets, engine::Log& log, engine::Random& random,
                      const std::optional<std::string>& deviceId);

}  // namespace skidline::kit::leaderboard
