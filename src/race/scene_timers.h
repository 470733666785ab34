#pragma once
// The timers of one race: every one of them is cancelled when the race is left, so a timer
// that would come due afterwards (the countdown's arming, the blockade's removal, a change of
// scene) does nothing.

#include "engine/anim/animator.h"

#include <functional>
#include <vector>

namespace skidline::race {

class SceneTimers {
  public:
    explicit SceneTimers(engine::Animator& animator) : animator_(animator) {}
    ~SceneTimers() { cancelAll(); }
    SceneTimers(const SceneTimers&) = delete;
    SceneTimers& operator=(const SceneTimers&) = delete;

    // Runs `action` `ms` from now, unless cancelAll comes first.
    void after(double ms, std::function<void()> action);
    void cancelAll();

  private:
    engine::Animator& animator_;
    std::vector<engine::TimerId> pending_;
};

}  // namespace skidline::race
