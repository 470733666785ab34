#pragma once
// What the race runs on elapsed time rather than on driving: the start countdown that turns
// "waiting" into "playing", the race clock, the racing time counted towards the rate prompt
// (`playerData.ratetime`), the engine's volume, the skid marks behind the player's car and the
// two HUD texts (speed and time).
//
// `update` is the first per-frame handler after the frame clock; `countdown` is the last one.

#include "app/game.h"
#include "text/bitmap_text.h"

#include <string>

namespace skidline::race {

// What the first handler reads of the race each frame.
struct HudInputs {
    double frameDelta = 0;
    bool raceOver = false;
    bool engineRevving = false;
    double playerSpeed = 0;
    const engine::DisplayObject* playerCar = nullptr;
    // Skid marks are laid into `skidMarks`, a group inside `backgroundGroup` above its tiles.
    const engine::Group* backgroundGroup = nullptr;
    engine::Group* skidMarks = nullptr;
};

// The speed the HUD shows for a car speed: |floor(0.8 * speed)| km/h.
double shownSpeed(double playerSpeed);
// The race time the HUD shows, in seconds cut (not rounded) to tenths.
double shownTime(double raceTimeMs);

class CountdownHud {
  public:
    static constexpr double kArmingMs = 150;  // from the reset until the countdown counts
    static constexpr double kSkidEveryMs = 50;
    static constexpr double kHudEveryMs = 100;

    explicit CountdownHud(app::Game& game) : game_(game) {}

    // The race's reset: every value to its start value. The scene arms the countdown
    // kArmingMs later.
    void reset();
    void arm() { countdownArmed = true; }

    // Race clock, rate counter and engine volume while playing; skid marks and the HUD always.
    void update(const HudInputs& race);
    // The countdown texts "3", "2", "1", "go!" and the start of the race.
    void countdown(double frameDelta);
    // Takes the speed and time texts off the screen (the race is being left).
    void removeHud();

    bool countdownArmed = false;
    double countdownClock = 0;
    double raceTime = 0;  // ms
    double skidClock = 0;
    double hudClock = 0;
    double engineVolume = 0;

  private:
    void laySkidMark(const engine::DisplayObject& car, const engine::Group& backgroundGroup,
                     engine::Group& skidMarks);
    void refreshHud(double playerSpeed);

    app::Game& game_;
    bool shown_[4] = {};  // "3", "2", "1", "go!"
    text::GlyphList countdownText_, speedText_, timeText_;
    std::shared_ptr<engine::Texture> markTexture_;  // looked up with the first mark
};

}  // namespace skidline::race
