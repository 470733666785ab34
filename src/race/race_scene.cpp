/*
 * Builds, runs and tears down one race. create loads the level and makes the cars, controls,
 * guides and rules; show installs the handlers and resets the race; hide stops timers and
 * handlers; destroy releases the objects. In each frame the clock comes first, then both cars, the
 * camera, the countdown and the standing, while contacts go to RaceRules and from there to the lap
 * progress. game_.gameState decides whether the cars move. Without a usable level, level_ stays
 * empty and show leads straight back to track selection.
 */
#include "race/race_scene.h"

#include "app/fader.h"
#include "app/scene_names.h"
#include "app/startup.h"
#include "content/cars.h"
#include "content/images.h"
#include "content/tracks.h"
#include "engine/display/texture_painter.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/dialogs.h"
#include "race/camera.h"
#include "tracks/level_keys.h"
#include "tracks/level_loader.h"
#include "tracks/race_check.h"

#include <string>

namespace skidline::race {

namespace {

using engine::physics::Contact;
namespace keys = tracks::keys;

// Makes 2500 tiles in all; buildBackground's offsets of 25 tiles are half of these counts and have
// to change with them.
constexpr int kTileRows = 50, kTileColumns = 50;

constexpr float kTouchAreaAlpha = 0.01f;  // invisible, yet touchable
constexpr float kDimmedAlpha = 0.3f;
constexpr double kRaceFadeInMs = 1000;
constexpr double kQuitFadeMs = 400, kQuitLeaveMs = 700;

// The world the race is built in; the level sets its own iterations when it loads.
constexpr engine::physics::Iterations kRaceIterations{.velocity = 2, .position = 4};

TouchArea areaOf(const engine::DisplayObject& area) {
    return {area.x, area.y, area.contentWidth(), area.contentHeight()};
}

// Shared with hide, which recognises an open pause dialog by this title.
constexpr const char* kPauseTitle = "GAME PAUSED";

// The pause alert: "RESUME" plays on and "QUIT" calls `quit`; any other dismissal leaves the
// race paused. The Back key and the pause button both use it (their QUITs differ). An answer
// that comes once the race has been left does nothing.
void showPauseAlert(app::Game& game, std::function<void()> quit) {
    // The caller sets the state to Paused itself; this only shows the dialog and acts on the
    // answer.
    game.dialogs.showAlert(kPauseTitle, "Game is paused. Resume or quit?", {"RESUME", "QUIT"},
                           [&game, quit = std::move(quit)](engine::ui::AlertAnswer answer) {
                               if (game.engine.scenes().currentName() != RaceScene::kName) return;
                               if (answer == 0)
                                   game.gameState = app::RaceState::Playing;
                               else if (answer == 1)
                                   quit();
                           },
                           // Never dismissed by a stray tap, which would strand a frozen race;
                           // Back goes on racing. It belongs to the race and goes with it.
                           {.modal = true, .backButton = 0, .life = engine::ui::AlertLife::Scene});
}

}  // namespace

RaceScene::RaceScene(app::Game& game)
    : game_(game), timers_(game.engine.animator()), hud_(game), lapHud_(game) {}

RaceScene::~RaceScene() = default;

// ---- building ------------------------------------------------------------------------------

void RaceScene::create() {
    // The track is seen from above, so nothing may pull the bodies down the screen.
    game_.physics.setGravity(0, 0);
    game_.physics.setIterations(kRaceIterations);
    game_.physics.start();

    backgroundGroup_ = engine::Group::make();
    backgroundGroup_->name = "backgroundGroup";
    backgroundGroup_->x = game_.particles.centerX;
    backgroundGroup_->y = game_.particles.centerY;
    // Goes into the view before the level does, so the ground lies beneath the road.
    view()->insert(backgroundGroup_);

    const std::string levelName = "level" + std::to_string(game_.playerData.trackchosen);
    tracks::LevelLoader loader(game_.engine, game_.physics);
    tracks::OpenedLevel opened = loader.openLevel(levelName, view());
    // A level that opens may still miss something a race needs; both cases end in the same error
    // path.
    std::string lack = opened ? tracks::whatARaceLacks(*opened.level) : opened.error;
    if (!lack.empty()) {
        // Nothing to race on: the scene shows nothing and goes back once it is shown. The
        // alert stays over the track selection.
        game_.log.say("race: {}", lack);
        // level_ is not set yet, so destroy would not close this level. It has to be closed here.
        if (opened) opened.level->closeLevel();
        game_.dialogs.showAlert("error", "This track could not be loaded.", {"OK"}, nullptr);
        return;
    }
    level_ = opened.level;
    // Shares the level with the rest of the app; destroy takes it back.
    game_.myLevel = level_;

    // The order matters from here on: buildGuides needs the opponent that findLevelObjects looks
    // up and the controls whose boxes hudBoxes collects, and the rules need the loaded level.
    buildBackground();
    buildPlayerCar();
    findLevelObjects();
    buildControls();
    buildGuides();
    rules_ =
        std::make_unique<RaceRules>(game_, timers_, *level_,
                                    RaceRules::Hooks{.raceTime = [this] { return hud_.raceTime; },
                                                     .leaveForTracks = [this] { leaveForTracks(); },
                                                     .playerCrossingCounts =
                                                         [this] {
                                                             // The progress must be brought up to the cars'
                                                             // present places first, or the lap would be judged
                                                             // by where they stood at the start of the frame.
                                                             followProgress();
                                                             return progress_.playerCrosses();
                                                         }});
}

void RaceScene::buildGuides() {
    // Stays null both without an opponent and when its shown object is not an image.
    const auto* enemyImage =
        enemyCar_ ? dynamic_cast<const engine::Image*>(enemyCar_->shown.get()) : nullptr;
    minimap_ = std::make_unique<Minimap>(game_, *view(), *level_, *playerCar_, enemyImage);
    // A red dot stands for an opponent without a picture of its own.
    const engine::Color enemyColor = enemyImage && enemyImage->texture()
                                         ? engine::averageColor(*enemyImage->texture())
                                         : engine::Color{1, 0.3f, 0.2f, 1};
    // Made after the minimap, because hudBoxes includes the minimap's box only once it exists.
    guides_ = std::make_unique<GuideMarks>(game_, *view(), *level_, enemyColor, hudBoxes());
}

std::vector<ScreenBox> RaceScene::hudBoxes() const {
    std::vector<ScreenBox> boxes;
    auto around = [&boxes](const engine::DisplayObject& shown) {
        // Controls are placed by their centre: one at x 100 that is 60 wide covers 70 to 130. The
        // minimap below is placed by its top left corner instead, so its box starts at x and y.
        const float halfW = shown.contentWidth() / 2, halfH = shown.contentHeight() / 2;
        boxes.push_back({shown.x - halfW, shown.y - halfH, shown.x + halfW, shown.y + halfH});
    };
    for (const auto& control : {acc_, reverseButton_, leftArrow_, rightArrow_, pauseButton_})
        if (control) around(*control);
    if (minimap_ && minimap_->shown()) {
        const engine::DisplayObject& map = minimap_->picture();
        boxes.push_back({map.x, map.y, map.x + map.contentWidth(), map.y + map.contentHeight()});
    }
    // The HUD's lines of text: speed at the top left, time and below it lap and position at
    // the top right.
    const app::ScreenMetrics& m = game_.particles;
    // Fixed boxes rather than measured ones: they have to be changed by hand when the HUD's text
    // moves or grows.
    boxes.push_back({m.screenLeft + 20, m.screenTop + 20, m.screenLeft + 480, m.screenTop + 100});
    boxes.push_back({m.screenRight - 460, m.screenTop + 20, m.screenRight, m.screenTop + 175});
    return boxes;
}

void RaceScene::buildBackground() {
    auto texture = game_.engine.resources().image(
        content::imageFile(content::track(game_.playerData.trackchosen).tile));
    // Without a texture the size is 0, and the tiles all fall on one spot.
    const float w = texture ? static_cast<float>(texture->width()) : 0;
    const float h = texture ? static_cast<float>(texture->height()) : 0;
    const float cx = game_.particles.centerX, cy = game_.particles.centerY;
    backgroundTiles_.reserve(kTileRows * kTileColumns);
    for (int r = 1; r <= kTileRows; ++r) {
        for (int c = 1; c <= kTileColumns; ++c) {
            auto tile = engine::Image::make(texture);
            tile->staticRotation = true;
            // In the group's own coordinates.
            tile->x = cx - 25 * w + static_cast<float>(c) * w;
            tile->y = cy - 25 * h + static_cast<float>(r) * h;
            backgroundGroup_->insert(tile);
            backgroundTiles_.push_back(tile);
        }
    }
    // Added after the tiles so the marks are drawn over them, and inside the group so they move
    // along with the ground.
    skidMarks_ = engine::Group::make();
    skidMarks_->name = "skidMarks";
    backgroundGroup_->insert(skidMarks_);
}

void RaceScene::buildPlayerCar() {
    playerCoord_ = level_->findLayerObject(keys::kLayerPlayer, keys::kStartMarker);
    const std::string image = content::imageFile(content::car(game_.playerData.chosen).image);
    playerCar_ = engine::Image::make(game_.engine.resources().image(image), content::kShownWidth,
                                     content::kShownHeight);
    playerCar_->name = "playerCar";
    // The marker only gives the place. Its rotation is not taken over, so the car starts with the
    // heading a new image has.
    if (playerCoord_) {
        playerCoord_->shown->alpha = 0;
        playerCar_->x = playerCoord_->shown->x;
        playerCar_->y = playerCoord_->shown->y;
    }
    view()->insert(playerCar_);

    engine::physics::FixtureDef outline;
    outline.shape = engine::physics::ShapeKind::Polygon;
    outline.vertices.assign(content::kOutline.begin(), content::kOutline.end());
    outline.density = 1;
    outline.friction = 0;
    outline.bounce = 0;
    engine::physics::BodyDef body;
    body.type = engine::physics::BodyType::Dynamic;
    body.fixtures = {outline};
    // drivePlayer writes the position itself in each frame, so the body must follow the picture
    // rather than keep a velocity.
    body.isMovedByPosition = true;
    game_.physics.addBody(playerCar_, body);
}

void RaceScene::findLevelObjects() {
    path_ = level_->layer(keys::kLayerPath);
    // Gathered once here, then moved by centreCamera in each frame.
    cameraMoved_ = cameraMovedObjects(*level_);
    enemyCar_ = level_->findLayerObject(keys::kLayerEnemy, keys::kOpponent);
    // The race moves both cars by position only: the opponent's body is made again from the
    // level's description as one that keeps no velocity of its own.
    if (enemyCar_ && enemyCar_->body) {
        // A copy, so the level's own description stays as it was loaded.
        engine::physics::BodyDef body = *enemyCar_->body;
        body.isMovedByPosition = true;
        game_.physics.removeBody(enemyCar_->shown.get());
        game_.physics.addBody(enemyCar_->shown, body);
    }
    blockade_ = level_->findLayerObject(keys::kLayerObjects, keys::kBlockade);
    unlock_ = level_->findLayerObject(keys::kLayerObjects, keys::kUnlockBar);
    finish_ = level_->findLayerObject(keys::kLayerObjects, keys::kFinishLine);
    // Only the pictures are hidden. The bodies stay, so the blockade still blocks and the unlock
    // line still reports contacts.
    if (blockade_) blockade_->shown->alpha = 0;
    if (unlock_) unlock_->shown->alpha = 0;
    if (finish_) {
        // Above every other level object, below the car and the controls made after it.
        finish_->shown->toFront();
        // Barely visible for the first lap; RaceRules fades it to full alpha after the player's
        // first counted crossing.
        finish_->shown->alpha = 0.01f;
    }
}

void RaceScene::buildControls() {
    const app::ScreenMetrics& m = game_.particles;
    auto picture = [this](const char* name, float x, float y) {
        auto image =
            engine::Image::make(game_.engine.resources().image("Images/" + std::string(name)));
        image->name = name;
        image->x = x;
        image->y = y;
        view()->insert(image);
        return image;
    };
    auto touchArea = [this](const engine::DisplayObject& over, float widths, float heights) {
        // Sized in multiples of the picture, so the area grows with it: the accelerator's is four
        // pictures wide and two high.
        auto area = engine::Rect::make(widths * over.width(), heights * over.height());
        area->x = over.x;
        area->y = over.y;
        area->alpha = kTouchAreaAlpha;
        // Nothing to see: a transparent fill is never drawn, yet the area takes touches.
        area->fill = {1, 1, 1, 0};
        view()->insert(area);
        return area;
    };

    acc_ = picture("acc.png", m.screenRight - 150, m.screenBottom - 180);
    // Shares the accelerator's column, halfway up the screen.
    reverseButton_ = picture("reverse.png", acc_->x, m.centerY);
    reverseButton_->alpha = kDimmedAlpha;
    leftArrow_ = picture("arrow.png", m.screenLeft + 150, m.screenBottom - 180);
    // One picture serves both arrows; the left one is the right one turned round.
    leftArrow_->rotation = 180;
    rightArrow_ = picture("arrow.png", m.screenLeft + 440, m.screenBottom - 180);
    // Areas are added after the pictures they cover and so lie above them, which is why
    // installTouchAreas has to let some touches through.
    accArea_ = touchArea(*acc_, 4, 2);
    accArea_->name = "acc_area";
    rightArea_ = touchArea(*rightArrow_, 2.5f, 2);
    rightArea_->name = "right_area";
    leftArea_ = touchArea(*leftArrow_, 2.5f, 2);
    leftArea_->name = "left_area";
    pauseButton_ = picture("pause.png", m.centerX, 0);
    // Placed only now because the picture's height is needed to leave 10 units between its upper
    // edge and the screen's.
    pauseButton_->y = m.screenTop + pauseButton_->height() / 2 + 10;
    pauseButton_->alpha = kDimmedAlpha;
}

// ---- showing -------------------------------------------------------------------------------

void RaceScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // Stops a fade still running from the last scene and puts the fader over the objects
        // create has just added, so the race can fade in from it.
        if (game_.fader) {
            game_.engine.animator().cancelAll(game_.fader.get());
            game_.fader->toFront();
        }
        // Steering and accelerating at once takes two fingers. hide switches this off again.
        game_.engine.input().setMultitouch(true);
        return;
    }
    // create gave up on the level, so there are no rules, cars or controls, and neither
    // installHandlers nor resetRace may run.
    if (!level_) {
        app::fadeIn(game_, kRaceFadeInMs);
        leaveForTracks();
        return;
    }
    installHandlers();
    app::fadeIn(game_, kRaceFadeInMs);
    resetRace();
    game_.playSound(game_.sndEngine, app::kEngineChannel, -1);
}

