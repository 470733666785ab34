#pragma once
// A whole headless game with the menu screens and the race, for tests of the race: start a race
// on a track, tier and car straight from the profile, reach into the race being run, and run
// frames until something holds.

#include "app/game_fixture.h"
#include "race/harness_hooks.h"
#include "race/race_scene.h"
#include "screens/register_scenes.h"

#include <gtest/gtest.h>

#include <string>

namespace skidline::race {

class RaceFixture : public app::GameFixture {
  protected:
    void registerScenes(app::Game& g) override {
        screens::registerScenes(g);
        race::registerScenes(g);
    }
    void registerHarnessHooks(app::Game& g, engine::harness::Harness& h) override {
        race::registerHarnessHooks(g, h);
    }

    // Opens the race on `track` at `tier` with car `car` (owned and chosen), as the go button
    // of track selection would, and runs the frame in which it is shown.
    void startRace(int track, int tier = 1, int car = 1) {
        app::PlayerData& p = profile();
        p.trackchosen = track;
        p.difficulty = tier;
        p.chosen = car;
        p.car.set(static_cast<size_t>(car), 1);
        p.var.set(static_cast<size_t>(5 * (tier - 1) + track), 1);
        engine->scenes().gotoScene("play");
        ASSERT_NE(race(), nullptr) << "the race did not open";
        ASSERT_NE(race()->rules(), nullptr) << "the level did not load";
    }

    RaceScene* race() { return currentRace(*game); }
    const std::string& gameState() const { return game->gameState; }

    // Runs frames until the countdown has let the race go.
    bool runUntilPlaying(double ms = 3000) {
        return runUntil([this] { return gameState() == "playing"; }, ms);
    }
};

}  // namespace skidline::race
