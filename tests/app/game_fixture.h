#pragma once
// A whole game over the headless platform: the app's Runtime (a real engine on virtual time,
// frames of 1000/60 ms, the engine services, a Game and a harness) over a fresh data folder of
// its own, started the way the app starts. Derive a fixture from it and override registerScenes
// (and registerHarnessHooks) to bring in the modules under test:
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
#include "app/player_data_json.h"
#include "app/runtime.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/system/date_time.h"
#include "engine/system/log.h"
#include "support/keys.h"
#include "support/scratch_folder.h"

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
    GameFixture() { log.setEcho(false); }
    ~GameFixture() override { shutDown(); }

    void SetUp() override {
        if (launchOnSetUp) launch();
    }
    void TearDown() override { shutDown(); }

    // Called on every launch, before start-up: register the scenes of the modules under test.
    virtual void registerScenes(Game&) {}
    // Called on every launch after registerScenes: the modules' harness hooks.
    virtual void registerHarnessHooks(Game&, engine::harness::Harness&) {}

    // Builds the app afresh (app::Runtime) and starts it with the modules under test.
    // `adjustSettings` (if set) changes the settings before anything uses them;
    // `beforeStartUp` (if set) runs just before start-up, e.g. to size the window.
    void launch() {
        shutDown();
        auto made = std::make_unique<engine::HeadlessPlatform>(log);
        platform = made.get();
        runtime = std::make_unique<Runtime>(
            log, RuntimeOptions{.platform = std::move(made),
                                .assets = assetRoot,
                                .documents = dataDir,
                                .seed = 1,
                                .clock = &clock,
                                .openUrl =
                                    [this](const std::vector<std::string>& argv) {
                                        openedUrls.push_back(argv.back());
                                        return true;
                                    },
                                .adjustSettings = adjustSettings,
                                .webLimits = webLimits});
        game = &runtime->game();
        engine = &game->engine;
        dialogs = &game->dialogs;
        physics = &game->physics;
        audio = &game->audio;
        harness = &runtime->harness();
        if (beforeStartUp) beforeStartUp(*game);
        runtime->start(
            {{[this](Game& g) { registerScenes(g); },
              [this](Game& g, engine::harness::Harness& h) { registerHarnessHooks(g, h); }}});
    }

    // Ends the running app (scenes hidden and destroyed) and drops everything but the data
    // folder, the log and the clock.
    void shutDown() {
        runtime.reset();
        game = nullptr;
        engine = nullptr;
        dialogs = nullptr;
        physics = nullptr;
        audio = nullptr;
        harness = nullptr;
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
    // Down then up; true when a listener handled either (support/keys.h).
    bool pressKey(const std::string& name) { return testing::pressKey(engine->input(), name); }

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
    testing::ScratchFolder scratch{"game"};
    const std::filesystem::path dataDir = scratch.path();
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::vector<std::string> openedUrls;  // addresses the game asked to open, oldest first
    std::function<void(Settings&)> adjustSettings;
    std::function<void(Game&)> beforeStartUp;
    std::filesystem::path assetRoot = SKIDLINE_TEST_ASSETS;  // read at each launch
    engine::WebLimits webLimits;  // the web client's, from the next launch on
    bool launchOnSetUp = true;    // clear it in a derived constructor to launch by hand

    // Made afresh by each launch; the pointers lead into the runtime.
    std::unique_ptr<Runtime> runtime;
    engine::HeadlessPlatform* platform = nullptr;
    Game* game = nullptr;
    engine::Engine* engine = nullptr;
    engine::ui::Dialogs* dialogs = nullptr;
    engine::physics::World* physics = nullptr;
    engine::Audio* audio = nullptr;
    engine::harness::Harness* harness = nullptr;
};

}  // namespace skidline::app
