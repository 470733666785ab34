#pragma once
// A whole headless game with the menu screens and the race, for tests of the race: start a race
// on a track, tier and car straight from the profile, reach into the race being run, move the
// player's car by hand, and run frames until something holds.

#include "app/game_fixture.h"
#include "race/harness_hooks.h"
#include "race/race_scene.h"
#include "race/waypoint_loop.h"
#include "screens/register_scenes.h"
#include "tracks/level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

namespace skidline::race {

inline constexpr double kFrameMs = 1000.0 / 60;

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
    // of track selection would, between two frames.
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
    const RaceRules& rules() { return *race()->rules(); }
    const std::string& gameState() const { return game->gameState; }
    engine::DisplayObject& playerCar() { return *race()->playerCar(); }
    engine::DisplayObject& enemyCar() { return *race()->enemyCar()->shown; }
    tracks::LevelObjectPtr levelObject(const char* layer, const char* name) {
        return game->myLevel->findLayerObject(layer, name);
    }

    bool runUntilPlaying(double ms = 3000) {
        return runUntil([this] { return gameState() == "playing"; }, ms);
    }

    // One frame that lasts `ms` (whole frames of the virtual clock) instead of one.
    void runLongFrame(double ms) {
        const int frames = static_cast<int>(ms / kFrameMs + 0.5);
        for (int i = 1; i < frames; ++i) platform->waitForNextFrame();
        engine->step();
    }

    // Runs `ms` of frames and notes the time each of `texts` is first seen on screen.
    std::map<std::string, double> firstSeen(const std::set<std::string>& texts, double ms) {
        std::map<std::string, double> seen;
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) {
            engine->step();
            for (const auto& shown : textsOnScreen())
                if (texts.count(shown.text) && !seen.count(shown.text))
                    seen[shown.text] = engine->now();
        }
        return seen;
    }

    // Puts the player's car where the level object lies now, in one jump that passes through
    // anything on the way; the camera brings it back to the centre in the next frame.
    void jumpPlayerTo(const tracks::LevelObjectPtr& object, float offsetX = 0, float offsetY = 0) {
        playerCar().x = object->shown->x + offsetX;
        playerCar().y = object->shown->y + offsetY;
    }

    // The waypoint loop where it lies now, and a place along it in the same coordinates.
    WaypointLoop loopNow() { return WaypointLoop(race()->waypointLoop()); }
    Point onLoop(double along) {
        const WaypointLoop loop = loopNow();
        const Point at = loop.pointAt(along);
        return {loop.origin().x + at.x, loop.origin().y + at.y};
    }
    double alongOf(const engine::DisplayObject& object) {
        const WaypointLoop loop = loopNow();
        return loop.nearest({object.x - loop.origin().x, object.y - loop.origin().y}).along;
    }
    // Jumps the player's car along the loop, `step` units a frame, from where it is to
    // `distance` further on (backwards for a negative distance).
    void jumpAlongLoop(double distance, double step = 250) {
        const double from = alongOf(playerCar());
        const int jumps = static_cast<int>(std::ceil(std::abs(distance) / step));
        for (int i = 1; i <= jumps; ++i) {
            const Point at = onLoop(from + distance * i / jumps);
            playerCar().x = static_cast<float>(at.x);
            playerCar().y = static_cast<float>(at.y);
            runFrames(1);
        }
    }

    // Drives the rest of each of the two laps by jumps along the loop, each ending on the
    // finish line (the race starts with a count of 1), which completes the player's race.
    void finishByJumps() {
        auto finish = levelObject("objects", "finish");
        for (int lap = 0; lap < 2; ++lap) {
            const double length = loopNow().length();
            const double driven = race()->progress().player().lapShare() * length;
            double ahead = alongOf(*finish->shown) - alongOf(playerCar());
            while (ahead < 300 || driven + ahead < 0.9 * length) ahead += length;
            jumpAlongLoop(ahead - 300);
            jumpPlayerTo(finish);
            runFrames(2);
        }
    }

    // The pause button, at the top centre.
    void tapPauseButton() { tap(game->particles.centerX, game->particles.screenTop + 62); }

    float faderAlpha() const { return game->fader ? game->fader->alpha : -1; }
};

}  // namespace skidline::race
