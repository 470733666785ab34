#include "race/touch_controls_fade.h"

#include <algorithm>

namespace skidline::race {

namespace {

// Keys that are not driving: the screenshot and fullscreen keys leave the controls alone.
bool drives(const engine::KeyEvent& key) {
    return key.phase == engine::KeyPhase::Down && key.name != "s" && key.name != "f11" &&
           key.name != "f12";
}

}  // namespace

TouchControlsFade::TouchControlsFade(engine::Engine& engine,
                                     std::vector<engine::ObjectPtr> pictures) {
    for (auto& picture : pictures) {
        const float alpha = picture->alpha;
        pictures_.push_back({std::move(picture), alpha, alpha});
    }
    subscriptions_ += engine.input().onKey([this](const engine::KeyEvent& key) {
        if (drives(key)) target_ = 0;
        return false;
    });
    // A finger needs the controls now: they come back at once.
    subscriptions_ += engine.input().observeTouchStarts(
        [this](const engine::TouchEvent&) { shown_ = target_ = 1; });
}

void TouchControlsFade::apply(double frameDelta) {
    const float step = static_cast<float>(std::max(0.0, frameDelta) / kFadeMs);
    shown_ = target_ > shown_ ? std::min(target_, shown_ + step) : std::max(target_, shown_ - step);
    for (Faded& faded : pictures_) {
        engine::DisplayObject& picture = *faded.picture;
        if (picture.alpha != faded.written) faded.own = picture.alpha;
        faded.written = shown_ >= 1 ? faded.own : std::max(kFadedAlpha, faded.own * shown_);
        picture.alpha = faded.written;
    }
}

}  // namespace skidline::race