void RaceScene::installHandlers() {
    engine::Engine& engine = game_.engine;
    // Registered first because the later frame handlers use the frameDelta_ it works out. The
    // subscriptions are kept in whileShown_, and hide drops them together.
    whileShown_ +=
        engine.onFrame([this](const engine::FrameEvent& frame) { frameClock(frame.time); });
    whileShown_ += engine.onFrame([this](const engine::FrameEvent&) { drivePlayer(); });
    whileShown_ += engine.onFrame([this](const engine::FrameEvent&) { driveOpponent(); });
    whileShown_ += game_.physics.onContact(playerCar_, [this](const Contact& contact) {
        // Compared afterwards because a touch of the finish line does not have to count: the rules
        // may turn the crossing down.
        const int crossings = rules_->playerFinishCount;
        rules_->playerContact(contact.phase, level_->objectOf(contact.other).get());
        // The lap shows in the frame it is counted.
        if (rules_->playerFinishCount != crossings) showLap(0);
    });
    if (enemyCar_)
        whileShown_ += game_.physics.onContact(enemyCar_->shown, [this](const Contact& contact) {
            // Lap progress follows the rules' count, so the two cannot drift apart.
            const int crossings = rules_->enemyFinishCount;
            rules_->enemyContact(contact.phase, level_->objectOf(contact.other).get(), opponent_);
            if (rules_->enemyFinishCount != crossings) progress_.enemyCrosses();
        });
    // Comes after both cars have moved, so the world is centred on where the player's car is now.
    whileShown_ += engine.onFrame([this](const engine::FrameEvent&) {
        centreCamera(game_.particles, *playerCar_, *backgroundGroup_, cameraMoved_);
    });
    whileShown_ +=
        engine.onFrame([this](const engine::FrameEvent&) { hud_.countdown(frameDelta_); });
    // Comes after the camera, so that the guides and the map's dots are worked out from the places
    // the frame will show.
    whileShown_ += engine.onFrame([this](const engine::FrameEvent&) { showStanding(); });
    installTouchAreas();

    // Keys and game controllers set the same flags as the touch areas; a controller's Start is
    // the Back key.
    whileShown_ += engine.input().onKey([this](const engine::KeyEvent& key) {
        // Sent back through the input as a Back key, so that a controller's Start takes the same
        // path as the key itself.
        if (auto back = asBackKey(key)) return game_.engine.input().key(*back);
        return controls_.key(key);
    });
    // After the five handlers of the race: the pictures of the touch controls fade while the
    // player drives by keys.
    controlsFade_.emplace(
        engine, std::vector<engine::ObjectPtr>{acc_, reverseButton_, leftArrow_, rightArrow_});
    whileShown_ +=
        engine.onFrame([this](const engine::FrameEvent&) { controlsFade_->apply(frameDelta_); });
    // Going away mid-race pauses it as the Back key does, so the cars wait for the player.
    whileShown_ += game_.onGoingAway([this] {
        // A race already paused has its dialog open; calling onBack again would ask for a second
        // one.
        if (game_.gameState != app::RaceState::Paused) onBack();
    });
}

