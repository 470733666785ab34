#pragma once
// `gameState`: the state of the race being run. It waits for the countdown, is played, or is
// paused behind the pause alert. The words for the states ("waiting", "playing", "paused") are
// for the harness and its traces only.

#include <optional>
#include <string_view>

namespace skidline::app {

enum class RaceState { Waiting, Playing, Paused };

std::string_view raceStateName(RaceState state);
// The state a harness script names; nothing for any other word.
std::optional<RaceState> raceStateNamed(std::string_view name);

}  // namespace skidline::app
