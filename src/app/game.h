#pragma once
// The game's shared state: what the game's design calls its globals, held in one context that
// main (or a test) builds and passes by reference. Member names follow the design (`edit`,
// `particles`, `playerData`, `fader`, `gameState`, `myLevel`, `ad`, the three sounds,
// `playSound`), so the screens and the race read like the design describes them.
//
// The Game is the engine services it runs on (a Services) plus the game's state; the services
// are owned by the Runtime that builds the Game, and outlive it.

#include "app/career.h"
#include "app/player_data.h"
#include "app/race_state.h"
#include "app/screen_metrics.h"
#include "app/settings.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace skidline::engine {
class WebClient;
class Random;
class DateTimeSource;
class UrlOpener;
namespace ui {
class Dialogs;
}
namespace physics {
class World;
}
}  // namespace skidline::engine

namespace skidline::text {
class BitmapText;
}
namespace skidline::tracks {
class Level;
}
namespace skidline::kit {
class Values;
class Ad;
class Achievements;
class NewsSource;
namespace leaderboard {
class Dreamlo;
}
}  // namespace skidline::kit

namespace skidline::app {

class ProfileStore;

// The engine services a Game runs on, owned by the Runtime.
struct Services {
    engine::Log& log;
    engine::Engine& engine;
    engine::ui::Dialogs& dialogs;
    engine::physics::World& physics;
    engine::Audio& audio;
    engine::WebClient& web;
    engine::Random& random;
    const engine::DateTimeSource& clock;
    engine::UrlOpener& urls;
    const std::filesystem::path documents;  // the app's documents folder
};

// Every service is a member of the Game by its own name (`game.engine`, `game.dialogs`, ...).
class Game : public Services {
  public:
    // `edit` is given whole: the settings are fixed before the Game exists; startUp() does the
    // rest of the start.
    Game(const Services& services, Settings settings);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Shared game state, named as the game's design names it. This is the shared contract:
    // add members, don't rename them.
    const Settings edit;
    ScreenMetrics particles;
    PlayerData playerData;
    std::shared_ptr<engine::Rect> fader;  // made by the title screen (makeFader), never removed
    RaceState gameState = RaceState::Waiting;  // the race being run
    std::shared_ptr<tracks::Level> myLevel;
    std::shared_ptr<kit::Values> values;  // tovLib.values
    // What the in-house interstitial shows: the game's news, given by the screens when they
    // are registered (none: the interstitial shows its picture).
    std::shared_ptr<kit::NewsSource> news;
    std::shared_ptr<kit::Ad> ad;                    // tovLib.ad, only when edit.adsActive
    std::shared_ptr<kit::leaderboard::Dreamlo> ld;  // tovLib.dreamlo, loaded by start-up
    // tovLib.achievements: no screen of the game uses it; loadAchievements() makes it on
    // first use (the harness, the showcase).
    std::shared_ptr<kit::Achievements> achievements;
    kit::Achievements& loadAchievements();
    std::shared_ptr<text::BitmapText> text;  // displayText / removeText
    // The rules of progress over `playerData`; it saves through saveProfile().
    Career career{playerData, edit, [this] { return saveProfile(); }};

    // The sounds (loaded by start-up). `sndMusic` is streamed.
    engine::Sound sndEngine, sndClick, sndMusic;
    // Plays `sound` on `channel`, repeated `loops` more times (-1: until stopped), when and
    // only when `edit.soundsEnabled`; otherwise does nothing.
    void playSound(engine::Sound sound, int channel, int loops);

    // `playerData.save`: writes the whole profile to "playerData.txt". False, with a console
    // line, when it cannot be written; the player is told the first time (profile_notices.h).
    bool saveProfile();
    // Loads the profile from its file, or gives it every default (see ProfileStore::open).
    void openProfile();
    const std::filesystem::path& profileFile() const;
    const ProfileStore& profile() const;

    // `ld`'s `ok()`, and the achievements list's when that is loaded: true while neither
    // overlay shows anything, so the Back key is the screen's.
    bool overlaysIdle() const;

    // The device's identifier as the leaderboard reads it when it makes a new identity: the
    // engine's digest made for this game. Tests put their own here before start-up.
    std::function<std::optional<std::string>()> deviceId;

    // The app is going away: the window lost the focus, the app went to the background, or
    // it is closing. Listeners run first (the race pauses), then the profile is saved.
    engine::Subscription onGoingAway(std::function<void()> listener);
    void goingAway();

    // Handlers installed for the life of the app (the key handlers, app events).
    engine::Subscriptions appHandlers;

  private:
    std::unique_ptr<ProfileStore> profile_;
    bool toldOfFailedSave_ = false;
    engine::HandlerList<std::function<void()>> goingAwayListeners_;
};

}  // namespace skidline::app
