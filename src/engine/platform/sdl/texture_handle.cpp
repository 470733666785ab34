/*
 * Owns SDL textures without outliving their renderer, and turns surfaces and engine images into
 * such textures. uploadImage is the way in for images: it reuses the copy kept in the Texture if
 * that belongs to the same renderer, or else makes one with makeTexture, checks its opacity and
 * stores it back.
 */
#include "engine/platform/sdl/texture_handle.h"

#include "engine/display/resources.h"
#include "engine/system/log.h"

namespace skidline::engine::sdl {

TextureHandle::TextureHandle(SDL_Texture* texture, const RendererLife& life)
    : texture_(texture), life_(life) {}

TextureHandle::~TextureHandle() {
    release();
}

TextureHandle::TextureHandle(TextureHandle&& other) noexcept
    : texture_(other.texture_), life_(std::move(other.life_)) {
    // Leaves the source empty, so that its destructor does not destroy the texture a second time.
    other.texture_ = nullptr;
}

TextureHandle& TextureHandle::operator=(TextureHandle&& other) noexcept {
    if (this != &other) {
        // The texture held so far is freed under its own renderer's life, before life_ is
        // replaced.
        release();
        texture_ = other.texture_;
        life_ = std::move(other.life_);
        other.texture_ = nullptr;
    }
    return *this;
}

bool TextureHandle::belongsTo(const RendererLife& life) const {
    // Same owner block, even after one side expired: a block is never reused while watched.
    return !life_.owner_before(life) && !life.owner_before(life_);
}

// With the renderer gone, SDL has already freed the texture, and destroying it again would touch
// dead memory; the pointer is only dropped.
void TextureHandle::release() {
    if (texture_ && !life_.expired()) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

SDL_Texture* makeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Smoothing costs the software renderer dearly on every turned car (a race frame took
    // 4 % longer); its turned copies are smoothed once when made instead.
    SDL_RendererInfo info{};
    bool software =
        SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetTextureScaleMode(texture, software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return texture;
}

bool surfaceIsOpaque(SDL_Surface* surface) {
    Uint32 key = 0;
    // Zero means that a colour key is set, and pixels of that colour are clear whatever their
    // alpha.
    if (SDL_GetColorKey(surface, &key) == 0) return false;
    // A format without alpha cannot hold a clear pixel, so no scan is needed.
    if (!SDL_ISPIXELFORMAT_ALPHA(surface->format->format)) return true;
    // Decoded images are ARGB8888 already: read in place rather than from a copy as big.
    const bool argbAlready = surface->format->format == SDL_PIXELFORMAT_ARGB8888;
    SDL_Surface* argb =
        argbAlready ? surface : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return false;
    bool opaque = true;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h && opaque; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                    y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            // The top byte is the alpha: 0xFE112233 ends the scan, 0xFF112233 does not.
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(argb);
    if (!argbAlready) SDL_FreeSurface(argb);
    return opaque;
}

UploadedImage* uploadImage(Texture& texture, SDL_Renderer* renderer, const RendererLife& life,
                           Log& log) {
    if (auto* done = static_cast<UploadedImage*>(texture.rendererData.get()))
        if (done->texture.belongsTo(life)) return done->texture.get() ? done : nullptr;

    auto uploaded = std::make_shared<UploadedImage>();
    auto* surface = static_cast<SDL_Surface*>(texture.surface());
    SDL_Texture* made = surface ? makeTexture(renderer, surface) : nullptr;
    uploaded->texture = TextureHandle(made, life);
    if (made) {
        // Has to come before the pixels are released, as it reads them.
        uploaded->opaque = surfaceIsOpaque(surface);
        // The renderer keeps its own copy of the pixels.
        texture.releasePixels();
    } else {
        log.say("cannot upload image {}: {}", texture.path(),
                surface ? SDL_GetError() : "no pixels");
    }
    // Stored after a failure too: the empty handle still carries this renderer's life, so the next
    // call returns nullptr without a retry or a second message.
    texture.rendererData = uploaded;
    return made ? uploaded.get() : nullptr;
}

}  // namespace skidline::engine::sdl
