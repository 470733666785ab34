// What the race adds to the harness: the `race` dump section (with lap, position, the cars'
// lap progress and the map), the gameState condition and the autopilot step.

#include "race_fixture.h"

namespace skidline::race {
namespace {

using engine::harness::Json;

class RaceHarnessTest : public RaceFixture {};

// No startRace here: the harness hooks are registered with the game, so they have to answer while
// no race exists, with a null section, a condition that does not hold and a step that fails.
TEST_F(RaceHarnessTest, SaysNothingOfARaceWhenNoneIsOnScreen) {
    EXPECT_TRUE(harness->dump("menu")["race"].is_null());
    EXPECT_FALSE(harness->holds({{"gameState", "waiting"}}));
    EXPECT_FALSE(harness->runStep({{"autopilot", true}}).ok);
}

TEST_F(RaceHarnessTest, DumpsTheRaceAndHandsTheCarToTheAutopilot) {
    startRace(1);
    runFrames(1);
    EXPECT_TRUE(harness->holds({{"gameState", "waiting"}}));
    EXPECT_FALSE(harness->holds({{"gameState", "playing"}}));
    // The step takes a boolean; a string makes it fail, and the dump below still finds an
    // untouched race.
    EXPECT_FALSE(harness->runStep({{"autopilot", "yes"}}).ok);

    Json race = harness->dump("start")["race"];
    EXPECT_EQ(race["gameState"], "waiting");
    EXPECT_EQ(race["raceTime"], 0);
    EXPECT_EQ(race["raceOver"], false);
    EXPECT_EQ(race["enemyFinished"], false);
    // Both counts start at 1, so a race of two laps is complete at 3.
    EXPECT_EQ(race["playerFinishCount"], 1);
    EXPECT_EQ(race["enemyFinishCount"], 1);
    EXPECT_EQ(race["enemyTarget"], 1);
    EXPECT_EQ(race["player"]["x"], 640);
    EXPECT_EQ(race["player"]["y"], 360);
    // The opponent starts 120 to the right of the player's car, which is held at the centre: 640 +
    // 120 = 760.
    EXPECT_EQ(race["enemy"]["x"], 760) << "track 1: side by side";
    EXPECT_EQ(race["enemy"]["speed"], 0);
    EXPECT_EQ(race["lap"], 1);
    EXPECT_EQ(race["lapProgress"]["player"], 0);
    EXPECT_EQ(race["lapProgress"]["enemy"], 0);
    EXPECT_EQ(race["minimap"], true);
    EXPECT_EQ(race["wrongWay"], false);
    EXPECT_TRUE(race["wayBack"].is_null());

    ASSERT_TRUE(harness->runStep({{"until", {{"gameState", "playing"}}}, {"within", 3000}}).ok);
    ASSERT_TRUE(harness->runStep({{"autopilot", true}}).ok);
    ASSERT_TRUE(harness->runStep({{"wait", 3000}}).ok);
    race = harness->dump("driving")["race"];
    EXPECT_EQ(race["autopilot"], true);
    EXPECT_GT(race["player"]["speed"], 100) << "the autopilot drives";
    // raceTime is in milliseconds and stood at 0 during the countdown; the 3000 ms wait began once
    // the state was "playing", and the bound leaves 100 ms of slack.
    EXPECT_GT(race["raceTime"], 2900);
    EXPECT_GT(race["lapProgress"]["player"], 0.01) << "some of the lap driven";
    EXPECT_LT(race["lapProgress"]["player"], 0.5);
    EXPECT_GT(race["lapProgress"]["enemy"], 0.01);
    // Either car may lead this early, so both places are accepted.
    EXPECT_TRUE(race["position"] == 1 || race["position"] == 2);

    ASSERT_TRUE(harness->runStep({{"autopilot", false}}).ok);
    ASSERT_TRUE(harness->runStep({{"wait", 3000}}).ok);
    EXPECT_LT(harness->dump("let go")["race"]["player"]["speed"], 5) << "it let go and braked";
}

}  // namespace
}  // namespace skidline::race
