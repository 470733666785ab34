#pragma once
// The running app, put together in one place: the engine over a platform, the engine services,
// the Game over them and the harness that can drive it. They are members in the order they
// depend on each other, so they are built in that order and torn down in the reverse one, and
// the services update once a frame in the order they are built: the physics step, then web
// answers, then the dialogs.
//
// The app, the test fixtures and the benchmarks all start the game through it:
//
//   app::Runtime runtime(log, {.platform = std::move(platform), .assets = ..., .documents = ...});
//   runtime.start({screens::module(), race::module()});
//   runtime.engine().run();
//
// The settings are loaded from the build, changed by `adjustSettings` if given, and fixed from
// then on (`game().edit` is const).

#include "app/game.h"
#include "app/module.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/physics/physics_world.h"
#include "engine/system/date_time.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/url_opener.h"
#include "engine/ui/dialogs.h"
#include "engine/web/web_client.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>

namespace skidline::app {

struct RuntimeOptions {
    std::unique_ptr<engine::Platform> platform;  // must be set
    std::filesystem::path assets;                // the asset folder (Images/, sounds/, ...)
    std::filesystem::path documents;             // the folder for the profile and saved files
    uint64_t seed = 1;
    // The wall clock; null for the local time. It must outlive the runtime.
    const engine::DateTimeSource* clock = nullptr;
    // Where web addresses go; empty for the system's opener.
    engine::UrlOpener::Launcher openUrl;
    // Changes the build's settings before anything uses them.
    std::function<void(Settings&)> adjustSettings;
    // The web client's time and size limits (tests shorten them).
    engine::WebLimits webLimits;
};

class Runtime {
  public:
    Runtime(engine::Log& log, RuntimeOptions options);
    // Hides and destroys the scenes while the Game they use is still there.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Registers every module's scenes and harness hooks (the app's own hooks first), then runs
    // the game's start-up, which opens the title. Once only.
    void start(std::initializer_list<Module> modules);

    Game& game() { return game_; }
    engine::Engine& engine() { return engine_; }
    engine::harness::Harness& harness() { return harness_; }

  private:
    engine::Engine engine_;
    engine::physics::World physics_;
    engine::Subscription physicsUpdates_;
    engine::WebClient web_;
    engine::Subscription webUpdates_;
    engine::ui::Dialogs dialogs_;  // updates after the two above: it subscribes itself
    engine::Audio audio_;
    engine::Random random_;
    engine::LocalTimeSource localTime_;
    engine::UrlOpener urls_;
    Game game_;
    engine::harness::Harness harness_;
    bool started_ = false;
};

// The engine's showcase scene (`showcase`), reachable from scripts.
Module showcaseModule();

}  // namespace skidline::app
