#pragma once
// Pictures of Text objects, rendered white with SDL_ttf and tinted when drawn, so a colour
// change costs nothing. A picture is rebuilt when its text changes (Text::revision) and
// forgotten when its object is gone or has not been drawn for a while.

#include "engine/platform/sdl/texture_handle.h"

#include <SDL.h>

#include <memory>
#include <unordered_map>

namespace skidline::engine {
class Text;
class DisplayObject;
}  // namespace skidline::engine

namespace skidline::engine::sdl {

class TextTextures {
  public:
    static constexpr long kForgetAfterFrames = 600;

    TextTextures(Log& log, SDL_Renderer* renderer, RendererLife life);

    // nullptr for empty text or when the text cannot be rendered (said once per revision).
    SDL_Texture* get(const Text& text, long frame);
    void sweep(long frame);
    size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        std::weak_ptr<const DisplayObject> owner;
        unsigned revision = 0;
        TextureHandle handle;
        long lastUsed = 0;
    };
    Log& log_;
    SDL_Renderer* renderer_;
    RendererLife life_;
    std::unordered_map<const Text*, Entry> entries_;
};

}  // namespace skidline::engine::sdl
