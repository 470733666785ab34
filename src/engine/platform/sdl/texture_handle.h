#pragma once
// SDL textures made by the renderer. Each belongs to one SDL_Renderer, and SDL frees a
// renderer's textures together with it, so a handle frees its texture only while that renderer
// still lives: an engine Texture or a cache that outlives the platform is harmless.

#include <SDL.h>

#include <memory>

namespace skidline::engine {
class Log;
class Texture;
}  // namespace skidline::engine

namespace skidline::engine::sdl {

// Held by the renderer for as long as its SDL_Renderer exists; handles watch it.
using RendererLife = std::shared_ptr<const int>;

class TextureHandle {
  public:
    TextureHandle() = default;
    TextureHandle(SDL_Texture* texture, const RendererLife& life);
    ~TextureHandle();
    TextureHandle(TextureHandle&& other) noexcept;
    TextureHandle& operator=(TextureHandle&& other) noexcept;
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;

    SDL_Texture* get() const { return texture_; }
    bool belongsTo(const RendererLife& life) const;

  private:
    void release();
    SDL_Texture* texture_ = nullptr;
    std::weak_ptr<const int> life_;
};

// An engine Texture's copy on one renderer, kept in Texture::rendererData.
struct UploadedImage {
    TextureHandle texture;  // empty when the upload failed (said once, not retried)
    bool opaque = false;    // every pixel fully opaque, so it may be drawn without blending
    long lastDrawn = 0;     // the renderer's frame it was last drawn from, or copied
};

// The texture's copy on this renderer, uploaded on first use. nullptr when it cannot be made.
UploadedImage* uploadImage(Texture& texture, SDL_Renderer* renderer, const RendererLife& life,
                           Log& log);

// A texture of the surface's pixels, blended over what lies below and, except on the software
// renderer, smoothed when drawn at another size. nullptr when the renderer cannot make it.
SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface);

// True when no pixel of the surface is even slightly transparent.
bool surfaceIsOpaque(SDL_Surface* surface);

}  // namespace skidline::engine::sdl
