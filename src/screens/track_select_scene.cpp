/*
 * Lets the player choose a track and a tier, keeping both choices in the shared player data.
 * create builds the parts once; each show connects taps, a frame handler and key focus, and hide
 * takes these away again. Tier and arrow taps change the choice only when their press animation
 * ends. Arrows request a full refresh through refreshNeeded_, which the next frame carries out,
 * while locks and arrows are brought up to date on every frame.
 */
#include "screens/track_select_scene.h"

#include "app/fader.h"
#include "app/startup.h"
#include "kit/ad.h"
#include "screens/leaderboard_score.h"
#include "screens/press_animation.h"
#include "screens/screen_parts.h"
#include "text/number_text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace skidline::screens {

namespace {

constexpr const char* kTierImages[kTiers] = {"normal", "fast", "furious"};
constexpr float kTierY[kTiers] = {-150, 0, 150};  // from centreY
constexpr float kLockRight = 150, kMarkerLeft = 200;
constexpr float kLockedAlpha = 0.5f;  // a locked tier is dimmed, never hidden: it still clicks
constexpr float kCornerMargin = 10;
constexpr float kTitleScale = 0.9f, kBestScale = 0.6f;

// Seconds with at most one decimal, in their shortest form ("45.2", "50").
std::string bestTimeText(double seconds) {
    // Rounds in tenths: 45.23 becomes 452 / 10 = 45.2.
    return "best: " + text::numberText(std::round(seconds * 10) / 10) + " sec";
}

}  // namespace

// Tier and track both count from 1. With 10 tracks, tier 2 on track 4 is mission 10 * 1 + 4 = 14.
int missionNumber(int maxMissions, int tier, int track) {
    return maxMissions * (tier - 1) + track;
}

// Undoes missionNumber for the track part: with 10 tracks, newest mission 14 gives 13 % 10 + 1 =
// track 4, whatever its tier.
int newestUnlockedTrack(const app::PlayerData& profile, int maxMissions) {
    int newest = 1;
    for (int mission = 1; mission <= kTiers * maxMissions; ++mission)
        if (profile.var[static_cast<size_t>(mission)] == 1) newest = mission;
    return (newest - 1) % maxMissions + 1;
}

void TrackSelectScene::create() {
    const app::ScreenMetrics& m = game_.particles;
    const float cx = m.centerX, cy = m.centerY;
    engine::Group& view = *this->view();

    // Parts added later lie on top, so the backdrop and the background picture come before the
    // buttons.
    parts_.push_back(addBackdrop(game_, view));
    parts_.push_back(addPicture(game_, view, "bg", cx, cy));
    back_ = addPicture(game_, view, "back", cx - 380, cy + 220);
    previous_ = addPicture(game_, view, "left", cx - 400, cy - 60);
    next_ = addPicture(game_, view, "right", cx + 400, cy - 60);
    go_ = addPicture(game_, view, "go", cx + 380, cy + 220);
    // Shown by the first refresh, once a tier is marked.
    setShown(*go_, false);
    for (int k = 0; k < kTiers; ++k) {
        const float y = cy + kTierY[k];
        tierButtons_[k] = addPicture(game_, view, kTierImages[k], cx, y);
        locks_[k] = addPicture(game_, view, "locked", cx + kLockRight, y);
        markers_[k] = addPicture(game_, view, "arrow2", cx - kMarkerLeft, y);
        setShown(*markers_[k], false);
    }
    gp_ = addPicture(game_, view, "gp", 0, 0);
    // Positions are centres, so half the width is added to keep the left edge at the margin: a
    // picture 80 wide stands at screenLeft + 50.
    gp_->x = m.screenLeft + gp_->width() / 2 + kCornerMargin;
    gp_->y = m.screenTop + gp_->height() / 2 + kCornerMargin;

    for (const auto& part : {back_, previous_, next_, go_, gp_}) parts_.push_back(part);
    for (int k = 0; k < kTiers; ++k)
        for (const auto& part : {tierButtons_[k], locks_[k], markers_[k]}) parts_.push_back(part);
}

void TrackSelectScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // Asked for on every entry, because hide removes the texts and the unlocked missions may
        // have changed since the last visit.
        refreshNeeded_ = true;
        app::fadeIn(game_);
        return;
    }
    installTaps();
    whileShown_ += game_.engine.onFrame([this](const engine::FrameEvent&) { refresh(); });
    keyFocus_ = std::make_unique<KeyFocus>(
        game_, *view(),
        std::vector<engine::ObjectPtr>{back_, previous_, next_, go_, gp_, tierButtons_[0],
                                       tierButtons_[1], tierButtons_[2]},
        go_);
    // Still names the track chosen earlier; the pending refresh redraws it with the track set just
    // below.
    showTitle();
    // Not saved here: the choice reaches the file with the profile's next save.
    game_.playerData.trackchosen = newestUnlockedTrack(game_.playerData, game_.edit.max_missions);
    checkAd();
}