void RaceScene::installTouchAreas() {
    // A touch on a control's picture belongs to that control, even where a larger control's
    // invisible area lies over it (the accelerator's over the reverse button's lower part, the
    // left arrow's over the right arrow's edge): the area lets it through to the control
    // below. The finger that held this area's control and slid onto the picture lets go.
    const std::vector<const engine::DisplayObject*> pictures = {
        acc_.get(), reverseButton_.get(), leftArrow_.get(), rightArrow_.get(), pauseButton_.get()};
    auto area = [this, pictures](const std::shared_ptr<engine::Rect>& rect, Control control,
                                 const engine::DisplayObject& own) {
        whileShown_ +=
            rect->onTouch([this, rect, control, pictures, &own](const engine::TouchEvent& touch) {
                // The id of the finger holding this control, or 0 when none does. It tells a
                // finger that slid off this control from another one that merely passes over the
                // picture.
                int& holder = controlTouch_[static_cast<size_t>(control)];
                for (const engine::DisplayObject* picture : pictures) {
                    // The control's own picture lies under its area too and must not turn the
                    // touch away.
                    if (picture == &own || !picture->hitTest(touch.x, touch.y)) continue;
                    if (touch.id == holder && touch.phase != engine::TouchPhase::Began) {
                        // Passed on as an end of touch, or the control would stay held while its
                        // finger is on another picture.
                        controls_.touch(control, engine::TouchPhase::Ended, touch.x, touch.y,
                                        areaOf(*rect));
                        holder = 0;
                    }
                    return false;
                }
                controls_.touch(control, touch.phase, touch.x, touch.y, areaOf(*rect));
                // Asked after the touch was handled, as controls_ decides whether the finger still
                // holds the control, for instance after it has left the area.
                holder = controls_.held(control) ? touch.id : 0;
                return true;
            });
    };
    area(accArea_, Control::Accelerator, *acc_);
    area(rightArea_, Control::Right, *rightArrow_);
    area(leftArea_, Control::Left, *leftArrow_);
    whileShown_ += pauseButton_->onTap([this](const engine::TapEvent&) {
        pause();
        return true;
    });
    whileShown_ += reverseButton_->onTouch([this](const engine::TouchEvent& touch) {
        controls_.touchReverse(touch.phase);
        return true;
    });
}

