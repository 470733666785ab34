#pragma once
// Where the game keeps its files (the profile, cabinets, screenshots): the documents folder.

#include "engine/system/log.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace skidline::engine {

// `dataDir` when given (the --data-dir flag), else the per-user data folder of the system
// (on a Linux desktop $XDG_DATA_HOME/skidline or ~/.local/share/skidline). The folder is
// created when missing. Nothing, with one console line, when it cannot be made.
std::optional<std::filesystem::path> documentsFolder(
    Log& log, const std::optional<std::filesystem::path>& dataDir = std::nullopt);

// `relative` inside `folder`: nothing when it is empty, absolute, or has a ".." part, so that
// no name can reach outside the folder (the asset root, whatever the working folder is).
std::optional<std::filesystem::path> insideFolder(const std::filesystem::path& folder,
                                                  std::string_view relative);

}  // namespace skidline::engine
