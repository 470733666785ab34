#pragma once
// The race scene `play`: one race of the player's car against the opponent on the chosen
// track. It builds the background tiles, the level, the player's car and the on-screen
// controls; while shown it runs five handlers every frame, in this order: the frame clock with
// the race clock, skid marks and HUD; the player's driving; the opponent; the camera; the
// countdown. It hands the cars' contacts to the race rules and offers the pause dialog.
//
// After the countdown further handlers show the lap, the position, the map's dots and the
// pointers to the way back and to the opponent, and fade the touch controls while keys drive.
//
// The scene is built afresh for every race: leaving it discards every hidden scene, this one
// included. Its timers are cancelled when it is left, so none of them acts on a race that is
// gone, and of two pending changes of scene only the first takes place.

#include "app/game.h"
#include "app/scene_names.h"
#include "engine/physics/contact.h"
#include "race/autopilot.h"
#include "race/car_controls.h"
#include "race/countdown_hud.h"
#include "race/guide_marks.h"
#include "race/lap_hud.h"
#include "race/minimap.h"
#include "race/opponent_driver.h"
#include "race/player_car.h"
#include "race/race_progress.h"
#include "race/race_rules.h"
#include "race/scene_timers.h"
#include "race/touch_controls_fade.h"
#include "tracks/level.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace skidline::race {

class RaceScene : public engine::Scene {
  public:
    static constexpr const char* kName = app::scenes::kRace;

    explicit RaceScene(app::Game& game);
    ~RaceScene() override;

    void create() override;
    void show(engine::Phase phase) override;
    void hide(engine::Phase phase) override;
    void destroy() override;

    // Puts every per-race value to its start value; `gameState` becomes waiting and the
    // countdown is armed 150 ms later.
    void resetRace();
    // The pause button: only while playing. "QUIT" fades to black over 400 ms and leaves for
    // track selection 700 ms later.
    void pause();
    // The Back key pauses the race whatever its state. "RESUME" plays on; "QUIT" starts the
    // fade to black and changes to track selection at once. Going away mid-race does the same.
    void onBack() override;

    // The autopilot drives the player's car through the same controls a player uses.
    void setAutopilot(bool on);
    bool autopilot() const { return autopilot_.has_value(); }
    // Whether the autopilot is finding its way back to the road.
    bool autopilotFindingWayBack() const { return autopilot_ && autopilot_->findingWayBack(); }

    // What the race shows and keeps, for the harness and tests. The level objects are null
    // when the level could not be loaded.
    const RaceRules* rules() const { return rules_.get(); }
    const CountdownHud& hud() const { return hud_; }
    const PlayerCar& car() const { return car_; }
    const OpponentDriver& opponent() const { return opponent_; }
    const RaceProgress& progress() const { return progress_; }
    const LapHud& lapHud() const { return lapHud_; }
    const GuideMarks* guides() const { return guides_.get(); }
    // The map of the track in the corner; null when the level has no road.
    Minimap* minimap() { return minimap_.get(); }
    const Minimap* minimap() const { return minimap_.get(); }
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
    // The map in the corner and the pointers at the screen's edge.
    void buildGuides();
    // What the pointers at the screen's edge keep clear of: the controls, the map and the HUD.
    std::vector<ScreenBox> hudBoxes() const;
    void installHandlers();
    void installTouchAreas();
    // The waypoints where they are now, into `loop`, whose room is kept from frame to frame.
    void collectWaypoints(std::vector<Point>& loop) const;

    void frameClock(double now);
    void drivePlayer();
    void driveOpponent();
    void leaveForTracks();
    std::optional<Point> enemyPlace() const;
    // Both cars' progress along the loop, from where they are now.
    void followProgress();
    // Lap, position and the pointers, once the camera has placed everything this frame.
    void showStanding();
    // The lap, the position and "wrong way!", counting `frameDelta` towards the latter.
    void showLap(double frameDelta);

    app::Game& game_;
    SceneTimers timers_;
    std::shared_ptr<tracks::Level> level_;
    const tracks::Layer* path_ = nullptr;              // the level's waypoints, while it is open
    std::vector<engine::DisplayObject*> cameraMoved_;  // while the level is open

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
    PlayerCar car_{content::Ratings{}};
    CarControls controls_{car_.flags};
    // Per control (by Control), the touch that holds it now; 0 for none.
    std::array<int, 3> controlTouch_{};
    OpponentDriver opponent_{1, 1, 5};
    // The waypoint the opponent heads for, found once per target number.
    struct OpponentTarget {
        int number = -1;  // none yet
        tracks::LevelObjectPtr waypoint;
    } opponentTarget_;
    std::vector<Point> waypoints_;  // for the autopilot, refilled every frame
    CountdownHud hud_;
    std::unique_ptr<RaceRules> rules_;
    RaceProgress progress_;
    LapHud lapHud_;
    std::unique_ptr<GuideMarks> guides_;
    std::unique_ptr<Minimap> minimap_;
    std::optional<Autopilot> autopilot_;
    // Where the car can drive, for the autopilot; made the first time it is switched on.
    std::shared_ptr<const DriveMap> driveMap_;

    engine::Subscriptions whileShown_;
    std::optional<TouchControlsFade> controlsFade_;  // while shown
    bool left_ = false;  // the scene has been left: no more changes of scene from it
};

// The race being run, when the current scene is the race; nullptr otherwise.
RaceScene* currentRace(app::Game& game);

// Registers the scene `play`.
void registerScenes(app::Game& game);

}  // namespace skidline::race
