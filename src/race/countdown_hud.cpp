#include "race/countdown_hud.h"

#include "app/startup.h"
#include "text/number_text.h"

#include <cmath>

namespace skidline::race {

namespace {

struct CountdownStep {
    double at;  // ms of countdown clock
    const char* text;
};
constexpr CountdownStep kCountdown[] = {{0, "3"}, {500, "2"}, {1000, "1"}, {1500, "go!"}};
constexpr double kGoAt = 1500;

constexpr double kEngineStartVolume = 0.1;
constexpr double kEngineRevvedVolume = 0.8, kEngineIdleVolume = 0.6;
constexpr double kEngineVolumePerMs = 0.003;

constexpr float kSkidMarkHeight = 20;
constexpr double kSkidFadeDelayMs = 300, kSkidFadeMs = 290, kSkidLifeMs = 600;

constexpr float kHudScale = 0.8f;

}  // namespace

double shownSpeed(double playerSpeed) {
    return std::abs(std::floor(0.8 * playerSpeed));
}

double shownTime(double raceTimeMs) {
    return std::floor(raceTimeMs / 100) / 10;
}

void CountdownHud::reset() {
    countdownArmed = false;
    countdownClock = 0;
    for (bool& shown : shown_) shown = false;
    raceTime = 0;
    // Both start past their thresholds, so the first frame lays a mark and shows the HUD.
    skidClock = 200;
    hudClock = 200;
    engineVolume = kEngineStartVolume;
}

void CountdownHud::update(const HudInputs& race) {
    const double dt = race.frameDelta;
    if (game_.gameState == app::RaceState::Playing && !race.raceOver) {
        game_.career.countRacingTime(dt);
        raceTime += dt;
        // Not clamped: a frame may overshoot the bound by part of its step.
        if (race.engineRevving && engineVolume < kEngineRevvedVolume)
            engineVolume += dt * kEngineVolumePerMs;
        if (!race.engineRevving && engineVolume > kEngineIdleVolume)
            engineVolume -= dt * kEngineVolumePerMs;
        // Most frames the volume has settled at its bound: nothing to tell the sound output.
        const float volume = static_cast<float>(engineVolume);
        if (game_.audio.volume(app::kEngineChannel) != volume)
            game_.audio.setVolume(app::kEngineChannel, volume);
    }

    skidClock += dt;
    hudClock += dt;
    if (skidClock > kSkidEveryMs && race.playerCar && race.backgroundGroup && race.skidMarks) {
        skidClock = 0;
        laySkidMark(*race.playerCar, *race.backgroundGroup, *race.skidMarks);
    }
    if (hudClock > kHudEveryMs) {
        hudClock = 0;
        refreshHud(race.playerSpeed);
    }
}

void CountdownHud::laySkidMark(const engine::DisplayObject& car,
                               const engine::Group& backgroundGroup, engine::Group& skidMarks) {
    if (!markTexture_) markTexture_ = game_.engine.resources().image("Images/marks.png");
    auto mark = engine::Image::make(markTexture_);
    mark->setSize(mark->width(), kSkidMarkHeight);
    // Laid in the background's own coordinates, so it stays put as the camera moves the world.
    mark->x = car.x - backgroundGroup.x - skidMarks.x;
    mark->y = car.y - backgroundGroup.y - skidMarks.y;
    mark->rotation = car.rotation;
    // On top of the earlier marks, above the tiles and below every level object.
    skidMarks.insert(mark);

    engine::Animator& animator = game_.engine.animator();
    animator.to(mark, {.time = kSkidFadeMs, .delay = kSkidFadeDelayMs, .alpha = 0.0f});
    // Held weakly: a mark of a race that has been left is already gone with its group.
    animator.after(kSkidLifeMs, [weak = std::weak_ptr<engine::Image>(mark)] {
        if (auto gone = weak.lock()) gone->removeSelf();
    });
}

void CountdownHud::refreshHud(double playerSpeed) {
    const app::ScreenMetrics& m = game_.particles;
    game_.text->updateText("v: " + text::numberText(shownSpeed(playerSpeed)) + " km/h", speedText_,
                           m.screenLeft + 30, m.screenTop + 60, kHudScale);
    game_.text->updateText("time: " + text::numberText(shownTime(raceTime)), timeText_,
                           m.screenRight - 450, m.screenTop + 60, kHudScale);
}

void CountdownHud::countdown(double frameDelta) {
    if (game_.gameState != app::RaceState::Waiting || !countdownArmed) return;
    countdownClock += frameDelta;
    // At most one text a frame: a long frame skips straight to the race.
    for (size_t i = 0; i < std::size(kCountdown); ++i) {
        if (countdownClock >= kCountdown[i].at && !shown_[i]) {
            shown_[i] = true;
            const app::ScreenMetrics& m = game_.particles;
            game_.text->displayText(kCountdown[i].text, countdownText_, m.centerX, m.centerY - 200,
                                    2, nullptr, text::Align::Center, text::Animation::Pop);
            break;
        }
    }
    if (countdownClock >= kGoAt) game_.gameState = app::RaceState::Playing;
}

void CountdownHud::removeHud() {
    game_.text->removeText(speedText_);
    game_.text->removeText(timeText_);
}

}  // namespace skidline::race
