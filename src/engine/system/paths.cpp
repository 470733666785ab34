/*
 * Picks the folder for the game's files, the caller's or SDL's per-user one, and joins relative
 * names to a folder after checking them. Failures come back as nullopt; those of the folder choice
 * also log a line.
 */
#include "engine/system/paths.h"

#include <SDL.h>

#include <system_error>

namespace skidline::engine {

namespace {

constexpr const char* kAppName = "skidline";

std::optional<std::filesystem::path> systemDataFolder(Log& log) {
    // SDL knows each system's per-user data folder and creates it.
    char* folder = SDL_GetPrefPath("", kAppName);
    if (!folder) {
        log.say("no folder for the game's files: {}", SDL_GetError());
        return std::nullopt;
    }
    std::filesystem::path path(folder);
    // SDL allocated the string, so SDL_free releases it, after path has made its own copy.
    SDL_free(folder);
    return path;
}

}  // namespace

std::optional<std::filesystem::path> documentsFolder(
    Log& log, const std::optional<std::filesystem::path>& dataDir) {
    if (!dataDir) return systemDataFolder(log);
    std::error_code error;
    // Each later step runs only while error is still clear, so one test below covers them all.
    std::filesystem::path folder = std::filesystem::absolute(*dataDir, error);
    if (!error) std::filesystem::create_directories(folder, error);
    if (!error && !std::filesystem::is_directory(folder, error))
        error = std::make_error_code(std::errc::not_a_directory);
    if (error) {
        log.say("cannot use {} for the game's files: {}", dataDir->string(), error.message());
        return std::nullopt;
    }
    return folder;
}

std::optional<std::filesystem::path> insideFolder(const std::filesystem::path& folder,
                                                  std::string_view relative) {
    const std::filesystem::path path(relative);
    if (path.empty() || path.is_absolute() || path.has_root_name()) return std::nullopt;
    // Whole parts are compared: "a/../b" is refused, "a..b" is allowed.
    for (const auto& part : path)
        if (part == "..") return std::nullopt;
    return folder / path;
}

}  // namespace skidline::engine
