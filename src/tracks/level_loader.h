#pragma once
// Turns a level's files into shown objects and physics bodies.
//
// openLevel applies the level's world settings (the screen's clear colour, then the physics
// world's gravity and solver iterations, which stay in force after the level is closed) and
// creates the objects of the six layers in order, each at the top of `parent` (the stage's
// root, below the dialogs, when none is given), so later layers draw above earlier ones and
// everything created afterwards draws above the level.
//
// An image whose asset is not in the asset table, or whose image cannot be loaded, is skipped
// with one console line naming it; loading goes on. A level that cannot be loaded at all (an
// unknown name, a file that does not parse or lacks a layer) gives an error and shows nothing.

#include "engine/engine.h"
#include "tracks/level.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace skidline::engine::physics {
class World;
}

namespace skidline::tracks {

// What openLevel gives back: the level, or why there is none.
struct OpenedLevel {
    std::shared_ptr<Level> level;  // nullptr when the level could not be loaded
    std::string error;             // why, naming the level or file and the fault
    explicit operator bool() const { return level != nullptr; }
};

class LevelLoader {
  public:
    // Level files are read from `levelsFolder`, by default the "levels" folder of the engine's
    // assets; images come from the assets' "Images" folder.
    LevelLoader(engine::Engine& engine, engine::physics::World& world,
                std::filesystem::path levelsFolder = {});

    // `levelName` is a plain name ("level3"), found in the levels folder as "level3.json" next
    // to the shared "assets.json". The physics world should be running.
    OpenedLevel openLevel(std::string_view levelName, const engine::GroupPtr& parent = nullptr);

    const std::filesystem::path& levelsFolder() const { return levelsFolder_; }

  private:
    // The object shown and given its body; nullptr, with a console line, when it is skipped.
    LevelObjectPtr createObject(const ObjectRecord& object, const std::string& layerName,
                                const Level& level, const engine::GroupPtr& parent);

    engine::Engine& engine_;
    engine::physics::World& world_;
    std::filesystem::path levelsFolder_;
};

}  // namespace skidline::tracks
