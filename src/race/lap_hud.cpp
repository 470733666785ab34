#include "race/lap_hud.h"

#include <algorithm>
#include <string>

namespace skidline::race {

namespace {

constexpr float kScale = 0.7f;
// The line below the time text, which stands at the top + 60 with glyphs 77 units high.
constexpr float kLineY = 140;
constexpr float kLapX = 450;        // from the right edge, as the time text
constexpr float kPositionX = 20;    // right end, from the right edge
constexpr float kWrongWayY = -130;  // from the centre: above the car, below the countdown
// A move along the loop smaller than this is standing still, not driving either way.
constexpr double kMoving = 0.5;

}  // namespace

void LapHud::reset() {
    remove();
    lap_ = position_ = 0;
    wrongWayMs_ = 0;
    wrongWayShown_ = false;
}

void LapHud::update(const StandingInputs& race) {
    if (!race.raceOver) {
        const int lap = std::clamp(race.playerFinishCount, 1, kLaps);
        const int position = race.enemyFinished ? 2 : race.position;
        if (lap != lap_) {
            lap_ = lap;
            showLap();
        }
        if (position != position_) {
            position_ = position;
            showPosition();
        }
    }
    if (race.playing && !race.raceOver) {
        if (race.loopChange < -kMoving) wrongWayMs_ += race.frameDelta;
        if (race.loopChange > kMoving) wrongWayMs_ = 0;
    }
    const bool wrongWay = wrongWayMs_ > kWrongWayAfterMs && !race.raceOver;
    if (wrongWay == wrongWayShown_) return;
    wrongWayShown_ = wrongWay;
    const app::ScreenMetrics& m = game_.particles;
    if (wrongWay)
        game_.text->displayText("wrong way!", wrongWayText_, m.centerX, m.centerY + kWrongWayY,
                                0.8f, nullptr, text::Align::Center);
    else
        game_.text->removeText(wrongWayText_);
}

void LapHud::showLap() {
    const app::ScreenMetrics& m = game_.particles;
    game_.text->displayText("lap " + std::to_string(lap_) + "/" + std::to_string(kLaps), lapText_,
                            m.screenRight - kLapX, m.screenTop + kLineY, kScale);
}

void LapHud::showPosition() {
    const app::ScreenMetrics& m = game_.particles;
    game_.text->displayText(position_ == 1 ? "1st" : "2nd", positionText_,
                            m.screenRight - kPositionX, m.screenTop + kLineY, kScale, nullptr,
                            text::Align::Right);
}

void LapHud::remove() {
    game_.text->removeText(lapText_);
    game_.text->removeText(positionText_);
    game_.text->removeText(wrongWayText_);
}

}  // namespace skidline::race
