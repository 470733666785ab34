#pragma once
// The frame clock of the SDL platform: milliseconds since start, either real time or virtual
// frames of 1000/60 ms. Time spent suspended (the app sent to the background) is not counted,
// so a race clock does not jump when the player comes back.

#include <functional>

namespace skidline::engine::sdl {

class FrameClock {
  public:
    static constexpr double kFrameMs = 1000.0 / 60.0;

    // Real time read from `source` (ms, any origin), or virtual time when source is empty.
    explicit FrameClock(std::function<double()> source);

    double now() const;
    bool isVirtual() const { return !source_; }
    // Virtual clocks move one frame; real clocks are left alone.
    void advanceFrame();

    // While suspended, now() stands still. Calling either twice in a row is harmless.
    void suspend();
    void resume();
    bool suspended() const { return suspended_; }

  private:
    double raw() const;
    std::function<double()> source_;
    double start_ = 0;
    double virtualTime_ = 0;
    double pausedTotal_ = 0;  // suspended time already left behind
    double suspendedAt_ = 0;  // raw time of the current suspension
    bool suspended_ = false;
};

// Milliseconds from SDL's high-resolution counter.
double sdlMilliseconds();

}  // namespace skidline::engine::sdl
