#pragma once
// Paces frames to a 60 Hz grid of absolute deadlines, so small errors never add up and a
// frame that came back early waits for its turn, whatever the renderer claims about vsync.
// The wait is a sleep, not a spin. Where vsync really blocks (a frame, from its start to its
// present's return, already takes about a frame), the display paces and the pacer only
// follows it. A frame that ends more than a frame late (a long load, a slow frame, a debugger)
// starts the grid afresh instead of racing through the missed frames.

#include <functional>

namespace skidline::engine::sdl {

class FramePacer {
  public:
    using Clock = std::function<double()>;         // milliseconds, any origin
    using Sleep = std::function<void(double ms)>;  // may oversleep a little, never undersleep much

    // On SDL's high-resolution counter, sleeping the thread.
    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    // Called once a frame after the frame was shown. `vsync`: the renderer was asked to wait
    // for the display (it may not have).
    void wait(bool vsync);

    // How long wait() would sleep if the frame ended at `now`; moves the grid on. For wait()
    // and its tests.
    double sleepFor(double now, bool vsync);

    // A frame's start this close to a frame after the last one means vsync did the waiting.
    static constexpr double kVsyncToleranceMs = 1.5;

  private:
    Clock clock_;
    Sleep sleep_;
    bool started_ = false;
    double deadline_ = 0;   // when the frame now being made was due to start
    double lastStart_ = 0;  // when it did start, after the pacer's sleep
};

}  // namespace skidline::engine::sdl
