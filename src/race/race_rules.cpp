/*
 * Turns contact events into race state. playerContact and enemyContact keep the road counts, flags
 * and finish counts that the scene reads each frame, and start what follows from them: opening the
 * blockade, showing the finish line, ending the race. reset must run before the first contacts
 * count, as it writes the tags they are sorted by. Results go into the player's profile in memory;
 * delayed steps run through the scene's timers, which the scene cancels when it hides.
 */
#include "race/race_rules.h"

#include "app/fader.h"
#include "engine/physics/physics_world.h"
#include "engine/system/url_opener.h"
#include "engine/ui/dialogs.h"
#include "text/number_text.h"

#include <cmath>

namespace skidline::race {

namespace {

using engine::physics::ContactPhase;

constexpr double kBlockadeOpensAfterMs = 50;
constexpr double kFinishShowsAfterMs = 10000, kFinishFadeMs = 500;
constexpr double kLeaveAfterMs = 3500;
constexpr double kEndFadeMs = 1000;
constexpr int kTiers = 3;

// The three markers carry the obstacle tag, like everything in their layer, but never count
// as obstacles.
bool isMarker(const std::string& name) {
    return name == "unlock" || name == "blockade" || name == "finish";
}

bool isObstacle(const tracks::LevelObject& object) {
    return object.qqq == "obstacle" && !isMarker(object.name);
}

}  // namespace

int missionNumber(const app::PlayerData& profile, int maxMissions) {
    // With 5 missions a tier, difficulty 2 and track 3 give 5 * 1 + 3 = 8.
    return maxMissions * (profile.difficulty - 1) + profile.trackchosen;
}

RaceRules::RaceRules(app::Game& game, SceneTimers& timers, tracks::Level& level, Hooks hooks)
    : game_(game),
      timers_(timers),
      level_(level),
      hooks_(std::move(hooks)),
      blockade_(level.findLayerObject("objects", "blockade")),
      finish_(level.findLayerObject("objects", "finish")) {}

void RaceRules::reset() {
    // The contact handlers know road and obstacles by these tags alone, so an untagged road piece
    // would not count as road.
    if (tracks::Layer* road = level_.layer(2))
        for (auto& object : road->objects) object->qqq = "road";
    if (tracks::Layer* objects = level_.layer(3))
        for (auto& object : objects->objects) object->qqq = "obstacle";
    playerRoadContacts = 0;
    playerOnRoad = true;
    playerOnObstacle = false;
    enemyRoadContacts = 0;
    enemyOnRoad = true;
    playerFinishCount = 1;
    enemyFinishCount = 1;
    raceOver = false;
    enemyFinished = false;
}

void RaceRules::playerContact(ContactPhase phase, const tracks::LevelObject* other) {
    if (other && phase == ContactPhase::Began) {
        // Road pieces are counted because the car can touch several at once: leaving one while
        // still on the next must not put it off the road.
        if (other->qqq == "road") ++playerRoadContacts;
        if (isObstacle(*other)) playerOnObstacle = true;
        if (other->name == "unlock") {
            openBlockadeSoon();
        } else if (other->name == "finish" &&
                   (!hooks_.playerCrossingCounts || hooks_.playerCrossingCounts())) {
            // The hook was asked first and may use up the driven lap, so it has to be called just
            // once per crossing.
            ++playerFinishCount;
            if (playerFinishCount == 2 && finish_)
                game_.engine.animator().to(
                    finish_->shown,
                    {.time = kFinishFadeMs, .delay = kFinishShowsAfterMs, .alpha = 1.0f});
            if (playerFinishCount == kRaceComplete && !raceOver) completeRace();
        }
    } else if (other && phase == ContactPhase::Ended) {
        if (other->qqq == "road") --playerRoadContacts;
        // A flag, not a count: leaving any obstacle clears it.
        if (isObstacle(*other)) playerOnObstacle = false;
    }
    playerOnRoad = playerRoadContacts > 0;
}

void RaceRules::enemyContact(ContactPhase phase, const tracks::LevelObject* other,
                             OpponentDriver& opponent) {
    if (phase == ContactPhase::Began) {
        if (!other) return;
        // Obstacles do nothing to the opponent beyond what the physics does.
        if (other->qqq == "road") ++enemyRoadContacts;
        // Reaching the current target needs nothing more. Other waypoints fall through and match
        // neither name below.
        if (opponent.touched(other->name)) return;
        if (other->name == "unlock") {
            openBlockadeSoon();
        } else if (other->name == "finish") {
            ++enemyFinishCount;
            // Once the player has finished, raceOver keeps a later finish by the opponent from
            // counting as a win for it.
            if (enemyFinishCount == kRaceComplete && !raceOver) {
                enemyFinished = true;
                const app::ScreenMetrics& m = game_.particles;
                announce("your opponent was faster...", m.centerX, m.centerY - 200, 0.8f);
            }
        }
        return;
    }
    if (other && other->qqq == "road") --enemyRoadContacts;
    // Worked out afresh only when a contact ends, whatever the other body: back on the road
    // after a spell off it, the flag returns with the next contact that ends.
    enemyOnRoad = enemyRoadContacts > 0;
}

void RaceRules::openBlockadeSoon() {
    // Delayed, so the body is not removed inside the contact callback that asks for it. Capturing
    // this is fine as long as the scene cancels its timers before it drops the rules.
    timers_.after(kBlockadeOpensAfterMs, [this] {
        // The image stays, hidden; a second removal finds no body and does nothing.
        if (blockade_) game_.physics.removeBody(blockade_->shown.get());
    });
}

void RaceRules::completeRace() {
    // Set before the results so that the opponent can no longer finish first during the 3500 ms
    // until the scene changes.
    raceOver = true;
    offerRating();
    checkBestTime(hooks_.raceTime ? hooks_.raceTime() : 0);
    // A best time counts even in a lost race; the unlock and its coins need a win.
    if (!enemyFinished) rewardWin();
    app::fadeOut(game_, kEndFadeMs);
    timers_.after(kLeaveAfterMs, [this] {
        if (hooks_.leaveForTracks) hooks_.leaveForTracks();
    });
}

void RaceRules::offerRating() {
    // Only races that end with enough time on the counter ask. Any answer other than the two below
    // leaves the counter alone, so the next completed race asks again.
    if (game_.playerData.ratetime < kRatePromptAfterMs) return;
    app::Game& game = game_;  // the answer may come after the race has been left
    game.dialogs.showAlert(
        "Do you like this game?",
        "It seems you spent some nice time with this game. Why don't your rate it? :-)",
        {"later", "LET'S RATE IT!"}, [&game](engine::ui::AlertAnswer answer) {
            if (answer == 0) {
                game.playerData.ratetime = 0;
                game.saveProfile();
            } else if (answer == 1) {
                // From here the counter has to gain over 6,000,000,000 ms before the prompt can
                // return.
                game.playerData.ratetime = kRatedTime;
                game.saveProfile();
                game.urls.open(game.edit.appUrl);
            }
        });
}

void RaceRules::checkBestTime(double raceTimeMs) {
    app::PlayerData& profile = game_.playerData;
    const size_t track = static_cast<size_t>(profile.trackchosen);
    // Cuts down to tenths of a second: 83456 ms becomes 83.4. A time equal to the stored one is no
    // new best.
    const double seconds = std::floor(raceTimeMs / 100) / 10;
    if (seconds >= profile.best[track]) return;
    // Stored by track alone, so the difficulties share one best time per track.
    profile.best.set(track, seconds);
    const double bonus = 1000 * game_.edit.coins_modifier;
    const app::ScreenMetrics& m = game_.particles;
    announce("new best score! coins +" + text::numberText(bonus), m.centerX, m.centerY + 150, 0.7f);
    profile.coins += std::llround(bonus);
}

void RaceRules::rewardWin() {
    app::PlayerData& profile = game_.playerData;
    const int maxMissions = game_.edit.max_missions;
    const int mission = missionNumber(profile, maxMissions);
    const size_t next = static_cast<size_t>(mission + 1);
    // The factor 5.0 / maxMissions makes the end of a tier pay the same whatever its length: with
    // a modifier of 1, mission 5 of 5 and mission 10 of 10 both give 7500. The 5.0 also keeps the
    // division from being an integer one.
    const double reward = game_.edit.coins_modifier * (5000 + 500 * (5.0 / maxMissions) * mission);
    const app::ScreenMetrics& m = game_.particles;
    // Only the first win of a mission pays. The entry after the last mission serves as the mark
    // that all have been beaten.
    if (profile.var[next] == 0) {
        if (mission == maxMissions * kTiers)
            game_.dialogs.showAlert("ALL OPPONENTS BEATEN!",
                                    "You have beaten all opponents and tracks! Congratulations!",
                                    {"OK"}, [](engine::ui::AlertAnswer) {});
        else
            announce("unlocked new race! coins +" + text::numberText(reward), m.centerX,
                     m.centerY - 150, 0.7f);
        profile.coins += std::llround(reward);
    }
    // Must come after the test above, which would otherwise find the mission already won.
    profile.var.set(next, 1);
    announce("you win!", m.centerX, m.centerY, 1);
}

void RaceRules::announce(const std::string& words, float x, float y, float scale) {
    // A std::list does not move its elements, so a text still showing keeps its glyph list when
    // another is added.
    text::GlyphList& glyphs = announcements_.emplace_back();
    game_.text->displayText(words, glyphs, x, y, scale, nullptr, text::Align::Center,
                            text::Animation::Wave);
}

}  // namespace skidline::race
