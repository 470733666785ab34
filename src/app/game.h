#pragma once
// The game's shared state: what the game's design calls its globals, held in one context that
// main (or a test) builds and passes by reference. Member names follow the design (`edit`,
// `particles`, `playerData`, `fader`, `gameState`, `myLevel`, `ad`, the three sounds), so the
// screens and the race read like the design describes them.
//
// The engine services are owned by whoever builds the Game and must outlive it.

#include "app/player_data.h"
#include "app/screen_metrics.h"
#include "app/settings.h"
#include "engine/engine.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace skidline::engine {
class Audio;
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
}  // namespace skidline::kit

namespace skidline::app {

// The engine services a Game runs on.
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
    std::filesystem::path documents;  // the app's documents folder
};

class Game {
  public:
    explicit Game(Services services);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Engine services.
    engine::Log& log;
    engine::Engine& engine;
    engine::ui::Dialogs& dialogs;
    engine::physics::World& physics;
    engine::Audio& audio;
    engine::WebClient& web;
    engine::Random& random;
    const engine::DateTimeSource& clock;
    engine::UrlOpener& urls;
    const std::filesystem::path documents;

    // Shared game state, named as the game's design names it. This is the shared contract:
    // add members, don't rename them.
    Settings edit;
    ScreenMetrics particles;
    PlayerData playerData;
    std::shared_ptr<engine::Rect> fader;  // made by the title screen, lives until the end
    std::string gameState = "waiting";    // the race: "waiting", "playing", "paused"
    std::shared_ptr<tracks::Level> myLevel;
    std::unique_ptr<kit::Ad> ad;             // only when edit.adsActive
    std::unique_ptr<text::BitmapText> text;  // displayText / removeText
    // Sounds, playSound, saving the profile and the rest: see the app module's headers.
};

}  // namespace skidline::app
