#pragma once
// A whole game on a platform of the benchmark's choice, opened straight into a race on a
// track, tier and car: the engine and its services, the menus and the race, started as the app
// starts. The autopilot can drive the player's car.

#include "app/runtime.h"
#include "engine/system/date_time.h"
#include "engine/system/log.h"
#include "race/module.h"
#include "race/race_scene.h"
#include "screens/register_scenes.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace skidline::race {

struct RaceChoice {
    int track = 4, tier = 1, car = 1;  // track 0: stay on the title
};

class RaceRun {
  public:
    using PlatformMaker = std::function<std::unique_ptr<engine::Platform>(engine::Log&)>;

    // Nothing is raced when the platform cannot be opened or the track cannot be loaded.
    RaceRun(const PlatformMaker& makePlatform, RaceChoice choice) {
        log.setEcho(false);
        auto platform = makePlatform(log);
        if (!platform) return;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skidline-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        runtime = std::make_unique<app::Runtime>(
            log, app::RuntimeOptions{
                     .platform = std::move(platform),
                     .assets = SKIDLINE_BENCH_ASSETS,
                     .documents = folder,
                     .clock = &clock,
                     .openUrl = [](const std::vector<std::string>&) { return true; },
                     // No interstitial in the way of the race being measured.
                     .adjustSettings = [](app::Settings& edit) { edit.adsActive = false; }});
        game = &runtime->game();
        engine = &runtime->engine();
        runtime->start({screens::module(), race::module()});

        app::PlayerData& p = game->playerData;
        p.trackchosen = choice.track;
        p.difficulty = choice.tier;
        p.chosen = choice.car;
        if (choice.track > 0) engine->scenes().gotoScene("play");
    }

    ~RaceRun() {
        runtime.reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    RaceScene* race() { return game ? currentRace(*game) : nullptr; }
    bool ready() { return race() && race()->rules(); }

    // Runs the countdown out and, unless told not to, hands the car to the autopilot.
    void startDriving(bool autopilot = true) {
        while (ready() && game->gameState != app::RaceState::Playing) engine->step();
        if (ready() && autopilot) race()->setAutopilot(true);
    }

    engine::Log log;
    std::filesystem::path folder;
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::unique_ptr<app::Runtime> runtime;
    app::Game* game = nullptr;
    engine::Engine* engine = nullptr;
};

}  // namespace skidline::race
