/*
 * Turns race results and purchases into changes of the profile it holds by reference, priced with
 * the settings. Progress is kept in the `var` flags: completeRace() reads the flag after the
 * current mission to tell a first win from a repeat, then sets it. Purchases and rate answers are
 * saved at once, while race results stay in memory until a later save.
 */
#include "app/career.h"

#include "content/cars.h"

#include <algorithm>
#include <cmath>

namespace skidline::app {

namespace {
constexpr double kBestTimeBonus = 1000;
constexpr double kWinBase = 5000, kWinPerMission = 500;
}  // namespace

Career::Career(PlayerData& profile, const Settings& edit, std::function<bool()> save)
    : profile_(profile), edit_(edit), save_(std::move(save)) {}

int Missions::newestUnlocked(const PlayerData& profile) const {
    int newest = 1;
    // Runs to the end instead of stopping at the first closed mission, so gaps don't matter: with
    // 1, 2 and 5 open it gives 5.
    for (int mission = 1; mission <= count(); ++mission)
        if (profile.var[static_cast<size_t>(mission)] == 1) newest = mission;
    return newest;
}

int Career::currentMission() const {
    return missionNumber(profile_.difficulty, profile_.trackchosen);
}

bool Career::unlocked(int mission) const {
    return mission >= 1 && profile_.var[static_cast<size_t>(mission)] == 1;
}

int Career::newestUnlockedTrack() const {
    return missions().trackOf(missions().newestUnlocked(profile_));
}

void Career::chooseTrack(int track) {
    profile_.trackchosen = std::clamp(track, 1, trackCount());
}

RaceRewards Career::completeRace(const RaceResult& result) {
    RaceRewards rewards;
    const size_t track = static_cast<size_t>(profile_.trackchosen);
    // Seconds cut to one decimal, as the best time is stored and shown.
    const double seconds = std::floor(result.raceTimeMs / 100) / 10;
    // A tie is no new best: 83456 ms and 83499 ms both become 83.4, so the second pays nothing.
    if (seconds < profile_.best[track]) {
        profile_.best.set(track, seconds);
        rewards.newBest = true;
        rewards.bestBonus = kBestTimeBonus * edit_.coins_modifier;
        profile_.coins += std::llround(rewards.bestBonus);
    }
    if (!result.won) return rewards;

    rewards.won = true;
    const int mission = currentMission();
    const size_t next = static_cast<size_t>(mission + 1);
    // After the last mission this flag opens nothing (16 with five tracks a tier); it just records
    // that the last one was won.
    if (profile_.var[next] == 0) {
        rewards.firstWin = true;
        rewards.lastMission = mission == missionCount();
        // The reward per mission is set for five tracks a tier and scaled to the track count.
        rewards.winReward =
            edit_.coins_modifier * (kWinBase + kWinPerMission * (5.0 / trackCount()) * mission);
        // With 10 tracks a tier, a modifier of 1 and mission 4 this is 5000 + 500 * 0.5 * 4 = 6000
        // coins.
        profile_.coins += std::llround(rewards.winReward);
    }
    profile_.var.set(next, 1);
    return rewards;
}

void Career::answerRatePrompt(bool agreed) {
    profile_.ratetime = agreed ? kRatedTime : 0;
    save();
}

bool Career::owns(int car) const {
    return profile_.car[static_cast<size_t>(car)] != 0;
}

Purchase Career::buy(int car) {
    if (owns(car)) return Purchase::AlreadyOwned;
    const long long cost = content::car(car).cost;
    if (cost > profile_.coins) return Purchase::NotEnoughCoins;
    profile_.coins -= cost;
    profile_.car.set(static_cast<size_t>(car), 1);
    profile_.chosen = car;
    save();
    return Purchase::Bought;
}

void Career::drive(int car) {
    profile_.chosen = car;
    save();
}

}  // namespace skidline::app
