#pragma once
// Rounded (or turned) rectangles as textures: the shape is rasterised once with smooth edges
// into a picture of its pixel size and then drawn like an image. Pictures are shared by every
// rectangle that looks the same and forgotten when none has been drawn for a while.

#include "engine/platform/sdl/texture_handle.h"

#include <SDL.h>

#include <unordered_map>

namespace skidline::engine::sdl {

// A rectangle's look in pixels. The stroke lies inside the box, over the fill.
struct RectLook {
    int width = 0, height = 0;
    int radius = 0, stroke = 0;
    SDL_Color fill{255, 255, 255, 255};
    SDL_Color strokeColor{0, 0, 0, 0};
    bool operator==(const RectLook& o) const;
};

// A new ARGB8888 surface with the shape drawn in it (straight alpha), or nullptr.
SDL_Surface* rasterizeRect(const RectLook& look);

class RectTextures {
  public:
    static constexpr long kForgetAfterFrames = 600;

    RectTextures(SDL_Renderer* renderer, RendererLife life);
    SDL_Texture* get(const RectLook& look, long frame);
    void sweep(long frame);
    size_t count() const { return entries_.size(); }

  private:
    struct LookHash {
        size_t operator()(const RectLook& look) const;
    };
    struct Entry {
        TextureHandle handle;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    RendererLife life_;
    std::unordered_map<RectLook, Entry, LookHash> entries_;
};

}  // namespace skidline::engine::sdl
