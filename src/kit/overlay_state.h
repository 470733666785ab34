#pragma once
// The state text every overlay of the kit keeps ("deactivated" while it shows nothing) and
// its return to "deactivated" 300 ms after a close, so the Back release that closed an
// overlay cannot also act on the screen behind it.

#include "engine/anim/animator.h"

#include <string>
#include <vector>

namespace skidline::kit {

inline constexpr const char* kDeactivated = "deactivated";
inline constexpr const char* kActivated = "activated";
inline constexpr double kReturnToIdleMs = 300;

class OverlayState {
  public:
    explicit OverlayState(engine::Animator& animator) : animator_(animator) {}
    ~OverlayState() { dropPendingReturn(); }
    OverlayState(const OverlayState&) = delete;
    OverlayState& operator=(const OverlayState&) = delete;

    const std::string& state() const { return state_; }
    bool ok() const { return state_ == kDeactivated; }

    void set(std::string state) { state_ = std::move(state); }
    // "deactivated" 300 ms from now. Every close schedules its own return.
    void returnToIdleSoon() {
        pendingReturns_.push_back(
            animator_.after(kReturnToIdleMs, [this] { state_ = kDeactivated; }));
    }
    // A new start keeps the overlay up: the returns of earlier closes are dropped.
    void dropPendingReturn() {
        for (engine::TimerId id : pendingReturns_) animator_.cancelTimer(id);
        pendingReturns_.clear();
    }

  private:
    engine::Animator& animator_;
    std::string state_ = kDeactivated;
    std::vector<engine::TimerId> pendingReturns_;
};

}  // namespace skidline::kit
