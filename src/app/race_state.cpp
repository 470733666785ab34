/*
 * Translates race states to words and back by scanning one table, so both directions use the same
 * words.
 */
#include "app/race_state.h"

#include <array>
#include <utility>

namespace skidline::app {

namespace {
constexpr std::array<std::pair<RaceState, std::string_view>, 3> kNames = {{
    {RaceState::Waiting, "waiting"},
    {RaceState::Playing, "playing"},
    {RaceState::Paused, "paused"},
}};
}  // namespace

std::string_view raceStateName(RaceState state) {
    for (const auto& [each, name] : kNames)
        if (each == state) return name;
    // Reached only by a value that has no row in kNames.
    return {};
}

// The match is exact: "Paused" gives nothing.
std::optional<RaceState> raceStateNamed(std::string_view name) {
    for (const auto& [state, each] : kNames)
        if (each == name) return state;
    return std::nullopt;
}

}  // namespace skidline::app
