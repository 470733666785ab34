#pragma once
// The player's career: the rules of progress over the profile, in one place. Missions and
// their numbering, what is unlocked, the track selection opens on, what a race result pays
// and unlocks, the rate prompt's counter, buying and choosing cars, and when the profile is
// saved. The screens and the race ask it and show what it answers; it shows nothing itself.
//
// A mission is one (tier, track) pair, numbered max_missions * (tier - 1) + track: the first
// tier's tracks, then the second's, then the third's. Its `var` entry is 1 once it may be
// raced; winning mission m unlocks m + 1.
//
// When the profile is saved (through the `save` given at construction):
//   - by the career itself: a car bought, a car picked to drive, an answer to the rate prompt;
//   - by `save()`: start-up, a track arrow's tap, the race being left, the app going away.
// Nothing else saves; other changes reach the file with the next save.

#include "app/player_data.h"
#include "app/settings.h"

#include <functional>

namespace skidline::app {

inline constexpr int kTiers = 3;  // 1 normal, 2 fast, 3 furious
inline constexpr double kRatePromptAfterMs = 300000;
inline constexpr double kRatedTime = -6000000000;  // the rate counter once the player agreed

// Mission numbers for `tracks` tracks a tier: the first tier's tracks, then the second's, then
// the third's.
struct Missions {
    int tracks = 0;
    int count() const { return kTiers * tracks; }
    int number(int tier, int track) const { return tracks * (tier - 1) + track; }
    int tierOf(int mission) const { return (mission - 1) / tracks + 1; }
    int trackOf(int mission) const { return (mission - 1) % tracks + 1; }
    // The highest mission `profile` has unlocked; 1 when it has none.
    int newestUnlocked(const PlayerData& profile) const;
};

// A completed race of the player's, as the race rules saw it.
struct RaceResult {
    double raceTimeMs = 0;  // on the race clock
    bool won = false;       // completed before the opponent
};

// What a race result brought, for the race to show. Coins are already added to the profile.
struct RaceRewards {
    bool newBest = false;
    double bestBonus = 0;      // coins for the new best time
    bool firstWin = false;     // the mission was won for the first time
    double winReward = 0;      // coins for that first win
    bool lastMission = false;  // that first win was of the last mission: everyone is beaten
    bool won = false;
};

enum class Purchase { Bought, AlreadyOwned, NotEnoughCoins };

class Career {
  public:
    // `save` writes the whole profile; false when it could not (it says so itself).
    Career(PlayerData& profile, const Settings& edit, std::function<bool()> save);

    // ---- missions ----
    int trackCount() const { return edit_.max_missions; }
    Missions missions() const { return {trackCount()}; }
    int missionCount() const { return missions().count(); }
    int missionNumber(int tier, int track) const { return missions().number(tier, track); }
    // The mission of the chosen track and tier (`trackchosen`, `difficulty`).
    int currentMission() const;
    bool unlocked(int mission) const;
    bool unlocked(int tier, int track) const { return unlocked(missionNumber(tier, track)); }
    // The track of the highest unlocked mission (track 1 when none is).
    int newestUnlockedTrack() const;

    // ---- track selection: the choices of the race to come (none of them saves) ----
    void chooseTrack(int track);  // kept within 1 .. trackCount()
    void chooseTier(int tier) { profile_.difficulty = tier; }

    // ---- the race ----
    // Books a completed race: a new best time on the chosen track with its bonus, and for a
    // win the first-win reward and the unlock of the next mission.
    RaceRewards completeRace(const RaceResult& result);
    // Racing time counts towards the rate prompt.
    void countRacingTime(double ms) { profile_.ratetime += ms; }
    bool ratePromptDue() const { return profile_.ratetime >= kRatePromptAfterMs; }
    // "later" starts the count again; agreeing puts the prompt off for good. Saves.
    void answerRatePrompt(bool agreed);

    // ---- the garage ----
    bool owns(int car) const;
    // Pays for `car`, marks it owned and picks it to drive; saves when it was bought.
    Purchase buy(int car);
    // Picks an owned car to drive. Saves.
    void drive(int car);

    bool save() { return save_(); }

  private:
    PlayerData& profile_;
    const Settings& edit_;
    std::function<bool()> save_;
};

}  // namespace skidline::app
