#pragma once
// The race's standing on the heads-up display, beside the speed and time texts: "lap 1/2" or
// "lap 2/2" and "1st" or "2nd" on the line below the time, at the top right, clear of the
// pause button and of the reverse button below; and "wrong way!" above the car once it has
// driven against the loop for more than 2 s. Each text is drawn again only when it changes.
//
// The lap is the player's finish count, the position comes from both cars' progress along the
// loop; once the opponent has completed its race the player is second. After the player's
// own completion lap and position stay as they were.

#include "app/game.h"
#include "text/bitmap_text.h"

namespace skidline::race {

struct StandingInputs {
    double frameDelta = 0;
    bool playing = false;
    bool raceOver = false;
    bool enemyFinished = false;
    int playerFinishCount = 1;
    int position = 1;       // by progress along the loop
    double loopChange = 0;  // the player's change along the loop in its last move
};

class LapHud {
  public:
    static constexpr int kLaps = 2;
    static constexpr double kWrongWayAfterMs = 2000;

    explicit LapHud(app::Game& game) : game_(game) {}

    void reset();
    // Once a frame.
    void update(const StandingInputs& race);
    // Takes the texts off the screen (the race is being left).
    void remove();

    int lap() const { return lap_; }
    int position() const { return position_; }
    bool wrongWay() const { return wrongWayShown_; }

  private:
    void showLap();
    void showPosition();

    app::Game& game_;
    int lap_ = 0, position_ = 0;
    double wrongWayMs_ = 0;
    bool wrongWayShown_ = false;
    text::GlyphList lapText_, positionText_, wrongWayText_;
};

}  // namespace skidline::race
