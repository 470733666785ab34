// Whole races on every track through the harness: the opponent alone drives its laps at the
// strength of each tier without skipping a waypoint or being held up, and the autopilot drives
// the player's car to the finish (car 1 on the first tier) and to a win (car 11 on the other
// two), after which the results and rewards are in the profile and track selection opens on
// the newest mission.

#include "race_fixture.h"

#include <cmath>

namespace skidline::race {
namespace {

using engine::harness::Json;

constexpr int kTracks = 5;

double loopLength(const std::vector<Point>& loop) {
    double length = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Point& a = loop[i];
        const Point& b = loop[(i + 1) % loop.size()];
        length += std::hypot(b.x - a.x, b.y - a.y);
    }
    return length;
}

struct TrackTier {
    int track, tier;
};
std::string caseName(const TrackTier& c) {
    return "track" + std::to_string(c.track) + "_tier" + std::to_string(c.tier);
}
std::vector<TrackTier> everyTrackAt(std::initializer_list<int> tiers) {
    std::vector<TrackTier> cases;
    for (int track = 1; track <= kTracks; ++track)
        for (int tier : tiers) cases.push_back({track, tier});
    return cases;
}

class HarnessRace : public RaceFixture {
  protected:
    void step(const Json& json) {
        const auto result = harness->runStep(json);
        ASSERT_TRUE(result.ok) << json.dump() << ": " << result.failure;
    }
    void startAndRun(const TrackTier& c, int car) {
        startRace(c.track, c.tier, car);
        step({{"until", {{"gameState", "playing"}}}, {"within", 3000}});
    }
};

class OpponentLaps : public HarnessRace, public ::testing::WithParamInterface<TrackTier> {};

// With the player's car left at the start, the opponent drives until it has completed its race
// and stopped for good. Its target only ever moves on by one, back to p1 after pN, and every
// lap takes at most twice the loop's length at its settle speed, which the design gives as
// top speed x (1 - 5 / acceleration).
TEST_P(OpponentLaps, DriveEveryWaypointInTurnWithoutStalling) {
    const TrackTier& c = GetParam();
    startAndRun(c, 1);
    const std::vector<Point> loop = race()->waypointLoop();
    const int waypoints = static_cast<int>(loop.size());
    const int mission = 5 * (c.tier - 1) + c.track;
    const double topSpeed = 160 + 10.0 * mission, accel = 90 + 10.0 * mission;
    const double settleSpeed = topSpeed * (1 - 5 / accel);
    const double lapBound = 2 * loopLength(loop) / (settleSpeed * 0.005);

    int target = race()->opponent().enemyTarget;
    double lapStart = engine->now();
    int laps = 0;
    while (!(rules().enemyFinishCount >= 3 && target > waypoints)) {
        runFrames(1);
        const int now = race()->opponent().enemyTarget;
        if (now != target) {
            ASSERT_TRUE(now == target + 1 || (target == waypoints + 1 && now == 1))
                << "from p" << target << " to p" << now;
            if (now == waypoints + 1) {
                ++laps;
                EXPECT_LE(engine->now() - lapStart, lapBound) << "lap " << laps;
                lapStart = engine->now();
            }
            target = now;
        }
        ASSERT_LE(engine->now() - lapStart, lapBound)
            << "lap " << laps + 1 << " held up on the way to p" << target;
    }
    EXPECT_GE(laps, 2);
    EXPECT_LE(laps, 3);

    // Stopped for good: it stays where it is.
    const float x = enemyCar().x - race()->backgroundGroup()->x;
    runFor(2000);
    EXPECT_EQ(enemyCar().x - race()->backgroundGroup()->x, x);
    const Json section = harness->dump("stopped")["race"];
    EXPECT_EQ(section["enemyFinishCount"], 3);
    EXPECT_EQ(section["enemyTarget"], waypoints + 1);
}

INSTANTIATE_TEST_SUITE_P(EveryTier, OpponentLaps, ::testing::ValuesIn(everyTrackAt({1, 2, 3})),
                         [](const auto& info) { return caseName(info.param); });

struct AutopilotCase {
    TrackTier race;
    int car;
    bool mustWin;
};

class AutopilotRace : public HarnessRace, public ::testing::WithParamInterface<AutopilotCase> {};

TEST_P(AutopilotRace, FinishesAndLeavesTheResultsInTheProfile) {
    const AutopilotCase& c = GetParam();
    const int mission = 5 * (c.race.tier - 1) + c.race.track;
    startAndRun(c.race, c.car);
    const long long coinsBefore = profile().coins;
    step({{"autopilot", true}});
    bool won = false;
    ASSERT_TRUE(runUntil(
        [&] {
            won |= showsText("you win!");
            return scene() == "tracks";
        },
        400000))
        << "the race was not completed";
    const app::PlayerData& p = profile();
    EXPECT_LT(p.best[static_cast<size_t>(c.race.track)], app::kNoTime) << "a best time";
    EXPECT_EQ(p.var[static_cast<size_t>(mission + 1)] == 1, won);
    EXPECT_TRUE(won || !c.mustWin) << "the race was lost";
    // The design's rewards: 1000 for the first best time, 5000 + 500 m for the first win.
    EXPECT_EQ(p.coins, coinsBefore + 1000 + (won ? 5000 + 500 * mission : 0));

    // Track selection opens on the track of the newest unlocked mission.
    runFrames(1);
    int newest = 1;
    for (int m = 1; m <= 15; ++m)
        if (p.var[static_cast<size_t>(m)] == 1) newest = m;
    EXPECT_EQ(p.trackchosen, (newest - 1) % 5 + 1);
    EXPECT_EQ(profileFile()["best"][c.race.track - 1], p.best[static_cast<size_t>(c.race.track)]);
}

std::vector<AutopilotCase> autopilotCases() {
    std::vector<AutopilotCase> cases;
    for (const TrackTier& race : everyTrackAt({1})) cases.push_back({race, 1, false});
    for (const TrackTier& race : everyTrackAt({2, 3})) cases.push_back({race, 11, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Cars, AutopilotRace, ::testing::ValuesIn(autopilotCases()),
                         [](const auto& info) {
                             return caseName(info.param.race) + "_car" +
                                    std::to_string(info.param.car);
                         });

}  // namespace
}  // namespace skidline::race