void RaceScene::resetRace() {
    frameDelta_ = 0;
    lastFrameTime_ = 0;
    const app::PlayerData& profile = game_.playerData;
    // Also puts the car back into forward gear and to speed 0, with the handling of the chosen
    // car's present ratings.
    car_.reset(profile.ratingsOf(profile.chosen));
    // Assigned in place, so the contact handler that passes opponent_ to the rules goes on using
    // the right object. The target returns to waypoint 1.
    opponent_ = OpponentDriver(game_.career.currentMission(), game_.edit.difficulty_modifier,
                               game_.edit.max_missions);
    // Forgets the waypoint looked up for an earlier target.
    opponentTarget_ = {};
    hud_.reset();
    rules_->reset();
    // Both cars must stand at their start places here, because the start gap that ranks them is
    // measured from these.
    progress_.start(waypointLoop(), {playerCar_->x, playerCar_->y}, enemyPlace());
    lapHud_.reset();
    guides_->reset();
    // The waypoints are hidden, yet their positions still guide the opponent, the lap progress and
    // the way back.
    if (path_)
        for (auto& waypoint : path_->objects) waypoint->shown->alpha = 0;
    // Neither car moves in this state, as both drive functions return unless the race is Playing.
    game_.gameState = app::RaceState::Waiting;
    // Runs through timers_, so leaving the scene before the delay is over cancels it.
    timers_.after(CountdownHud::kArmingMs, [this] { hud_.arm(); });
}

