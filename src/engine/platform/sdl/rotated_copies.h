#pragma once
// Rotated (and resized) copies of images, for the software renderer: of those whose rotation
// never changes (track pieces, obstacles) and of any drawn turned or resized the same way
// frame after frame (skid marks, pictures drawn smaller). The software renderer turns a texture
// pixel by pixel on every rotated draw, which made a race frame four times dearer. A copy is made
// once at the size it is drawn, placed on a canvas as big as its rotated bounding box, and then
// drawn unrotated. Only what the turned picture covers is kept and drawn: it is cut into bands a
// few rows high, each only as wide as the picture is there, and the bands are packed side by side
// into the copy's texture, so the transparent corners of a turned rectangle cost neither drawing
// nor memory (a barrier turned 45 degrees keeps a seventh of its bounding box).
//
// A copy is worked out band by band straight from the picture's decoded pixels into its
// texture (turned_picture.h): no canvas of the whole turn, no turn by the renderer with its
// scratch pictures, and no upload of the picture just to copy it, which made a race's peak
// memory. A big picture's decoded pixels go at the end of the frame it was copied in (a track's
// pieces are copied in a few frames, and held they made the race's peak); a small one's, which
// is copied again and again (a car held at one turn for two frames), at the second sweep
// without a copy. Copies of pictures that have gone are dropped, and the least
// recently drawn go when the copies outgrow their memory budget; those the last frame drew
// stay whatever the budget, as they would only be made again at once.

#include "engine/platform/sdl/texture_handle.h"

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace skidline::engine::sdl {

// A band of visible pixels: where it lies on the canvas, and where its pixels lie in the
// copy's texture.
struct CopyBand {
    SDL_Rect onCanvas;
    SDL_Point inTexture;
};

struct RotatedCopy {
    SDL_Texture* texture = nullptr;  // the visible bands, packed side by side
    int width = 0, height = 0;       // the canvas, in pixels, centred where the image is
    std::vector<CopyBand> bands;
};

class RotatedCopies {
  public:
    // Over what is in view: what was in view a moment ago and the cars' latest turns. Twice
    // as much kept the race 2 MiB bigger and made a sixth fewer copies.
    static constexpr size_t kDefaultBudget = size_t{4} << 20;

    RotatedCopies(SDL_Renderer* renderer, RendererLife life, size_t budgetBytes = kDefaultBudget);

    // The owner's picture drawn `width` x `height` pixels, flipped as asked, then turned
    // clockwise by `degrees` about its centre. nullptr when no copy can be made (the picture
    // cannot be decoded), and, unless `atOnce`, until the same copy is asked for in two frames
    // running: a picture turning or growing every frame is drawn directly rather than copied
    // again and again.
    const RotatedCopy* get(const std::shared_ptr<Texture>& owner, float degrees, float width,
                           float height, SDL_RendererFlip flip, long frame, bool atOnce = true);
    // The pictures with a copy drawn since `frame`.
    std::unordered_set<const Texture*> drawnSince(long frame) const;
    // Lets go of the decoded pixels of the big pictures copied in this frame; true when any went.
    bool endFrame();
    // Drops copies of textures that are gone, then the least recently drawn above the budget
    // that the last frame did not draw; lets go of the decoded pixels of the small pictures not
    // copied from since the sweep before.
    void sweep(long frame);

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
    // A picture decoded to be copied, and the frame it was last copied in.
    struct Source {
        std::weak_ptr<Texture> owner;
        long lastCopied = 0;
    };
    // Fills copy.texture, its place and its bands; false when the renderer cannot.
    bool make(const SDL_Surface& picture, float degrees, float width, float height,
              SDL_RendererFlip flip, RotatedCopy& copy);
    static size_t bytesOf(const RotatedCopy& copy);

    SDL_Renderer* renderer_;
    RendererLife life_;
    size_t budget_;
    size_t bytes_ = 0;
    size_t made_ = 0;
    std::unordered_map<Key, Entry, KeyHash> copies_;
    std::unordered_map<Key, long, KeyHash> asked_;  // copies not made yet: when last asked for
    std::unordered_map<const Texture*, Source> sources_;  // pictures decoded to be copied
    long lastSweep_ = 0;
};

}  // namespace skidline::engine::sdl
