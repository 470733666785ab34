#pragma once
// Reading the level files (the asset table and one level description) into plain values.
// Nothing here throws: a file that is missing, does not parse or lacks something the loader
// needs gives an error text naming the file and the fault.

#include "tracks/level_data.h"

#include <filesystem>
#include <optional>
#include <string>

namespace skidline::tracks {

template <typename T>
struct ReadResult {
    std::optional<T> value;  // empty when the file could not be read
    std::string error;       // why, beginning with the file's name
};

// assets.json: every entry but the empty sprite-sheet entry.
ReadResult<AssetTable> readAssetTable(const std::filesystem::path& file);

// levelN.json. Its layers come back in the fixed order, every one of the six present.
ReadResult<LevelRecord> readLevelFile(const std::filesystem::path& file);

}  // namespace skidline::tracks
