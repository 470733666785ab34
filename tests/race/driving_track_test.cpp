// The autopilot on the game's own tracks, in whole headless races from the countdown to the
// results: with the slowest car it completes the first tier's race on every track, with the
// fastest it wins the furious tier, and on the way it keeps to the road and never gets stuck
// or lost.

#include "race_fixture.h"

#include <cmath>
#include <filesystem>
#include <string>

namespace skidline::race {
namespace {

struct TrackCase {
    int track, tier, car;
    double settle;  // the car's settle speed on a straight
    bool mustWin;
};

std::string caseName(const ::testing::TestParamInfo<TrackCase>& info) {
    return "track" + std::to_string(info.param.track) + "_tier" + std::to_string(info.param.tier) +
           "_car" + std::to_string(info.param.car);
}

class AutopilotOnTracks : public RaceFixture, public ::testing::WithParamInterface<TrackCase> {
  protected:
    // The closed chain through the waypoints, in content units.
    double loopLength() {
        const tracks::Layer* path = game->myLevel->layer("path");
        double total = 0;
        for (size_t i = 0; i < path->objects.size(); ++i) {
            const auto& a = *path->objects[i]->shown;
            const auto& b = *path->objects[(i + 1) % path->objects.size()]->shown;
            total += std::hypot(b.x - a.x, b.y - a.y);
        }
        return total;
    }
};

TEST_P(AutopilotOnTracks, CompletesTheRaceOnTheRoad) {
    const TrackCase c = GetParam();
    const auto level = std::filesystem::path(SKIDLINE_TEST_ASSETS) / "levels" /
                       ("level" + std::to_string(c.track) + ".json");
    if (!std::filesystem::exists(level)) GTEST_SKIP() << level << " is not built";

    startRace(c.track, c.tier, c.car);
    ASSERT_TRUE(runUntilPlaying());
    const double twoLapsMs = 2 * loopLength() / (c.settle * 0.005);
    race()->setAutopilot(true);

    int frames = 0, offRoad = 0, reversing = 0, wayBack = 0;
    const double start = engine->now();
    while (!rules().raceOver && engine->now() - start < 3 * twoLapsMs) {
        engine->step();
        ++frames;
        offRoad += !rules().playerOnRoad;
        reversing += race()->car().flags.reverseGear;
        wayBack += race()->autopilotFindingWayBack();
    }
    ASSERT_TRUE(rules().raceOver) << "not done after " << engine->now() - start << " ms";
    // Two laps in at most twice the loop at the settle speed, on the road nearly all the way.
    // (It still slides wide out of a few square corners of tracks 4 and 5.)
    EXPECT_LT(engine->now() - start, 2 * twoLapsMs);
    EXPECT_LE(offRoad, frames / 10) << "frames off the road";
    EXPECT_EQ(reversing, 0) << "frames spent backing away";
    EXPECT_EQ(wayBack, 0) << "frames spent finding the way back to the road";
    if (c.mustWin) {
        EXPECT_FALSE(rules().enemyFinished) << "the opponent won";
    }
    EXPECT_TRUE(runUntil([this] { return scene() == "tracks"; }, 5000));
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, AutopilotOnTracks,
    ::testing::Values(TrackCase{1, 1, 1, 218.8, false}, TrackCase{2, 1, 1, 218.8, false},
                      TrackCase{3, 1, 1, 218.8, false}, TrackCase{4, 1, 1, 218.8, false},
                      TrackCase{5, 1, 1, 218.8, false}, TrackCase{1, 3, 11, 356.8, true},
                      TrackCase{2, 3, 11, 356.8, true}, TrackCase{3, 3, 11, 356.8, true},
                      TrackCase{4, 3, 11, 356.8, true}, TrackCase{5, 3, 11, 356.8, true}),
    caseName);

}  // namespace
}  // namespace skidline::race
