#pragma once
// This device's identifier as the game may use it: a digest of the machine's identifier made
// for this game alone. The raw machine identifier is never handed out, so nothing the game
// sends or saves can be matched with what other programs on the machine report.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace skidline::engine {

// Where the machine's identifier is kept, in the order they are tried.
std::vector<std::filesystem::path> machineIdFiles();

// 32 lower-case hexadecimal digits, the same on every run on this machine; nothing when none
// of the files can be read or all hold only blanks.
std::optional<std::string> deviceId(const std::vector<std::filesystem::path>& sources);
std::optional<std::string> deviceId();

}  // namespace skidline::engine
