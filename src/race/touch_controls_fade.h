#pragma once
// The on-screen pedal, arrows and reverse button cover the road. A player who drives with the
// keyboard or a gamepad does not need them, so once the last input came from a key they fade
// out; the first touch brings them back at once. Faded, they keep an alpha of 0.01, so a finger
// still finds them.

#include "engine/engine.h"

#include <vector>

namespace skidline::race {

class TouchControlsFade {
  public:
    static constexpr double kFadeMs = 400;
    static constexpr float kFadedAlpha = 0.01f;  // invisible, still touchable

    TouchControlsFade(engine::Engine& engine, std::vector<engine::ObjectPtr> pictures);

    // Once a frame, after the race has set the pictures' own alphas (the reverse button shows
    // the gear by its alpha): moves the fade on and applies it over them.
    void apply(double frameDelta);
    // 1 when shown, 0 when faded out.
    float shown() const { return shown_; }

  private:
    struct Faded {
        engine::ObjectPtr picture;
        float own;      // the alpha the race gave it
        float written;  // the alpha this fade last wrote
    };
    std::vector<Faded> pictures_;
    float shown_ = 1, target_ = 1;
    engine::Subscriptions subscriptions_;
};

}  // namespace skidline::race
