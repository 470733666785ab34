#include "app/startup.h"

#include "app/back_key.h"
#include "app/profile_notices.h"
#include "app/scene_names.h"
#include "app/screenshot.h"
#include "kit/ad.h"
#include "kit/in_house_interstitial.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/values.h"

namespace skidline::app {

namespace {

constexpr const char* kWindowIcon = "icons/skidline_256.png";

void loadSounds(Game& game) {
    game.sndEngine = game.audio.loadSound("sounds/engine.mp3");
    game.sndClick = game.audio.loadSound("sounds/click.mp3");
    game.sndMusic = game.audio.loadStream("sounds/music.mp3");
}

void setFullVolumes(engine::Audio& audio) {
    audio.setMasterVolume(1);
    for (int channel = engine::Audio::kFirstChannel; channel <= engine::Audio::kLastChannel;
         ++channel)
        audio.setVolume(channel, 1);
}

// Closing the window is answered like "EXIT"; losing the focus or going to the background
// saves the profile, since the app may never come back.
void installGoingAway(Game& game) {
    game.appHandlers += game.engine.onAppEvent([&game](engine::AppEvent event) {
        using engine::AppEvent;
        if (event == AppEvent::FocusLost || event == AppEvent::Suspend || event == AppEvent::Quit)
            game.goingAway();
    });
}

void loadLeaderboard(Game& game) {
    game.ld = std::make_shared<kit::leaderboard::Dreamlo>(kit::leaderboard::DreamloServices{
        .engine = game.engine,
        .dialogs = game.dialogs,
        .web = game.web,
        .random = game.random,
        .values = *game.values,
        .documents = game.documents,
        .deviceId = game.deviceId ? game.deviceId() : std::nullopt});
    game.ld->init(game.edit.dreamloPrivate, game.edit.dreamloPublic);
    using kit::c;
    game.ld->setTextColor(c(255), c(255), c(255));
    game.ld->setTextColor2(c(255), c(255), c(255));
    game.ld->setBgColor(c(65), c(192), c(250));
    game.ld->setBgColor2(c(250), c(210), c(65));
    game.ld->setTextSize(50);
}

}  // namespace

void startUp(Game& game) {
    // The settings were loaded when the Game was made. The order below is the game's: the
    // profile exists before the title is shown, the keys work from the title on.
    const engine::ContentMetrics& screen = game.engine.stage().metrics();
    game.values = std::make_shared<kit::Values>(screen, kit::fontMeasure(game.engine.resources()));
    game.particles = measureScreen(screen);
    // No ad network is reachable from a desktop: our own interstitial stands in for one.
    if (game.edit.adsActive)
        game.ad = std::make_shared<kit::Ad>(
            game.engine, std::make_unique<kit::InHouseInterstitial>(game.engine, game.news.get()));
    loadLeaderboard(game);
    // A desktop has no status bar to hide; a phone platform would hide it here. Its window
    // shows the game's icon instead of a generic one.
    game.engine.platform().setWindowIcon(game.engine.resources().assetRoot() / kWindowIcon);
    loadSounds(game);
    game.openProfile();
    game.career.save();
    setFullVolumes(game.audio);
    if (game.ad) game.ad->init(game.edit.adAppKey, false);
    game.engine.scenes().gotoScene(scenes::kTitle);
    tellOfUnreadableProfile(game);
    installBackKey(game);
    if (game.edit.musicEnabled) game.audio.play(game.sndMusic, kMusicChannel, -1);
    installScreenshotKey(game);
    installGoingAway(game);
}

}  // namespace skidline::app
