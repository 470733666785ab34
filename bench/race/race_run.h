#pragma once
// A whole game on a platform of the benchmark's choice, opened straight into a race on a
// track, tier and car: the engine and its services, the menus and the race, started as the app
// starts. The autopilot can drive the player's car.

#include "app/game.h"
#include "app/startup.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/system/date_time.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/url_opener.h"
#include "engine/ui/dialogs.h"
#include "engine/web/web_client.h"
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
        engine = std::make_unique<engine::Engine>(log, std::move(platform), SKIDLINE_BENCH_ASSETS);
        physics = std::make_unique<engine::physics::World>(log);
        engine->addService(physics.get());
        web = std::make_unique<engine::WebClient>();
        engine->addService(web.get());
        dialogs = std::make_unique<engine::ui::Dialogs>(*engine);
        audio = std::make_unique<engine::Audio>(engine->platform().audio(), log);
        urls = std::make_unique<engine::UrlOpener>(
            log, [](const std::vector<std::string>&) { return true; });
        game = std::make_unique<app::Game>(app::Services{log, *engine, *dialogs, *physics, *audio,
                                                         *web, random, clock, *urls, folder});
        game->edit.adsActive = false;  // no interstitial in the way
        screens::registerScenes(*game);
        race::registerScenes(*game);
        app::startUp(*game);

        app::PlayerData& p = game->playerData;
        p.trackchosen = choice.track;
        p.difficulty = choice.tier;
        p.chosen = choice.car;
        if (choice.track > 0) engine->scenes().gotoScene("play");
    }

    ~RaceRun() {
        if (!engine) return;
        engine->scenes().shutdown();
        game.reset();
        dialogs.reset();
        engine->removeService(web.get());
        engine->removeService(physics.get());
        web.reset();
        physics.reset();
        urls.reset();
        audio.reset();
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    RaceScene* race() { return game ? currentRace(*game) : nullptr; }
    bool ready() { return race() && race()->rules(); }

    // Runs the countdown out and hands the car to the autopilot.
    void startDriving() {
        while (ready() && game->gameState != "playing") engine->step();
        if (ready()) race()->setAutopilot(true);
    }

    engine::Log log;
    std::filesystem::path folder;
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    engine::Random random{1};
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::physics::World> physics;
    std::unique_ptr<engine::WebClient> web;
    std::unique_ptr<engine::ui::Dialogs> dialogs;
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<engine::UrlOpener> urls;
    std::unique_ptr<app::Game> game;
};

}  // namespace skidline::race
