#pragma once
// The race's rules, from the contacts the physics world reports for the two cars: whether each
// car is on the road or (the player's) on an obstacle, the blockade that opens 50 ms after a
// car touches the unlock line, each car's finish-line count, and the end of the player's race
// with its results: the rate prompt, a new best time, the unlock of the next mission and the
// coins, "you win!", and the change back to track selection 3500 ms later.
//
// Both cars start with a finish count of 1 just past the finish line; the crossing that makes
// a count 3 completes that car's race, two laps in all.

#include "app/game.h"
#include "engine/physics/contact.h"
#include "race/opponent_driver.h"
#include "race/scene_timers.h"
#include "text/bitmap_text.h"
#include "tracks/level.h"

#include <functional>
#include <list>

namespace skidline::race {

inline constexpr int kRaceComplete = 3;  // the finish count that completes a race
inline constexpr double kRatePromptAfterMs = 300000;
inline constexpr double kRatedTime = -6000000000;  // the rate counter once the player agreed

// The mission being raced: missions 1 to max_missions are the first tier's tracks, and so on.
int missionNumber(const app::PlayerData& profile, int maxMissions);

class RaceRules {
  public:
    struct Hooks {
        std::function<double()> raceTime;      // ms, as the race clock shows it
        std::function<void()> leaveForTracks;  // the change of scene after the completion
        // Asked as the player's car begins to touch the finish line: whether this crossing
        // counts (the lap has been driven). Without it every crossing counts.
        std::function<bool()> playerCrossingCounts;
    };

    // The level must hold the objects "blockade", "unlock" and "finish" in layer "objects".
    RaceRules(app::Game& game, SceneTimers& timers, tracks::Level& level, Hooks hooks);

    // The race's reset: tags the road ("road") and layer-3 objects ("obstacle"), and puts
    // every count and flag to its start value.
    void reset();

    // A contact of the player's car, or of the opponent's, with `other` (nullptr when the
    // other body is not a level object: the other car).
    void playerContact(engine::physics::ContactPhase phase, const tracks::LevelObject* other);
    void enemyContact(engine::physics::ContactPhase phase, const tracks::LevelObject* other,
                      OpponentDriver& opponent);

    int playerRoadContacts = 0;
    bool playerOnRoad = true;
    bool playerOnObstacle = false;
    int enemyRoadContacts = 0;
    bool enemyOnRoad = true;
    int playerFinishCount = 1;
    int enemyFinishCount = 1;
    bool raceOver = false;
    bool enemyFinished = false;  // the opponent completed its race while the player had not

  private:
    void openBlockadeSoon();
    void completeRace();
    void offerRating();
    void checkBestTime(double raceTimeMs);
    void rewardWin();
    // A text that shows for about two seconds and then removes itself.
    void announce(const std::string& words, float x, float y, float scale);

    app::Game& game_;
    SceneTimers& timers_;
    tracks::Level& level_;
    Hooks hooks_;
    tracks::LevelObjectPtr blockade_, finish_;
    std::list<text::GlyphList> announcements_;  // one glyph list per text
};

}  // namespace skidline::race
