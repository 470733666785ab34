#include "engine/platform/sdl/frame_pacer.h"

#include "engine/platform/sdl/frame_clock.h"

#include <chrono>
#include <thread>

namespace skidline::engine::sdl {

FramePacer::FramePacer()
    : FramePacer(sdlMilliseconds, [](double ms) {
          std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms));
      }) {}

FramePacer::FramePacer(Clock clock, Sleep sleep)
    : clock_(std::move(clock)), sleep_(std::move(sleep)) {}

double FramePacer::sleepFor(double now, bool vsync) {
    constexpr double kFrame = FrameClock::kFrameMs;
    if (!started_) {
        started_ = true;
        deadline_ = lastStart_ = now;
        return 0;
    }
    // What the frame took on its own, present included: with a vsync that blocks, a frame.
    const double unpaced = now - lastStart_;
    const bool vsyncWaited = vsync && unpaced >= kFrame - kVsyncToleranceMs;
    deadline_ += kFrame;
    double sleep = 0;
    if (vsyncWaited || now - deadline_ > kFrame)
        deadline_ = now;  // the display paces, or the frame is far behind: start afresh
    else if (now < deadline_)
        sleep = deadline_ - now;
    lastStart_ = now + sleep;
    return sleep;
}

void FramePacer::wait(bool vsync) {
    const double now = clock_();
    if (sleepFor(now, vsync) <= 0) return;
    sleep_(deadline_ - now);
    // Whatever the sleep overslept is taken off the next frame's, not added to every one.
    lastStart_ = clock_();
}

}  // namespace skidline::engine::sdl
