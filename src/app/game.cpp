/*
 * Builds the shared context on top of the services and ties its members together: sound gated by
 * the settings, the profile's load and save, and the going-away sequence. `playerData` is the live
 * copy, which openProfile() replaces and saveProfile() hands to the store.
 */
#include "app/game.h"

#include "app/profile_notices.h"
#include "app/profile_store.h"
#include "engine/system/device_id.h"
#include "kit/achievements.h"
#include "kit/ad.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/values.h"
#include "text/bitmap_text.h"

namespace skidline::app {

Game::Game(const Services& services, Settings settings)
    : Services(services),
      edit(std::move(settings)),
      text(std::make_shared<text::BitmapText>(engine)),
      deviceId([] { return engine::deviceId(); }),
      profile_(std::make_unique<ProfileStore>(documents / "playerData.txt", log)) {}

// Defined here, where ProfileStore is a complete type, because the unique_ptr to it must be able
// to delete it.
Game::~Game() = default;

void Game::playSound(engine::Sound sound, int channel, int loops) {
    if (edit.soundsEnabled) audio.play(sound, channel, loops);
}

bool Game::overlaysIdle() const {
    return (!ld || ld->ok()) && (!achievements || achievements->ok());
}

kit::Achievements& Game::loadAchievements() {
    // `values` must be set before the first call, as it is dereferenced here.
    if (!achievements)
        achievements = std::make_shared<kit::Achievements>(
            kit::AchievementsServices{.engine = engine, .values = *values, .documents = documents});
    return *achievements;
}

bool Game::saveProfile() {
    const bool saved = profile_->save(playerData);
    if (!saved && !toldOfFailedSave_) tellOfFailedSave(*this);
    // Success clears the flag, so each new run of failures is told once: fail, fail, success, fail
    // tells the player twice.
    toldOfFailedSave_ = !saved;
    return saved;
}

void Game::openProfile() {
    playerData = profile_->open();
}

const std::filesystem::path& Game::profileFile() const {
    return profile_->file();
}

const ProfileStore& Game::profile() const {
    return *profile_;
}

engine::Subscription Game::onGoingAway(std::function<void()> listener) {
    return goingAwayListeners_.add(std::move(listener));
}

void Game::goingAway() {
    goingAwayListeners_.dispatch([](auto& listener) {
        listener();
        return false;
    });
    saveProfile();
}

}  // namespace skidline::app
