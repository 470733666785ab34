// Which crossings of the finish line make a lap for the player's car, in the real race on every
// track: only one after driving at least 80 % of the waypoint loop since the previous counted
// crossing (or the start). Reversing over the line and back, grazing it twice and cutting
// across count nothing.

#include "race_fixture.h"

namespace skidline::race {
namespace {

class LapRuleTest : public RaceFixture, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(GetParam());
        ASSERT_TRUE(runUntilPlaying());
    }
    double lapShare() { return race()->progress().player().lapShare(); }
    // Opens the blockade, as the opponent does when it reaches the unlock line.
    void openBlockade() {
        physics->removeBody(levelObject("objects", "blockade")->shown.get());
        runFrames(1);
    }
};

TEST_P(LapRuleTest, ReversingOverTheLineAndDrivingOverItAgainCountsNothing) {
    openBlockade();
    const double finish = alongOf(*levelObject("objects", "finish")->shown);
    const double gap = loopNow().signedGap(alongOf(playerCar()), finish);
    ASSERT_LT(gap, 0) << "the finish line lies behind the start";
    const double before = lapShare();
    // Back over the line in short moves, as a reversing car goes, then forward over it again.
    jumpAlongLoop(gap - 300, 20);
    jumpAlongLoop(600 - gap, 20);
    jumpAlongLoop(gap - 300, 20);
    jumpAlongLoop(600 - gap, 20);
    runFrames(2);
    EXPECT_EQ(rules().playerFinishCount, 1);
    EXPECT_NEAR((lapShare() - before) * loopNow().length(), 600, 60)
        << "what was driven, back and forth";
}

TEST_P(LapRuleTest, ALapCountsOnceHoweverOftenTheLineIsGrazed) {
    auto finish = levelObject("objects", "finish");
    jumpAlongLoop(0.5 * loopNow().length());
    double ahead = loopNow().signedGap(alongOf(playerCar()), alongOf(*finish->shown));
    if (ahead < 0) ahead += loopNow().length();
    jumpAlongLoop(ahead - 200, 40);
    for (int graze = 0; graze < 3; ++graze) {
        jumpAlongLoop(200, 20);  // onto the line
        runFrames(2);
        jumpAlongLoop(-200, 20);  // and off it again, backwards
    }
    EXPECT_EQ(rules().playerFinishCount, 2);
    // The next lap counts again once it has been driven.
    jumpAlongLoop(200, 20);
    finishByJumps();
    EXPECT_TRUE(rules().raceOver);
}

TEST_P(LapRuleTest, CuttingAcrossToTheLineCountsNothing) {
    openBlockade();
    // A quarter of the lap along the loop, then straight to the finish line in one move: no
    // two points of the loop lie further apart than half its length.
    jumpAlongLoop(0.25 * loopNow().length());
    jumpPlayerTo(levelObject("objects", "finish"));
    runFrames(2);
    EXPECT_EQ(rules().playerFinishCount, 1);
    EXPECT_LT(lapShare(), 0.8);
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, LapRuleTest, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
}  // namespace skidline::race
