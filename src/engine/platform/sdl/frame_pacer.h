#pragma once
// Paces frames at 60 Hz where no vsync does it. After a stall (a long load, a debugger) it
// starts counting afresh instead of racing through the missed frames.

namespace skidline::engine::sdl {

class FramePacer {
  public:
    // Sleeps until the next frame is due.
    void wait();

  private:
    double nextFrameAt_ = -1;  // ms on SDL's counter; negative before the first frame
};

}  // namespace skidline::engine::sdl
