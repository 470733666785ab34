#pragma once
// A whole game over the offscreen platform (the software renderer into a surface, virtual
// time), started the way the app starts, in a data folder of the caller's: for tests that look
// at real pixels. `beforeStartUp` (if set) may change the game's settings first.

#include "app/game.h"
#include "app/startup.h"
#include "engine/audio/audio.h"
#include "engine/harness/platform_choice.h"
#include "engine/physics/physics_world.h"
#include "engine/system/date_time.h"
#include "engine/system/random.h"
#include "engine/system/url_opener.h"
#include "engine/ui/dialogs.h"
#include "engine/web/web_client.h"
#include "screens/register_scenes.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skidline::app {

class OffscreenGame {
  public:
    OffscreenGame(engine::Log& log, int width, int height, const std::filesystem::path& data,
                  const std::function<void(Game&)>& beforeStartUp = {}) {
        auto made = engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Offscreen, width, height});
        if (!made) return;
        platform = made.get();
        engine = std::make_unique<engine::Engine>(log, std::move(made), SKIDLINE_TEST_ASSETS);
        physics = std::make_unique<engine::physics::World>(log);
        engine->addService(physics.get());
        web = std::make_unique<engine::WebClient>();
        engine->addService(web.get());
        dialogs = std::make_unique<engine::ui::Dialogs>(*engine);
        audio = std::make_unique<engine::Audio>(platform->audio(), log);
        urls = std::make_unique<engine::UrlOpener>(
            log, [](const std::vector<std::string>&) { return true; });
        game = std::make_unique<Game>(
            Services{log, *engine, *dialogs, *physics, *audio, *web, random, clock, *urls, data});
        // No interstitial over the screens being photographed.
        game->edit.adsActive = false;
        screens::registerScenes(*game);
        if (beforeStartUp) beforeStartUp(*game);
        startUp(*game);
    }
    ~OffscreenGame() {
        if (!engine) return;
        engine->scenes().shutdown();
        game.reset();
        dialogs.reset();
        engine->removeService(web.get());
        engine->removeService(physics.get());
    }

    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    engine::Platform* platform = nullptr;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::physics::World> physics;
    std::unique_ptr<engine::WebClient> web;
    std::unique_ptr<engine::ui::Dialogs> dialogs;
    std::unique_ptr<engine::Audio> audio;
    engine::Random random{1};
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::unique_ptr<engine::UrlOpener> urls;
    std::unique_ptr<Game> game;
};

}  // namespace skidline::app