// ---- the frame -----------------------------------------------------------------------------

void RaceScene::frameClock(double now) {
    frameDelta_ = now - lastFrameTime_;
    lastFrameTime_ = now;
    // Where the physics left both cars after the last step.
    followProgress();
    // Runs before the cars are driven, so the HUD gets the speed the previous frame left.
    hud_.update({.frameDelta = frameDelta_,
                 .raceOver = rules_->raceOver,
                 .engineRevving = car_.flags.engineRevving,
                 .playerSpeed = car_.playerSpeed,
                 .playerCar = playerCar_.get(),
                 .backgroundGroup = backgroundGroup_.get(),
                 .skidMarks = skidMarks_.get()});
}

void RaceScene::drivePlayer() {
    if (game_.gameState != app::RaceState::Playing) return;
    Pose pose{playerCar_->x, playerCar_->y, playerCar_->rotation};
    // The autopilot gets the controls before car_.drive runs, so what it presses can act in this
    // same frame.
    if (autopilot_) {
        // Collected anew in each frame because the camera shifts the waypoints. The member vector
        // is reused, which saves allocating one each time.
        collectWaypoints(waypoints_);
        autopilot_->drive(frameDelta_, pose, car_, waypoints_, controls_);
    }
    // Road and obstacle flags come from the contacts reported so far, so ground the car reaches
    // with this move counts from a later frame.
    DriveResult shown =
        car_.drive(frameDelta_, rules_->playerOnRoad, rules_->playerOnObstacle, pose);
    playerCar_->x = static_cast<float>(pose.x);
    playerCar_->y = static_cast<float>(pose.y);
    playerCar_->rotation = static_cast<float>(pose.rotation);
    // drive reports the alpha on each call, so the button follows the gear whichever input changed
    // it.
    reverseButton_->alpha = shown.reverseButtonAlpha;
}

