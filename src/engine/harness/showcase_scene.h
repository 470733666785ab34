#pragma once
// The engine showcase: what runs at start until the game's own start-up takes over. Shapes
// and pictures move with tweens, a tap on a shape makes it pulse, a button opens an alert,
// "s" saves a screenshot into the data folder and the Back key offers to quit. It gives a
// window, the headless harness and the scenario scripts something real to drive.

#include "engine/engine.h"
#include "engine/system/random.h"
#include "engine/ui/dialogs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace skidline::engine::harness {

inline constexpr const char* kShowcaseScene = "showcase";

// A button the app adds to the showcase to show something of its own. While `busy` says so
// (the thing shown takes the Back key itself), the showcase leaves the Back key alone.
struct ShowcaseEntry {
    std::string label;
    std::function<void()> action;
    std::function<bool()> busy;
};

// Adds the showcase scene, entered by name like any other (a script's {"goto": "showcase"}),
// with the app's own entries as buttons beside the alert button. Everything given must
// outlive the engine's scenes.
void addShowcaseScene(Engine& engine, ui::Dialogs& dialogs, Random& random,
                      std::filesystem::path dataFolder, std::vector<ShowcaseEntry> entries = {});
// Adds it and goes to it: what runs at start while there is no game start-up.
void startShowcase(Engine& engine, ui::Dialogs& dialogs, Random& random,
                   std::filesystem::path dataFolder);

}  // namespace skidline::engine::harness
