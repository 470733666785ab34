#pragma once
// A picture turned, flipped and resized onto a canvas, worked out pixel by pixel from the
// picture's own pixels where it is asked for, with no canvas of the whole turn in memory. A
// canvas pixel shows the picture where its centre falls on it, smoothed from the four picture
// pixels nearest to that point, as the renderer's own turn has it.

#include <SDL.h>

#include <utility>

namespace skidline::engine::sdl {

struct TurnedPlacement {
    float centreX = 0, centreY = 0;  // where the picture's centre lies on the canvas, in pixels
    float width = 0, height = 0;     // its size there, before the turn
    float degrees = 0;               // clockwise
    SDL_RendererFlip flip = SDL_FLIP_NONE;  // about the picture's own axes, before the turn
};

class TurnedPicture {
  public:
    // `picture` is ARGB8888 and outlives this object.
    TurnedPicture(const SDL_Surface& picture, const TurnedPlacement& placement);

    // The columns of canvas row `y` that may show the picture: [first, last] within
    // [0, canvasWidth), first > last when none.
    std::pair<int, int> reach(int y, int canvasWidth) const;
    // Canvas pixel (x, y) as ARGB8888 (0 where the picture does not reach).
    Uint32 pixel(int x, int y) const;
    // `count` pixels of canvas row `y` from column `x`, into `to`.
    void row(int x, int y, int count, Uint32* to) const;

  private:
    // The picture at (u, v), in its pixels' own coordinates (pixel i's centre at i).
    Uint32 sample(double u, double v) const;

    const Uint32* pixels_;
    int stride_;  // in pixels
    int w_, h_;
    // Canvas pixel centre (x + 0.5, y + 0.5) to picture coordinates: u = u0 + ux x + uy y.
    double u0_, ux_, uy_, v0_, vx_, vy_;
};

}  // namespace skidline::engine::sdl
