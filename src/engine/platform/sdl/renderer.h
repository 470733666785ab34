#pragma once
// Draws the display tree with an SDL_Renderer. Transforms are composed down the tree (content
// units to window pixels through the stage's letterbox) and alpha is multiplied down it.
// Invisible, fully transparent and removed objects are skipped, and so is every object whose
// transformed box lies wholly outside the window. The content area is cleared with the stage's
// background colour and the bars around it are black; objects may still be drawn over the
// bars, since the visible screen extends past the content area.
//
// With the software renderer, images that never turn (Image::staticRotation) are drawn from
// rotated copies made once, and so is any image drawn turned or resized the same way in two
// frames running; the rest is turned or resized as it is drawn. Copies are made from a picture's
// decoded pixels, not from its upload, so a road piece (drawn turned, never upright) is never
// uploaded at all; a picture shown only through its copies for a second lets go of any upload it
// had.

#include "engine/display/stage.h"
#include "engine/platform/sdl/rect_textures.h"
#include "engine/platform/sdl/rotated_copies.h"
#include "engine/platform/sdl/text_textures.h"
#include "engine/platform/sdl/texture_handle.h"

#include <SDL.h>

#include <memory>
#include <vector>

namespace skidline::engine::sdl {

struct DrawStats {
    int drawn = 0;   // objects that reached the renderer
    int culled = 0;  // objects skipped as wholly off screen
};

class Renderer {
  public:
    // The SDL_Renderer must outlive this object.
    Renderer(Log& log, SDL_Renderer* renderer);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws one frame into the renderer's target; does not present it.
    void draw(const Stage& stage);

    bool software() const { return software_; }
    const DrawStats& lastFrame() const { return stats_; }
    const RotatedCopies& rotatedCopies() const { return rotated_; }
    // The pictures this renderer holds uploaded, and the bytes of their pixels.
    struct Uploads {
        size_t count = 0, bytes = 0;
    };
    Uploads uploads() const;

  private:
    void clear(const Stage& stage);
    // `parentStretch` is the most the parent's map stretches anything, worked out once per
    // group for all its children.
    void drawObject(const DisplayObject& object, const Affine& parentToPixel, float parentStretch,
                    float parentAlpha);
    bool wellOffScreen(const DisplayObject& object, const Affine& parentToPixel,
                       float parentStretch) const;
    bool offScreen(const Affine& toPixel, float width, float height) const;
    void drawImage(const Image& image, const Affine& toPixel, float alpha);
    void drawRect(const Rect& rect, const Affine& toPixel, float alpha);
    void drawText(const Text& text, const Affine& toPixel, float alpha);
    // Draws a texture stretched over the box (0, 0, width, height) mapped by toPixel.
    void drawTexture(SDL_Texture* texture, float width, float height, const Affine& toPixel,
                     SDL_Color color, bool opaque);
    // Linear filtering on or off for the texture's next draw (a renderer with a graphics card).
    void smoothing(SDL_Texture* texture, bool on);
    // Draws the image from a copy turned and sized as drawn; false when there is none (yet).
    bool drawCopy(const Image& image, const Affine& toPixel, SDL_Color color);
    // The texture's upload, made now if need be; nullptr when it cannot be.
    UploadedImage* upload(const std::shared_ptr<Texture>& texture);
    // Lets go of the uploads of pictures shown only through their copies for a while.
    void dropUploadsShownAsCopies();
    static bool atOwnSize(const Texture& texture, const Affine& toPixel, const Image& image);

    Log& log_;
    SDL_Renderer* renderer_;
    // Declared before the caches so it outlives every handle they hold.
    RendererLife life_;
    bool software_ = false;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    float pixelsPerUnit_ = 1;
    long frame_ = 0;
    DrawStats stats_;
    RotatedCopies rotated_;
    std::vector<std::weak_ptr<Texture>> uploads_;  // the pictures uploaded here, maybe still held
    TextTextures texts_;
    RectTextures rects_;
};

}  // namespace skidline::engine::sdl