void TrackSelectScene::installTaps() {
    for (int k = 1; k <= kTiers; ++k)
        whileShown_ += onButtonTap(tierButtons_[k - 1], [this, k] { tapTier(k); });
    whileShown_ += onButtonTap(previous_, [this] { tapArrow(previous_, -1); });
    whileShown_ += onButtonTap(next_, [this] { tapArrow(next_, +1); });
    // The fade starts at the tap and the press is mere show, so no action hangs on its end. The
    // leaderboard button below does wait for its press to finish.
    whileShown_ += onButtonTap(go_, [this] {
        game_.playSound(game_.sndClick, app::kClickChannel, 0);
        fadeToScene(game_, "play");
        pressAnimation(game_.engine.animator(), go_);
    });
    whileShown_ += onButtonTap(gp_, [this] {
        game_.playSound(game_.sndClick, app::kClickChannel, 0);
        pressAnimation(game_.engine.animator(), gp_,
                       [this] { submitToLeaderboard(game_, leaderboardScore(game_.playerData)); });
    });
    // Back is the one button without a click.
    whileShown_ += onButtonTap(back_, [this] {
        fadeToScene(game_, "menu2");
        pressAnimation(game_.engine.animator(), back_);
    });
}

// The click sounds for a locked tier too, but nothing else happens. For an open one, difficulty
// and marker change together when the press ends.
void TrackSelectScene::tapTier(int tier) {
    game_.playSound(game_.sndClick, app::kClickChannel, 0);
    if (!unlocked(tier)) return;
    pressAnimation(game_.engine.animator(), tierButtons_[tier - 1], [this, tier] {
        game_.playerData.difficulty = tier;
        markTier(tier);
    });
}

void TrackSelectScene::tapArrow(const engine::ObjectPtr& arrow, int step) {
    game_.playSound(game_.sndClick, app::kClickChannel, 0);
    pressAnimation(game_.engine.animator(), arrow, [this, step] {
        refreshNeeded_ = true;
        int& track = game_.playerData.trackchosen;
        // An arrow is hidden only by the next refresh, so a step may still arrive at the end of
        // the range: at track 10 of 10, +1 leaves 10.
        track = std::clamp(track + step, 1, game_.edit.max_missions);
    });
    game_.saveProfile();
}

// Answers for the chosen track only: with 10 tracks, tier 3 on track 4 looks at mission 24. The
// lower bound keeps a mission below 1 from being used as an index.
bool TrackSelectScene::unlocked(int tier) const {
    const int mission = missionNumber(game_.edit.max_missions, tier, game_.playerData.trackchosen);
    return mission >= 1 && game_.playerData.var[static_cast<size_t>(mission)] == 1;
}

void TrackSelectScene::refresh() {
    const int track = game_.playerData.trackchosen;
    setShown(*previous_, track != 1);
    setShown(*next_, track != game_.edit.max_missions);
    for (int k = 1; k <= kTiers; ++k) {
        const bool open = unlocked(k);
        tierButtons_[k - 1]->alpha = open ? 1 : kLockedAlpha;
        setShown(*locks_[k - 1], !open);
    }
    // Texts and the tier choice wait for a request. Preselecting on every frame would overwrite
    // the tier the player has just tapped.
    if (!refreshNeeded_) return;
    refreshNeeded_ = false;
    refreshTexts();
    preselectTier();
}

void TrackSelectScene::refreshTexts() {
    showTitle();
    const app::ScreenMetrics& m = game_.particles;
    // Best times are kept by track alone, so the line is the same for all three tiers.
    const double best = game_.playerData.best[static_cast<size_t>(game_.playerData.trackchosen)];
    // A single space blanks the line.
    game_.text->displayText(best != app::kNoTime ? bestTimeText(best) : " ", bestTime_, m.centerX,
                            m.centerY + 260, kBestScale, view(), text::Align::Center);
}

void TrackSelectScene::showTitle() {
    const app::ScreenMetrics& m = game_.particles;
    game_.text->displayText("track " + text::numberText(game_.playerData.trackchosen), title_,
                            m.centerX, m.centerY - 260, kTitleScale, view(), text::Align::Center);
}

// The highest unlocked tier is marked and becomes the one raced. With none unlocked nothing
// is marked, `difficulty` keeps its value and go is hidden.
void TrackSelectScene::preselectTier() {
    int highest = 0;
    for (int k = 1; k <= kTiers; ++k)
        if (unlocked(k)) highest = k;
    markTier(highest);
    if (highest != 0) game_.playerData.difficulty = highest;
    setShown(*go_, highest != 0);
}

void TrackSelectScene::markTier(int tier) {
    for (int k = 1; k <= kTiers; ++k) setShown(*markers_[k - 1], k == tier);
}

// Nothing is shown unless ads are switched on, an ad object exists and its timer has reached the
// configured threshold.
void TrackSelectScene::checkAd() {
    if (!game_.edit.adsActive || !game_.ad) return;
    if (game_.ad->timer() >= game_.edit.g_ad_timer) game_.ad->show();
}

// Runs as the screen begins to leave. Handlers go first so no new press can start, then running
// presses are cancelled, since their end would still change the track or tier or submit a score.
// The built parts stay for the next show.
void TrackSelectScene::hide(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    whileShown_.clear();
    keyFocus_.reset();
    for (const auto& button : {back_, previous_, next_, go_, gp_})
        cancelPress(game_.engine.animator(), *button);
    for (const auto& button : tierButtons_) cancelPress(game_.engine.animator(), *button);
    game_.text->removeText(title_);
    game_.text->removeText(bestTime_);
}

void TrackSelectScene::destroy() {
    for (const auto& part : parts_) part->removeSelf();
    parts_.clear();
}

}  // namespace skidline::screens
