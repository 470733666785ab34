#pragma once
// A whole game over the headless platform: a real engine on virtual time (frames of
// 1000/60 ms), the engine services, a Game and a harness, over a fresh data folder of its own,
// started the way the app starts. Derive a fixture from it and override registerScenes (and
// registerHarnessHooks) to bring in the modules under test:
//
//   class TitleTest : public skidline::app::GameFixture {
//       void registerScenes(skidline::app::Game& game) override { screens::registerScenes(game); }
//   };
//   TEST_F(TitleTest, ...) { runFor(400); tap(640, 360); ... }
//
// Each launch() builds everything afresh over the same data folder, so relaunch() is a
// second start of the app with whatever files the first one left. The wall clock is fixed
// (5 January 2024, 09:03:07) and can be moved with `clock.set(...)`.

#include "app/game.h"
#include "app/harness_hooks.h"
#include "app/player_data_json.h"
#include "app/startup.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/system/date_time.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/url_opener.h"
#include "engine/ui/dialogs.h"
#include "engine/web/web_client.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace skidline::app {

class GameFixture : public ::testing::Test {
  protected:
    GameFixture() {
        log.setEcho(false);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skidline-game-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary data folder";
        dataDir = pattern;
    }

    ~GameFixture() override {
        shutDown();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
    }

    void SetUp() override {
        if (launchOnSetUp) launch();
    }
    void TearDown() override { shutDown(); }

    // Called on every launch, before start-up: register the scenes of the modules under test.
    virtual void registerScenes(Game&) {}
    // Called on every launch after registerScenes: the modules' harness hooks.
    virtual void registerHarnessHooks(Game&, engine::harness::Harness&) {}

    // Builds the engine, its services and the Game, then starts the app. `beforeStartUp` (if
    // set) runs just before start-up, e.g. to change `game->edit`.
    void launch() {
        shutDown();
        auto made = std::make_unique<engine::HeadlessPlatform>(log);
        platform = made.get();
        engine = std::make_unique<engine::Engine>(log, std::move(made), SKIDLINE_TEST_ASSETS);
        // Services update in the order added: physics, web, then the dialogs.
        physics = std::make_unique<engine::physics::World>(log);
        engine->addService(physics.get());
        web = std::make_unique<engine::WebClient>(webLimits);
        engine->addService(web.get());
        dialogs = std::make_unique<engine::ui::Dialogs>(*engine);
        audio = std::make_unique<engine::Audio>(platform->audio(), log);
        random = std::make_unique<engine::Random>(1);
        urls =
            std::make_unique<engine::UrlOpener>(log, [this](const std::vector<std::string>& argv) {
                openedUrls.push_back(argv.back());
                return true;
            });
        game = std::make_unique<Game>(Services{log, *engine, *dialogs, *physics, *audio, *web,
                                               *random, clock, *urls, dataDir});
        harness = std::make_unique<engine::harness::Harness>(*engine, *dialogs);
        registerScenes(*game);
        app::registerHarnessHooks(*game, *harness);
        registerHarnessHooks(*game, *harness);
        if (beforeStartUp) beforeStartUp(*game);
        startUp(*game);
    }

    // Ends the running app (scenes hidden and destroyed) and drops everything but the data
    // folder, the log and the clock.
    void shutDown() {
        if (engine) engine->scenes().shutdown();
        harness.reset();
        game.reset();
        dialogs.reset();
        if (engine && web) engine->removeService(web.get());
        if (engine && physics) engine->removeService(physics.get());
        web.reset();
        physics.reset();
        urls.reset();
        audio.reset();
        random.reset();
        engine.reset();
        platform = nullptr;
    }

    void relaunch() { launch(); }

    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->step();
    }

    // Runs whole frames until at least `ms` of virtual time has passed.
    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    // Runs frames until `condition` holds (true) or `ms` have passed (false).
    bool runUntil(const std::function<bool()>& condition, double ms) {
        const double until = engine->now() + ms;
        while (!condition()) {
            if (engine->now() >= until - 1e-6) return false;
            engine->step();
        }
        return true;
    }

    // Input goes in between frames, as a platform delivers it at the start of the next one.
    void touch(engine::TouchPhase phase, int id, float x, float y) {
        engine->input().touch(phase, id, x, y, engine->now());
    }
    // A finger down and up at one point (content units) within the same frame.
    void tap(float x, float y) {
        touch(engine::TouchPhase::Began, 1, x, y);
        touch(engine::TouchPhase::Ended, 1, x, y);
    }
    // True when a listener handled it.
    bool keyDown(const std::string& name) {
        return engine->input().key({name, engine::KeyPhase::Down});
    }
    bool keyUp(const std::string& name) {
        return engine->input().key({name, engine::KeyPhase::Up});
    }
    // Down then up; true when a listener handled the release.
    bool pressKey(const std::string& name) {
        keyDown(name);
        return keyUp(name);
    }

    std::string scene() const { return engine->scenes().currentName(); }
    std::optional<engine::ui::AlertView> openAlert() const { return dialogs->openAlert(); }
    bool pressAlertButton(const std::string& label) { return dialogs->pressAlertButton(label); }

    // The texts on screen, as the harness sees them.
    std::vector<engine::harness::ShownText> textsOnScreen() const { return harness->shownTexts(); }
    bool showsText(const std::string& text) const {
        for (const auto& shown : textsOnScreen())
            if (shown.text == text) return true;
        return false;
    }

    PlayerData& profile() { return game->playerData; }
    std::filesystem::path profilePath() const { return dataDir / "playerData.txt"; }
    // What "playerData.txt" holds now; null when there is no such file or it is not JSON.
    nlohmann::json profileFile() const {
        std::ifstream in(profilePath());
        if (!in) return nullptr;
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str(), nullptr, false);
    }
    void writeProfileFile(const std::string& text) const {
        std::ofstream(profilePath(), std::ios::trunc) << text;
    }

    // What the headless sound output has been asked to do.
    engine::RecordingAudioDevice& sound() { return platform->recorder(); }

    engine::Log log;
    std::filesystem::path dataDir;
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::vector<std::string> openedUrls;  // addresses the game asked to open, oldest first
    std::function<void(Game&)> beforeStartUp;
    engine::WebLimits webLimits;  // the web client's, from the next launch on
    bool launchOnSetUp = true;    // clear it in a derived constructor to launch by hand

    // Made afresh by each launch.
    engine::HeadlessPlatform* platform = nullptr;  // owned by the engine
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::physics::World> physics;
    std::unique_ptr<engine::WebClient> web;
    std::unique_ptr<engine::ui::Dialogs> dialogs;
    std::unique_ptr<engine::Audio> audio;
    std::unique_ptr<engine::Random> random;
    std::unique_ptr<engine::UrlOpener> urls;
    std::unique_ptr<Game> game;
    std::unique_ptr<engine::harness::Harness> harness;
};

}  // namespace skidline::app
