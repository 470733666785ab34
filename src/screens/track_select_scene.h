#pragma once
// Track selection `tracks`: one of the tracks with the two arrows, one of its three tiers
// (normal, fast, furious) of which only the unlocked ones can be picked, the track's best
// time, the go button into the race, the leaderboard button and back to the main menu.
// It always opens on the track of the newest unlocked mission, and on entry it may show an
// interstitial ad, at most about once a minute.

#include "app/game.h"
#include "screens/key_focus.h"
#include "text/bitmap_text.h"

#include <array>
#include <memory>
#include <vector>

namespace skidline::screens {

inline constexpr int kTiers = 3;  // 1 normal, 2 fast, 3 furious

// The mission of `tier` on `track`: missions 1 to max_missions are the normal tier's tracks,
// then fast, then furious.
int missionNumber(int maxMissions, int tier, int track);
// The track of the highest unlocked mission (track 1 when none is), where the screen opens.
int newestUnlockedTrack(const app::PlayerData& profile, int maxMissions);

class TrackSelectScene : public engine::Scene {
  public:
    static constexpr const char* kName = "tracks";

    explicit TrackSelectScene(app::Game& game) : game_(game) {}

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

  private:
    void installTaps();
    void tapTier(int tier);
    void tapArrow(const engine::ObjectPtr& arrow, int step);
    void refresh();
    void refreshTexts();
    void preselectTier();
    void markTier(int tier);  // 0 marks none
    bool unlocked(int tier) const;
    void showTitle();
    void checkAd();

    app::Game& game_;
    std::shared_ptr<engine::Image> back_, previous_, next_, go_, gp_;
    std::array<std::shared_ptr<engine::Image>, kTiers> tierButtons_, locks_, markers_;
    std::vector<engine::ObjectPtr> parts_;  // everything built, to remove on destroy
    text::GlyphList title_, bestTime_;
    bool refreshNeeded_ = false;
    engine::Subscriptions whileShown_;
    std::unique_ptr<KeyFocus> keyFocus_;  // while shown
};

}  // namespace skidline::screens
