#pragma once
// A picture of a built track for review: the asphalt, barriers and obstacles (solid in dark
// colours, sensors light), the waypoint loop with its numbers, the markers and the start grid.
// Places where the loop has less road beside it than the race needs are marked in red.

#include <filesystem>

#include "trackgen/generator.h"

namespace skidline::trackgen {

// Writes the picture as PNG; throws std::runtime_error when the file cannot be written.
void writePreview(const BuiltTrack& built, const std::filesystem::path& png);

}  // namespace skidline::trackgen
