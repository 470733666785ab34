#include "app/game.h"

#include "engine/system/device_id.h"
#include "kit/achievements.h"
#include "kit/ad.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/values.h"
#include "text/bitmap_text.h"

namespace skidline::app {

Game::Game(Services services)
    : log(services.log),
      engine(services.engine),
      dialogs(services.dialogs),
      physics(services.physics),
      audio(services.audio),
      web(services.web),
      random(services.random),
      clock(services.clock),
      urls(services.urls),
      documents(std::move(services.documents)),
      edit(loadSettings()),
      text(std::make_shared<text::BitmapText>(services.engine)),
      deviceId([] { return engine::deviceId(); }),
      profile_(documents / "playerData.txt", services.log) {}

Game::~Game() = default;

void Game::playSound(engine::Sound sound, int channel, int loops) {
    if (edit.soundsEnabled) audio.play(sound, channel, loops);
}

bool Game::overlaysIdle() const {
    return (!ld || ld->ok()) && (!achievements || achievements->ok());
}

kit::Achievements& Game::loadAchievements() {
    if (!achievements)
        achievements = std::make_shared<kit::Achievements>(
            kit::AchievementsServices{.engine = engine, .values = *values, .documents = documents});
    return *achievements;
}

bool Game::saveProfile() {
    return profile_.save(playerData);
}

void Game::openProfile() {
    playerData = profile_.open();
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
