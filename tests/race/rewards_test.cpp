// The end of the player's race: best time, unlock, coins, the texts and the alert, the rate
// prompt, the fade and the change back to track selection. Expected coins come from the
// game's design: 1000 for a new best time, 5000 + 500 m for the first win of mission m.

#include "rules_fixture.h"

#include <gmock/gmock.h>

namespace skidline::race {
namespace {

using ::testing::Contains;

// Keeps just the strings, so that they can be matched without regard to where or how they are
// shown.
std::vector<std::string> texts(const std::vector<engine::harness::ShownText>& shown) {
    std::vector<std::string> all;
    for (const auto& text : shown) all.push_back(text.text);
    return all;
}

// One row of the table: the profile before the race on the one side, the coins, texts and alert
// expected after it on the other.
struct WinCase {
    const char* name;
    int track, tier;
    bool wonBefore;
    double bestBefore;      // seconds, 99999999 for none
    long long coinsGained;  // reward and bonus
    std::vector<std::string> shown;
    bool allBeatenAlert;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name
// instead of as raw bytes.
void PrintTo(const WinCase& c, std::ostream* out) {
    *out << c.name;
}

class WinTest : public RulesFixture, public ::testing::WithParamInterface<WinCase> {};

// Each race is completed in 88.36 s, shown and stored as 88.3.
TEST_P(WinTest, PaysAndUnlocksAsTheDesignSays) {
    const WinCase& c = GetParam();
    app::PlayerData& p = profile();
    p.trackchosen = c.track;
    p.difficulty = c.tier;
    // Missions run through the five tracks of a tier before the next tier: track 4 on tier 3 is 5
    // * 2 + 4 = 14. Winning mission m sets var[m + 1], so a 1 there beforehand means that m was
    // already won.
    const int mission = 5 * (c.tier - 1) + c.track;
    p.var.set(static_cast<size_t>(mission + 1), c.wonBefore ? 1 : 0);
    p.best.set(static_cast<size_t>(c.track), c.bestBefore);
    // Starting from 100 rather than 0 shows that the reward is added to the coins and does not
    // replace them.
    p.coins = 100;
    // The hundredths are cut off, not rounded: 88.36 would round to 88.4.
    raceTime = 88360;

    playerCompletesRace();
    EXPECT_TRUE(rules->raceOver);
    EXPECT_FALSE(rules->enemyFinished);
    EXPECT_EQ(p.coins, 100 + c.coinsGained);
    EXPECT_EQ(p.var[static_cast<size_t>(mission + 1)], 1);
    // A best time of 80 stays, while 90 and 99999999 both give way to 88.3.
    EXPECT_EQ(p.best[static_cast<size_t>(c.track)], std::min(c.bestBefore, 88.3));
    runFrames(1);
    const auto shown = texts(textsOnScreen());
    for (const std::string& text : c.shown) EXPECT_THAT(shown, Contains(text));
    // The loop above finds missing texts only. These two are also checked for absence, so that a
    // slower second win, for example, must not announce a best score.
    for (const char* text : {"you win!", "new best score! coins +1000"}) {
        const bool wanted = std::find(c.shown.begin(), c.shown.end(), text) != c.shown.end();
        EXPECT_EQ(std::find(shown.begin(), shown.end(), text) != shown.end(), wanted) << text;
    }
    if (c.allBeatenAlert) {
        ASSERT_TRUE(openAlert());
        EXPECT_EQ(openAlert()->title, "ALL OPPONENTS BEATEN!");
        EXPECT_EQ(openAlert()->message,
                  "You have beaten all opponents and tracks! Congratulations!");
        EXPECT_EQ(openAlert()->buttons, std::vector<std::string>{"OK"});
    } else {
        EXPECT_FALSE(openAlert());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinTest,
    ::testing::Values(
        WinCase{"first_win_of_mission_1",
                1,
                1,
                false,
                99999999,
                6500,
                {"you win!", "new best score! coins +1000", "unlocked new race! coins +5500"},
                false},
        WinCase{"second_win_slower", 1, 1, true, 80, 0, {"you win!"}, false},
        WinCase{"second_win_faster",
                1,
                1,
                true,
                90,
                1000,
                {"you win!", "new best score! coins +1000"},
                false},
        WinCase{"mission_5_unlocks_the_fast_tier",
                5,
                1,
                false,
                80,
                7500,
                {"you win!", "unlocked new race! coins +7500"},
                false},
        WinCase{"mission_14_unlocks_15",
                4,
                3,
                false,
                80,
                12000,
                {"you win!", "unlocked new race! coins +12000"},
                false},
        WinCase{"mission_15_beats_everyone", 5, 3, false, 80, 12500, {"you win!"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

class RewardsTest : public RulesFixture {};

TEST_F(RewardsTest, ALostRaceStillSetsABestTimeWithItsBonus) {
    // Two crossings finish the opponent's race. They have to come before playerCompletesRace,
    // because the win or loss is settled when the player completes.
    enemyCrossesFinish();
    enemyCrossesFinish();
    EXPECT_TRUE(rules->enemyFinished);
    runFrames(1);
    EXPECT_TRUE(showsText("your opponent was faster..."));

    raceTime = 95000;
    playerCompletesRace();
    EXPECT_TRUE(rules->raceOver);
    // The best time does not depend on winning: 95000 ms is stored as 95 and pays 1000, but the
    // win reward and the unlock of mission 2 stay away.
    EXPECT_EQ(profile().best[1], 95);
    EXPECT_EQ(profile().coins, 1000);
    EXPECT_EQ(profile().var[2], 0) << "no unlock";
    runFrames(1);
    EXPECT_FALSE(showsText("you win!"));
    EXPECT_TRUE(showsText("new best score! coins +1000"));
}

TEST_F(RewardsTest, AnOpponentFinishingAfterThePlayerChangesNothing) {
    raceTime = 90000;
    // The same calls as in the lost race, in the other order: once the player is done, the
    // opponent's two crossings no longer set enemyFinished.
    playerCompletesRace();
    enemyCrossesFinish();
    enemyCrossesFinish();
    EXPECT_FALSE(rules->enemyFinished);
    runFrames(1);
    EXPECT_FALSE(showsText("your opponent was faster..."));
}

// The fade to black takes 1000 ms with the texts above it; the change of scene comes 3500 ms
// after the completion, once.
TEST_F(RewardsTest, TheRaceFadesToBlackAndLeavesThreeAndAHalfSecondsLater) {
    raceTime = 90000;
    playerCompletesRace();
    const double completed = engine->now();
    // Time moves in whole frames, so one frame more than the 1000 ms makes sure that the fade has
    // reached its end.
    runFor(1000 + kFrameMs);
    EXPECT_FLOAT_EQ(faderAlpha(), 1);
    EXPECT_TRUE(showsText("you win!")) << "above the black";
    // Stops about a frame short of the 3500 ms, where the scene must not have changed yet; the two
    // frames after it carry the clock past that moment.
    runUntil([&] { return engine->now() >= completed + 3500 - kFrameMs; }, 4000);
    EXPECT_EQ(leaves, 0);
    runFrames(2);
    EXPECT_EQ(leaves, 1);
    // Longer than another 3500 ms, so a second change of scene would show up in the count.
    runFor(4000);
    EXPECT_EQ(leaves, 1);
}

// One answer to the rate prompt, with the racing time in milliseconds before and after it.
struct RateCase {
    const char* name;
    double ratetimeBefore;
    std::optional<std::string> answer;  // nothing: no prompt; "": dismissed
    double ratetimeAfter;
    bool opensStorePage;
};
void PrintTo(const RateCase& c, std::ostream* out) {
    *out << c.name;
}

class RatePromptTest : public RulesFixture, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatePromptTest, AsksAfterFiveMinutesOfRacing) {
    const RateCase& c = GetParam();
    profile().ratetime = c.ratetimeBefore;
    profile().var.set(2, 1);  // a second win: no other alert
    // Completing the race does not itself add these 90 seconds to ratetime: 299999 + 90000 would
    // be past five minutes, yet that case expects no prompt. The limit itself, 300000, already
    // brings it up.
    raceTime = 90000;
    playerCompletesRace();
    if (!c.answer) {
        EXPECT_FALSE(openAlert());
        return;
    }
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "Do you like this game?");
    EXPECT_EQ(openAlert()->message,
              "It seems you spent some nice time with this game. Why don't your rate it? :-)");
    EXPECT_EQ(openAlert()->buttons, (std::vector<std::string>{"later", "LET'S RATE IT!"}));
    // Taken while the prompt is open, before any answer, so that the whole file can be compared
    // after a dismissal.
    const nlohmann::json fileBefore = profileFile();
    const bool dismissed = c.answer->empty();
    ASSERT_TRUE(dismissed ? dialogs->dismissAlert() : pressAlertButton(*c.answer));
    // "later" starts the five minutes again from 0. The rating answer sets the time so far below
    // zero that 6000300000 ms of racing, over 1600 hours, must pass before the limit is reached
    // again. A dismissal leaves the time at the limit.
    EXPECT_EQ(profile().ratetime, c.ratetimeAfter);
    if (dismissed) {
        EXPECT_EQ(profileFile(), fileBefore) << "nothing saved";
    } else {
        EXPECT_EQ(profileFile()["ratetime"], c.ratetimeAfter) << "saved";
    }
    // Comparing the whole list also catches a page opened twice, or opened by another answer.
    EXPECT_EQ(openedUrls, c.opensStorePage ? std::vector<std::string>{game->edit.appUrl}
                                           : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RatePromptTest,
    ::testing::Values(RateCase{"under_five_minutes", 299999, std::nullopt, 299999, false},
                      RateCase{"later", 300000, "later", 0, false},
                      RateCase{"lets_rate_it", 400000, "LET'S RATE IT!", -6000000000, true},
                      RateCase{"dismissed", 300000, "", 300000, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace skidline::race

namespace skidline::race {
namespace {

// Uses the whole game rather than the rules fixture, so that saving, the change of scene and track
// selection take part.
class RaceEndTest : public RaceFixture {};

// Through the real race, completed by jumps over the finish line: the results are saved when
// the race is left 3500 ms later, the rate prompt still open, and track selection opens on the
// newest unlocked mission.
TEST_F(RaceEndTest, ResultsLandInTheProfileAndTrackSelectionOpensOnTheNextMission) {
    // Already at the five-minute limit, and racing only adds to it, so the prompt is due at the
    // end of this race.
    profile().ratetime = 300000;
    startRace(1);
    ASSERT_TRUE(runUntilPlaying());
    runFor(2000);
    finishByJumps();
    ASSERT_TRUE(rules().raceOver);
    const double completed = engine->now();
    ASSERT_TRUE(openAlert());
    EXPECT_EQ(openAlert()->title, "Do you like this game?");

    ASSERT_TRUE(runUntil([this] { return scene() == "tracks"; }, 4000));
    EXPECT_NEAR(engine->now() - completed, 3500, kFrameMs);
    ASSERT_TRUE(openAlert()) << "the prompt stays open";
    // The saved arrays count from 0 and the profile's from 1: var[1] in the file is var[2] of the
    // profile, the unlock of mission 2, and best[0] is the time for track 1.
    const nlohmann::json saved = profileFile();
    EXPECT_EQ(saved["var"][1], 1);
    // The first best time and the first win of mission 1: 1000 + 5500.
    EXPECT_EQ(saved["coins"], 6500);
    EXPECT_LT(saved["best"][0], 10) << "two laps by jumps";
    // Track selection needs a frame before its choice is read; the newest unlocked mission is 2,
    // which lies on track 2.
    runFrames(1);
    EXPECT_EQ(profile().trackchosen, 2);
    EXPECT_TRUE(showsText("track 2"));
}

}  // namespace
}  // namespace skidline::race
