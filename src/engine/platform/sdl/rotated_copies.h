#pragma once
// Rotated copies of images whose rotation never changes (track pieces, obstacles), for the
// software renderer: it turns a texture pixel by pixel on every rotated draw, which made a race
// frame four times dearer. A copy is made once at the size it is drawn, on a canvas as big as
// its rotated bounding box, and then drawn unrotated. Copies of textures that have gone are
// dropped, and the least recently drawn go when the copies outgrow their memory budget.

#include "engine/platform/sdl/texture_handle.h"

#include <SDL.h>

#include <memory>
#include <unordered_map>

namespace skidline::engine::sdl {

struct RotatedCopy {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the canvas, in pixels
};

class RotatedCopies {
  public:
    static constexpr size_t kDefaultBudget = size_t{256} << 20;

    RotatedCopies(SDL_Renderer* renderer, RendererLife life, size_t budgetBytes = kDefaultBudget);

    // `source` (the upload of `owner`) drawn `width` x `height` pixels, flipped as asked, then
    // turned clockwise by `degrees` about its centre. nullptr when no copy can be made.
    const RotatedCopy* get(const std::shared_ptr<Texture>& owner, SDL_Texture* source,
                           float degrees, float width, float height, SDL_RendererFlip flip,
                           long frame);
    // Drops copies of textures that are gone, then the least recently drawn above the budget.
    void sweep();

    size_t bytes() const { return bytes_; }
    size_t count() const { return copies_.size(); }
    size_t made() const { return made_; }

  private:
    struct Key {
        const Texture* texture;
        int centiDegrees, quarterWidth, quarterHeight, flip;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::weak_ptr<Texture> owner;
        TextureHandle handle;
        RotatedCopy copy;
        long lastUsed = 0;
    };
    SDL_Texture* make(SDL_Texture* source, float degrees, float width, float height,
                      SDL_RendererFlip flip, int canvasW, int canvasH);

    SDL_Renderer* renderer_;
    RendererLife life_;
    size_t budget_;
    size_t bytes_ = 0;
    size_t made_ = 0;
    std::unordered_map<Key, Entry, KeyHash> copies_;
};

}  // namespace skidline::engine::sdl