void RaceScene::driveOpponent() {
    if (game_.gameState != app::RaceState::Playing || !enemyCar_) return;
    // Without a path layer the count is 0; the opponent's target starts at 1, so its drive returns
    // before it moves.
    const int waypointCount = path_ ? static_cast<int>(path_->objects.size()) : 0;
    // Looked up by name only when the opponent takes the next waypoint as its target.
    if (opponentTarget_.number != opponent_.enemyTarget) {
        opponentTarget_.number = opponent_.enemyTarget;
        opponentTarget_.waypoint =
            level_->findLayerObject(keys::kLayerPath, opponent_.targetName());
    }
    // The object is remembered but its position is read each time, since the camera moves it. It
    // stays empty when the level has no such waypoint, and the opponent then drives straight on.
    std::optional<Point> waypoint;
    if (const tracks::LevelObject* target = opponentTarget_.waypoint.get())
        waypoint = Point{target->shown->x, target->shown->y};
    engine::DisplayObject& shown = *enemyCar_->shown;
    Pose pose{shown.x, shown.y, shown.rotation};
    opponent_.drive(frameDelta_, waypoint, rules_->enemyOnRoad, rules_->enemyFinishCount,
                    waypointCount, pose);
    shown.x = static_cast<float>(pose.x);
    shown.y = static_cast<float>(pose.y);
    shown.rotation = static_cast<float>(pose.rotation);
}

