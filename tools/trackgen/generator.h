#pragma once
// Builds the level files from the layouts: the shared asset table and one level per track.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "trackgen/level_model.h"
#include "trackgen/reach.h"
#include "trackgen/track_plan.h"

namespace skidline::trackgen {

struct BuiltTrack {
    TrackPlan plan;
    Level level;
    reach::Region region;  // where a car from the start gets to while the blockade stands
};

// Lays one track from tools/trackgen/layouts/trackN.json and proves it sealed. A draft (while
// authoring) goes on past a wrong number of barriers, obstacles that do not fit and a track that
// is not sealed, and lists them in `problems`.
BuiltTrack buildTrack(const std::filesystem::path& layoutsDir, int track,
                      std::vector<std::string>* problems = nullptr);

// Every file of assets/levels by name ("assets.json", "level1.json", ...) with its text.
// Throws std::runtime_error naming the track and the fault when a layout cannot be built.
std::map<std::string, std::string> levelFiles(const std::filesystem::path& layoutsDir);

// Lines describing how a built track compares with its catalogue entry, for the author.
std::vector<std::string> describe(const BuiltTrack& built);

}  // namespace skidline::trackgen
