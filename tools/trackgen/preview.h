#pragma once
// A picture of a built track for review: the asphalt, barriers and obstacles (solid in dark
// colours, sensors light), the waypoint loop with its numbers, the markers and the start grid.
// Places where the loop has less road beside it than the race needs are marked in red. A light
// tint covers where a car from the start gets to while the blockade stands, with its area.

#include <filesystem>

#include "trackgen/generator.h"

namespace skidline::trackgen {

// Writes the picture as PNG; throws std::runtime_error when the file cannot be written.
// `focus` (x, y, side in level units; side 0 for the whole track) draws only that square.
struct Focus {
    double x = 0, y = 0, side = 0;
};
void writePreview(const BuiltTrack& built, const std::filesystem::path& png, Focus focus = {});

}  // namespace skidline::trackgen
