// The career's rules on a bare profile and the build's settings: no game, no screen. Expected
// values come from the game's design: missions numbered track by track within a tier, 1000
// coins for a new best time, 5000 + 500 m for the first win of mission m, and the garage's
// prices.

#include "app/career.h"

#include <gtest/gtest.h>

#include <optional>

namespace skidline::app {
namespace {

// A Career over a default profile and default settings. The tests change `profile` and `edit`
// directly, and the career sees those changes because it works on these same objects.
class CareerTest : public ::testing::Test {
  protected:
    PlayerData profile;
    Settings edit;
    int saves = 0;
    // Declared after the members it uses, since members are built in the order of declaration. The
    // callback stands for a save: it counts the call and reports success, and nothing is written.
    Career career{profile, edit, [this] {
                      ++saves;
                      return true;
                  }};
};

TEST_F(CareerTest, NumbersMissionsTrackByTrackWithinATier) {
    EXPECT_EQ(career.trackCount(), 5);
    EXPECT_EQ(career.missionCount(), 15);
    // The number is 5 * (tier - 1) + track, so tier 3, track 4 gives 10 + 4 = 14.
    EXPECT_EQ(career.missionNumber(1, 1), 1);
    EXPECT_EQ(career.missionNumber(1, 5), 5);
    EXPECT_EQ(career.missionNumber(2, 1), 6);
    EXPECT_EQ(career.missionNumber(3, 4), 14);
    EXPECT_EQ(career.missionNumber(3, 5), 15);
    profile.difficulty = 2;
    profile.trackchosen = 3;
    EXPECT_EQ(career.currentMission(), 8);
    for (int mission = 1; mission <= 15; ++mission) {
        const Missions missions = career.missions();
        EXPECT_EQ(missions.number(missions.tierOf(mission), missions.trackOf(mission)), mission);
    }
    EXPECT_EQ(career.missions().tierOf(6), 2);
    EXPECT_EQ(career.missions().trackOf(6), 1);
    EXPECT_EQ(career.missions().tierOf(15), 3);
    EXPECT_EQ(career.missions().trackOf(15), 5);
}

struct NewestCase {
    const char* name;
    std::vector<int> unlocked;  // missions whose `var` entry is 1; the rest are 0
    int track;
};
// GoogleTest finds this by its parameter type and prints the case's name in a failure, not the
// struct's bytes.
void PrintTo(const NewestCase& c, std::ostream* out) {
    *out << c.name;
}

class NewestTrackTest : public CareerTest, public ::testing::WithParamInterface<NewestCase> {};

TEST_P(NewestTrackTest, IsTheTrackOfTheHighestUnlockedMission) {
    // Clears the whole list first, so only the missions of the case are unlocked, not one that a
    // default profile brings along.
    profile.var = OneBasedList<int>(kMissionSlots, 0);
    for (int mission : GetParam().unlocked) profile.var.set(static_cast<size_t>(mission), 1);
    EXPECT_EQ(career.newestUnlockedTrack(), GetParam().track);
}

// The highest mission decides, even over gaps: with 1 and 12 unlocked, 12 is track 2 of tier 3.
// Entry 16, set by winning mission 15, lies past the last mission and still has to give track 5.
// With nothing unlocked the answer is track 1.
INSTANTIATE_TEST_SUITE_P(Cases, NewestTrackTest,
                         ::testing::Values(NewestCase{"new_profile", {1}, 1},
                                           NewestCase{"none_unlocked", {}, 1},
                                           NewestCase{"track_3_of_normal", {1, 2, 3}, 3},
                                           NewestCase{"first_of_fast", {1, 2, 3, 4, 5, 6}, 1},
                                           NewestCase{"second_of_furious", {1, 12}, 2},
                                           NewestCase{"all_beaten", {1, 15, 16}, 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareerTest, TiersOfATrackAreUnlockedByTheirMissions) {
    // Entry 6 is tier 2 on track 1; the two-argument form takes the tier first. Tier 3 of that
    // track would be entry 11.
    profile.var.set(6, 1);
    EXPECT_TRUE(career.unlocked(1, 1));
    EXPECT_TRUE(career.unlocked(2, 1));
    EXPECT_FALSE(career.unlocked(3, 1));
    EXPECT_FALSE(career.unlocked(1, 2));
    EXPECT_FALSE(career.unlocked(0)) << "no mission 0";
}

TEST_F(CareerTest, ChoosingATrackStaysOnTheTracksAndSavesNothing) {
    career.chooseTrack(0);
    EXPECT_EQ(profile.trackchosen, 1);
    career.chooseTrack(6);
    EXPECT_EQ(profile.trackchosen, 5);
    career.chooseTrack(3);
    career.chooseTier(2);
    EXPECT_EQ(profile.trackchosen, 3);
    EXPECT_EQ(profile.difficulty, 2);
    EXPECT_EQ(saves, 0);
}

struct ResultCase {
    const char* name;
    int track, tier;
    bool won, wonBefore;
    double bestBefore;  // seconds
    double raceTimeMs;
    double bestAfter;
    long long coinsGained;
    bool firstWin, lastMission;
};
void PrintTo(const ResultCase& c, std::ostream* out) {
    *out << c.name;
}

class RaceResultTest : public CareerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(RaceResultTest, PaysAndUnlocksAsTheDesignSays) {
    const ResultCase& c = GetParam();
    profile.trackchosen = c.track;
    profile.difficulty = c.tier;
    // A win is recorded by unlocking the mission after it: track 1 of tier 1 sets entry 2, track 5
    // of tier 3 sets entry 16. An entry already at 1 therefore means the mission was won before,
    // and no first-win reward is due.
    const size_t next = static_cast<size_t>(5 * (c.tier - 1) + c.track + 1);
    profile.var.set(next, c.wonBefore ? 1 : 0);
    profile.best.set(static_cast<size_t>(c.track), c.bestBefore);
    profile.coins = 100;

    const RaceRewards rewards = career.completeRace({.raceTimeMs = c.raceTimeMs, .won = c.won});
    EXPECT_EQ(profile.coins, 100 + c.coinsGained);
    // Compared exactly, so the time cut to tenths has to be the very double that the literal 88.3
    // gives.
    EXPECT_EQ(profile.best[static_cast<size_t>(c.track)], c.bestAfter);
    EXPECT_EQ(rewards.newBest, c.bestAfter < c.bestBefore);
    EXPECT_EQ(rewards.bestBonus, rewards.newBest ? 1000 : 0);
    EXPECT_EQ(rewards.won, c.won);
    EXPECT_EQ(rewards.firstWin, c.firstWin);
    EXPECT_EQ(rewards.lastMission, c.lastMission);
    // Reads as (won or wonBefore) ? 1 : 0. A lost race must not take back an earlier unlock.
    EXPECT_EQ(profile.var[next], c.won || c.wonBefore ? 1 : 0);
    EXPECT_EQ(saves, 0) << "saved when the race is left";
}

// Times are cut to tenths before they are compared: 49999 ms becomes 49.9 and beats 50, while
// 49950 ms also becomes 49.9 and does not beat 49.9. Coins add up from both rewards: the first win
// of mission 1 with a new best pays 1000 + 5000 + 500 = 6500. A best time pays even when the race
// is lost.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceResultTest,
    ::testing::Values(
        ResultCase{"first_win_of_mission_1", 1, 1, true, false, kNoTime, 88360, 88.3, 6500, true,
                   false},
        ResultCase{"second_win_slower", 1, 1, true, true, 80, 88360, 80, 0, false, false},
        ResultCase{"second_win_faster", 1, 1, true, true, 90, 88360, 88.3, 1000, false, false},
        ResultCase{"cut_not_rounded", 2, 1, true, true, 50, 49999, 49.9, 1000, false, false},
        ResultCase{"equal_time_is_no_best", 2, 1, true, true, 49.9, 49950, 49.9, 0, false, false},
        ResultCase{"mission_5_unlocks_the_fast_tier", 5, 1, true, false, 80, 88360, 80, 7500, true,
                   false},
        ResultCase{"mission_14", 4, 3, true, false, 80, 88360, 80, 12000, true, false},
        ResultCase{"mission_15_beats_everyone", 5, 3, true, false, 80, 88360, 80, 12500, true,
                   true},
        ResultCase{"lost_with_a_best_time", 1, 1, false, false, kNoTime, 95000, 95, 1000, false,
                   false},
        ResultCase{"lost_slower", 1, 1, false, false, 90, 95000, 90, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareerTest, CoinsFollowTheCoinsModifier) {
    edit.coins_modifier = 2;
    const RaceRewards rewards = career.completeRace({.raceTimeMs = 60000, .won = true});
    // Both rewards are doubled: 2 * 1000 and 2 * (5000 + 500), together 13000.
    EXPECT_EQ(rewards.bestBonus, 2000);
    EXPECT_EQ(rewards.winReward, 11000);
    EXPECT_EQ(profile.coins, 13000);
}

TEST_F(CareerTest, TheRatePromptComesAfterFiveMinutesOfRacing) {
    career.countRacingTime(299999);
    EXPECT_FALSE(career.ratePromptDue());
    // The limit itself counts: 299999 + 1 = 300000 ms is due.
    career.countRacingTime(1);
    EXPECT_TRUE(career.ratePromptDue());

    career.answerRatePrompt(false);
    EXPECT_EQ(profile.ratetime, 0);
    EXPECT_EQ(saves, 1);

    career.countRacingTime(300000);
    career.answerRatePrompt(true);
    // The answer replaces the counted time and is not subtracted from it, or this would be
    // -5999700000. Racing 6000000000 ms only brings the count back to 0, so the prompt needs
    // another 300000 ms after that. The value does not fit in 32 bits.
    EXPECT_EQ(profile.ratetime, -6000000000);
    EXPECT_EQ(saves, 2);
    career.countRacingTime(6000000000);
    EXPECT_FALSE(career.ratePromptDue());
    career.countRacingTime(300000);
    EXPECT_TRUE(career.ratePromptDue());
}

struct PurchaseCase {
    const char* name;
    int car;
    long long coinsBefore;
    bool ownedBefore;
    Purchase result;
    long long coinsAfter;
    int chosenAfter;
    int savesAfter;
};
void PrintTo(const PurchaseCase& c, std::ostream* out) {
    *out << c.name;
}

class PurchaseTest : public CareerTest, public ::testing::WithParamInterface<PurchaseCase> {};

// The default profile drives car 1, so `chosen` stays 1 wherever a purchase does not go through.
TEST_P(PurchaseTest, BuysWithCoinsAndDrivesWhatItBought) {
    const PurchaseCase& c = GetParam();
    profile.coins = c.coinsBefore;
    if (c.ownedBefore) profile.car.set(static_cast<size_t>(c.car), 1);
    EXPECT_EQ(career.buy(c.car), c.result);
    EXPECT_EQ(profile.coins, c.coinsAfter);
    EXPECT_TRUE(career.owns(c.car) == (c.ownedBefore || c.result == Purchase::Bought));
    EXPECT_EQ(profile.chosen, c.chosenAfter);
    EXPECT_EQ(saves, c.savesAfter);
}

// A price met exactly is enough: 5000 - 5000 leaves 0. Asking for an owned car costs nothing, does
// not switch to it and saves nothing. Car 11 costs 300000 - 50000 = 250000.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurchaseTest,
    ::testing::Values(
        PurchaseCase{"exactly_enough", 2, 5000, false, Purchase::Bought, 0, 2, 1},
        PurchaseCase{"one_coin_short", 2, 4999, false, Purchase::NotEnoughCoins, 4999, 1, 0},
        PurchaseCase{"already_owned", 3, 9000, true, Purchase::AlreadyOwned, 9000, 1, 0},
        PurchaseCase{"the_last_car", 11, 300000, false, Purchase::Bought, 50000, 11, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Unlike the choice of a track or tier, this is saved at once.
TEST_F(CareerTest, PickingACarToDriveSaves) {
    career.drive(4);
    EXPECT_EQ(profile.chosen, 4);
    EXPECT_EQ(saves, 1);
}

}  // namespace
}  // namespace skidline::app