std::optional<Point> RaceScene::enemyPlace() const {
    if (!enemyCar_) return std::nullopt;
    return Point{enemyCar_->shown->x, enemyCar_->shown->y};
}

void RaceScene::followProgress() {
    // Without waypoints there is no loop to follow, and the progress stays as start left it.
    if (!path_ || path_->objects.empty()) return;
    // The loop is kept relative to its first waypoint, whose present place shows how far the
    // camera has moved the world.
    const engine::DisplayObject& first = *path_->objects.front()->shown;
    progress_.follow({first.x, first.y}, {playerCar_->x, playerCar_->y}, enemyPlace());
}

void RaceScene::showLap(double frameDelta) {
    lapHud_.update({.frameDelta = frameDelta,
                    .playing = game_.gameState == app::RaceState::Playing,
                    .raceOver = rules_->raceOver,
                    .enemyFinished = rules_->enemyFinished,
                    .playerFinishCount = rules_->playerFinishCount,
                    .position = progress_.position(),
                    .loopChange = progress_.player().lastChange()});
}

void RaceScene::showStanding() {
    showLap(frameDelta_);
    const bool playing = game_.gameState == app::RaceState::Playing;
    const Point car{playerCar_->x, playerCar_->y};
    // The car's own place stands in while no way back is needed.
    Point wayBack = car;
    // On the road the way back is not shown, so it is not looked for.
    if (!rules_->playerOnRoad && path_ && !path_->objects.empty()) {
        const engine::DisplayObject& first = *path_->objects.front()->shown;
        // Loop points are relative to the first waypoint: with that at (300, 200), a loop point of
        // (50, -20) lies at (350, 180) on the screen.
        const Point onLoop = progress_.loop().pointAt(progress_.player().along());
        wayBack = {first.x + onLoop.x, first.y + onLoop.y};
    }
    guides_->update({.frameDelta = frameDelta_,
                     .playing = playing,
                     .onRoad = rules_->playerOnRoad,
                     .car = car,
                     .wayBack = wayBack,
                     .enemy = enemyPlace()});
    minimap_->update(car, enemyPlace());
}

std::vector<Point> RaceScene::waypointLoop() const {
    std::vector<Point> loop;
    collectWaypoints(loop);
    return loop;
}

void RaceScene::collectWaypoints(std::vector<Point>& loop) const {
    // Emptied first because drivePlayer passes the same vector each frame. The layer's object
    // order is taken as the driving order, and without a path the result is empty.
    loop.clear();
    if (path_)
        for (const auto& waypoint : path_->objects)
            loop.push_back({waypoint->shown->x, waypoint->shown->y});
}

// ---- pausing and leaving -------------------------------------------------------------------

void RaceScene::pause() {
    // Ignores the button during the countdown and while a pause dialog is already open.
    if (game_.gameState != app::RaceState::Playing) return;
    game_.gameState = app::RaceState::Paused;
    showPauseAlert(game_, [this] {
        app::fadeOut(game_, kQuitFadeMs);
        // The scene changes 300 ms after the 400 ms fade has ended. Capturing this holds because
        // showPauseAlert drops answers that come after the race was left, and hide cancels the
        // timer.
        timers_.after(kQuitLeaveMs, [this] { leaveForTracks(); });
    });
}

void RaceScene::onBack() {
    // Unlike pause, this does not ask for the current state, so it also works before the race has
    // started.
    game_.gameState = app::RaceState::Paused;
    app::Game& game = game_;  // the answer may come after the race has been left
    showPauseAlert(game, [&game] {
        app::fadeOut(game);
        game.engine.scenes().gotoScene(app::scenes::kTracks);
    });
}

