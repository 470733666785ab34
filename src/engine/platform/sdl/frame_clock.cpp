/*
 * Readings are differences from the origin taken in the constructor, less the summed pauses, so
 * the source may count from anywhere.
 */
#include "engine/platform/sdl/frame_clock.h"

#include <SDL.h>

namespace skidline::engine::sdl {

FrameClock::FrameClock(std::function<double()> source) : source_(std::move(source)) {
    start_ = raw();
}

double FrameClock::raw() const {
    return source_ ? source_() : virtualTime_;
}

double FrameClock::now() const {
    double at = suspended_ ? suspendedAt_ : raw();
    return at - start_ - pausedTotal_;
}

void FrameClock::advanceFrame() {
    if (!source_ && !suspended_) virtualTime_ += kFrameMs;
}

void FrameClock::suspend() {
    if (suspended_) return;
    suspended_ = true;
    suspendedAt_ = raw();
}

void FrameClock::resume() {
    if (!suspended_) return;
    suspended_ = false;
    // Suspended at raw 500 and resumed at 800, the clock adds 300 here, so now() goes on from the
    // value it froze at.
    pausedTotal_ += raw() - suspendedAt_;
}

double sdlMilliseconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace skidline::engine::sdl
