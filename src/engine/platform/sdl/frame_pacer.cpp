#include "engine/platform/sdl/frame_pacer.h"

#include "engine/platform/sdl/frame_clock.h"

#include <SDL.h>

namespace skidline::engine::sdl {

void FramePacer::wait() {
    double now = sdlMilliseconds();
    if (nextFrameAt_ < 0 || now - nextFrameAt_ > FrameClock::kFrameMs) {
        nextFrameAt_ = now + FrameClock::kFrameMs;
        return;
    }
    // Sleep most of the way (SDL_Delay may oversleep by a millisecond), then spin the rest.
    while (now < nextFrameAt_) {
        double left = nextFrameAt_ - now;
        if (left > 2) SDL_Delay(static_cast<Uint32>(left - 1));
        now = sdlMilliseconds();
    }
    nextFrameAt_ += FrameClock::kFrameMs;
}

}  // namespace skidline::engine::sdl
