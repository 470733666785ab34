// The Back key (Escape on a desktop) in the race: it pauses the race in every state behind the
// "GAME PAUSED" alert, whose "RESUME" plays on and whose "QUIT" leaves at once.

#include "race_fixture.h"

namespace skidline::race {
namespace {

using app::RaceState;
using BackKeyTest = RaceFixture;

TEST_F(BackKeyTest, RacePausesInEveryStateAndResumes) {
    startRace(1);
    runFrames(1);
    for (RaceState state : {RaceState::Waiting, RaceState::Playing, RaceState::Paused}) {
        SCOPED_TRACE(app::raceStateName(state));
        game->gameState = state;
        EXPECT_TRUE(pressKey("back"));
        EXPECT_EQ(game->gameState, RaceState::Paused);
        ASSERT_TRUE(openAlert());
        EXPECT_EQ(openAlert()->title, "GAME PAUSED");
        EXPECT_EQ(openAlert()->message, "Game is paused. Resume or quit?");
        EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"RESUME", "QUIT"}));
        ASSERT_TRUE(pressAlertButton("RESUME"));
        runFrames(1);
        EXPECT_EQ(game->gameState, RaceState::Playing);
        EXPECT_EQ(scene(), "play");
    }
}

TEST_F(BackKeyTest, QuitLeavesTheRaceAtOnceWhileTheFadeRuns) {
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    pressKey("back");
    ASSERT_TRUE(pressAlertButton("QUIT"));
    runFrames(1);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_FALSE(openAlert());
}

// Back on the open pause dialog goes on racing, as RESUME does; the next Back pauses again.
TEST_F(BackKeyTest, BackDuringThePauseAlertResumes) {
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    pressKey("back");
    ASSERT_TRUE(openAlert());
    pressKey("back");
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(game->gameState, RaceState::Playing);
    pressKey("back");
    EXPECT_TRUE(openAlert());
    EXPECT_EQ(game->gameState, RaceState::Paused);
}

// A pause alert queued behind the rate prompt belongs to the race: once the race has been left
// it is gone unanswered, and the rate prompt's own answer still works on track selection.
TEST_F(BackKeyTest, APauseAlertQueuedWhenTheRaceEndsGoesWithTheRace) {
    profile().ratetime = 300000;
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    finishByJumps();
    ASSERT_TRUE(openAlert());
    ASSERT_EQ(openAlert()->title, "Do you like this game?");
    game->goingAway();  // pauses the race, as Back would
    ASSERT_EQ(dialogs->waitingAlerts(), 1u);
    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 4000));
    ASSERT_TRUE(pressAlertButton("later"));
    runFrames(1);
    EXPECT_FALSE(openAlert());
    EXPECT_EQ(dialogs->waitingAlerts(), 0u);
    runFor(1000);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_EQ(profile().ratetime, 0);
}

}  // namespace
}  // namespace skidline::race
