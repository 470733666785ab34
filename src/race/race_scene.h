#pragma once
// The race scene `play`: one race of the player's car against the opponent on the chosen
// track. It builds the background tiles, the level, the player's car and the on-screen
// controls; while shown it runs five handlers every frame, in this order: the frame clock with
// the race clock, skid marks and HUD; the player's driving; the opponent; the camera; the
// countdown. It hands the cars' contacts to the race rules and offers the pause dialog.
//
// The scene is built afresh for every race: leaving it discards every hidden scene, this one
// included. Its timers are cancelled when it is left, so none of them acts on a race that is
// gone, and of two pending changes of scene only the first takes place.

#include "app/game.h"
#include "engine/physics/contact.h"
#include "race/autopilot.h"
#include "race/car_controls.h"
#include "race/countdown_hud.h"
#include "race/opponent_driver.h"
#include "race/player_car.h"
#include "race/race_rules.h"
#include "race/scene_timers.h"
#include "race/touch_controls_fade.h"
#include "tracks/level.h"

#include <memory>
#include <optional>
#include <vector>

namespace skidline::race {

class RaceScene : public engine::Scene {
  public:
    static constexpr const char* kName = "play";

    explicit RaceScene(app::Game& game);
    ~RaceScene() override;

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

    // Puts every per-race value to its start value; `gameState` becomes "waiting" and the
    // countdown is armed 150 ms later.
    void resetRace();
    // The pause button: only while "playing". "QUIT" fades to black over 400 ms and leaves for
    // track selection 700 ms later.
    void pause();

    // The autopilot drives the player's car through the same controls a player uses.
    void setAutopilot(bool on);
    bool autopilot() const { return autopilot_.has_value(); }

    // What the race shows and keeps, for the harness and tests. The level objects are null
    // when the level could not be loaded.
    const RaceRules* rules() const { return rules_.get(); }
    const CountdownHud& hud() const { return hud_; }
    const PlayerCar& car() const { return car_; }
    const OpponentDriver& opponent() const { return opponent_; }
    const std::shared_ptr<engine::Image>& playerCar() const { return playerCar_; }
    const tracks::LevelObjectPtr& enemyCar() const { return enemyCar_; }
    const engine::GroupPtr& backgroundGroup() const { return backgroundGroup_; }
    double frameDelta() const { return frameDelta_; }
    // The waypoints p1 .. pN where they are now.
    std::vector<Point> waypointLoop() const;

  private:
    void buildBackground();
    void buildPlayerCar();
    void findLevelObjects();
    void buildControls();
    void installHandlers();
    void installTouchAreas();

    void frameClock(double now);
    void drivePlayer();
    void driveOpponent();
    void leaveForTracks();

    app::Game& game_;
    SceneTimers timers_;
    std::shared_ptr<tracks::Level> level_;

    engine::GroupPtr backgroundGroup_;
    // The skid marks, in a group of their own at the top of backgroundGroup: a mark comes and
    // goes every 50 ms, and the 2500 tiles need not be searched each time.
    engine::GroupPtr skidMarks_;
    std::vector<std::shared_ptr<engine::Image>> backgroundTiles_;
    std::shared_ptr<engine::Image> playerCar_;
    tracks::LevelObjectPtr playerCoord_, enemyCar_, blockade_, unlock_, finish_;
    std::shared_ptr<engine::Image> acc_, reverseButton_, leftArrow_, rightArrow_, pauseButton_;
    std::shared_ptr<engine::Rect> accArea_, rightArea_, leftArea_;

    double frameDelta_ = 0, lastFrameTime_ = 0;
    PlayerCar car_{CarStats{}};
    CarControls controls_{car_.flags};
    OpponentDriver opponent_{1, 1, 5};
    CountdownHud hud_;
    std::unique_ptr<RaceRules> rules_;
    std::optional<Autopilot> autopilot_;

    engine::Subscriptions whileShown_;
    std::optional<TouchControlsFade> controlsFade_;  // while shown
    bool left_ = false;  // the scene has been left: no more changes of scene from it
};

// The race being run, when the current scene is the race; nullptr otherwise.
RaceScene* currentRace(app::Game& game);

// Registers the scene `play`.
void registerScenes(app::Game& game);

}  // namespace skidline::race
