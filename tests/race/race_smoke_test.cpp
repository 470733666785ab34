/*
 * Lets the autopilot drive one whole race on track 1 until track selection opens, then checks that
 * a best time was stored.
 */
#include "race_fixture.h"

namespace skidline::race {
namespace {

class RaceSmoke : public RaceFixture {};

TEST_F(RaceSmoke, AutopilotFinishesTrackOne) {
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    race()->setAutopilot(true);
    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 400000));
    EXPECT_LT(profile().best[1], 99999999);
}

}  // namespace
}  // namespace skidline::race