void RaceScene::setAutopilot(bool on) {
    if (on && !autopilot_) {
        autopilot_.emplace();
        const std::vector<Point> loop = waypointLoop();
        // The map is built once and kept when the autopilot goes off. It is anchored to the first
        // waypoint, so it needs a level with at least one.
        if (!driveMap_ && level_ && !loop.empty()) {
            driveMap_ = std::make_shared<DriveMap>(driveMapOf(*level_, game_.physics, loop[0]));
            if (driveMap_->empty())
                game_.log.say(
                    "autopilot: the track is too large for a map of where to drive; "
                    "off the road it only heads for the road");
        }
        if (driveMap_ && !driveMap_->empty())
            autopilot_->useMap(driveMap_, [this] {
                // The way is open when the level has no blockade or once RaceRules has removed its
                // body; the hidden picture says nothing about it.
                return !blockade_ || !game_.physics.hasBody(blockade_->shown.get());
            });
    }
    if (!on && autopilot_) {
        // Must come before the reset, so the autopilot can let go of the controls it holds.
        autopilot_->stop(controls_);
        autopilot_.reset();
    }
}

void RaceScene::leaveForTracks() {
    // Completing the race and quitting can each have a timer running; only the first to arrive
    // changes the scene.
    if (left_) return;
    left_ = true;
    game_.engine.scenes().gotoScene(app::scenes::kTracks);
}

void RaceScene::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        // Covers ways out that skip leaveForTracks, such as the QUIT of the Back key, so that it
        // cannot ask for a second change.
        left_ = true;
        // Pending timers and the handlers below call into this scene and its rules, so both must
        // be gone before destroy takes those apart.
        timers_.cancelAll();
        whileShown_.clear();
        // Only after whileShown_ is cleared, as one of its frame handlers uses controlsFade_.
        controlsFade_.reset();
        game_.engine.input().setMultitouch(false);
        hud_.removeHud();
        lapHud_.remove();
        // Saved here so that coins, best time and unlocks are kept whichever way the race was
        // left.
        game_.career.save();
        // Only an alert with the pause title is closed; others, such as the rate prompt, may stay
        // open over the next screen.
        game_.audio.stop(app::kEngineChannel);
        // A pause dialog left open would otherwise stand over the next screen.
        if (auto open = game_.dialogs.openAlert(); open && open->title == kPauseTitle)
            game_.dialogs.dismissAlert();
    }
    game_.engine.scenes().removeHidden();
}

void RaceScene::destroy() {
    // The group takes its tiles and skid marks with it, at once rather than one search of its
    // 2500 children per tile.
    if (backgroundGroup_) backgroundGroup_->removeSelf();
    backgroundTiles_.clear();
    // Each may be null: after a failed load create returned before making them.
    for (const engine::ObjectPtr& object : std::initializer_list<engine::ObjectPtr>{
             acc_, rightArrow_, leftArrow_, playerCar_, rightArea_, leftArea_, accArea_,
             pauseButton_, reverseButton_})
        if (object) object->removeSelf();
    // The rules hold a reference to the level and pointers to its objects, and the guides and the
    // map were built from it, so they go before it is closed.
    rules_.reset();
    guides_.reset();
    minimap_.reset();
    path_ = nullptr;
    cameraMoved_.clear();
    opponentTarget_ = {};
    if (level_) level_->closeLevel();
    // Cleared only while it is still this race's level, so a level set by someone else since then
    // stays.
    if (game_.myLevel == level_) game_.myLevel.reset();
    level_.reset();
    // The counterpart to the start in create, left until the objects with bodies have been
    // removed.
    game_.physics.stop();
}

RaceScene* currentRace(app::Game& game) {
    // The name rules out other scenes first; the cast then gives null should the scene of that
    // name not be a RaceScene.
    if (game.engine.scenes().currentName() != RaceScene::kName) return nullptr;
    return dynamic_cast<RaceScene*>(game.engine.scenes().current());
}

void registerScenes(app::Game& game) {
    // Only the recipe is stored: each call makes a new RaceScene. It keeps a reference to game,
    // which therefore has to outlive the scene list.
    game.engine.scenes().add(RaceScene::kName,
                             [&game] { return std::make_unique<RaceScene>(game); });
}

}  // namespace skidline::race
