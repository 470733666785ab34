#pragma once
// The race rules on their own, over the real level of a race on track 1 and a real game: the
// test hands them contacts with the level's objects, as the physics world reports them, and
// sets the race clock they read.

#include "race/race_rules.h"
#include "race_fixture.h"
#include "tracks/level_keys.h"

#include <memory>

namespace skidline::race {

class RulesFixture : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(1);
        runFrames(1);
        timers = std::make_unique<SceneTimers>(engine->animator());
        rules =
            std::make_unique<RaceRules>(*game, *timers, *game->myLevel,
                                        RaceRules::Hooks{.raceTime = [this] { return raceTime; },
                                                         .leaveForTracks = [this] { ++leaves; }});
        rules->reset();
    }
    void TearDown() override {
        rules.reset();
        timers.reset();
        RaceFixture::TearDown();
    }

    // The level's objects of a layer that are not markers, first ones first.
    tracks::LevelObjectPtr roadPiece(size_t n) {
        return game->myLevel->layer(tracks::keys::kLayerRoad)->objects.at(n);
    }
    tracks::LevelObjectPtr obstacle(size_t n) {
        size_t found = 0;
        for (auto& object : game->myLevel->layer(tracks::keys::kLayerObjects)->objects)
            if (object->name.rfind("img_", 0) == 0 && found++ == n) return object;
        return nullptr;
    }

    void player(engine::physics::ContactPhase phase, const tracks::LevelObjectPtr& other) {
        rules->playerContact(phase, other.get());
    }
    void enemy(engine::physics::ContactPhase phase, const tracks::LevelObjectPtr& other) {
        rules->enemyContact(phase, other.get(), opponent);
    }
    // A crossing of the finish line: the contact begins and ends.
    void playerCrossesFinish() {
        player(Began, levelObject("objects", "finish"));
        player(Ended, levelObject("objects", "finish"));
    }
    void enemyCrossesFinish() {
        enemy(Began, levelObject("objects", "finish"));
        enemy(Ended, levelObject("objects", "finish"));
    }
    void playerCompletesRace() {
        playerCrossesFinish();
        playerCrossesFinish();
    }

    static constexpr auto Began = engine::physics::ContactPhase::Began;
    static constexpr auto Ended = engine::physics::ContactPhase::Ended;

    double raceTime = 0;
    int leaves = 0;
    OpponentDriver opponent{1, 1, 5};
    std::unique_ptr<SceneTimers> timers;
    std::unique_ptr<RaceRules> rules;
};

}  // namespace skidline::race
