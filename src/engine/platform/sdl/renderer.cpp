#include "engine/platform/sdl/renderer.h"

#include "engine/display/resources.h"
#include "engine/system/log.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <cmath>
#include <numbers>

namespace skidline::engine::sdl {

namespace {

// Caches are swept about once a second.
constexpr long kSweepEveryFrames = 60;

// Pictures decoded, uploaded and copied come and go in big blocks that the allocator keeps
// from the system unless asked: a race peaked 4 MiB higher over a minute.
void giveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

Uint8 channel(float fraction) {
    return static_cast<Uint8>(std::lround(std::clamp(fraction, 0.0f, 1.0f) * 255));
}

SDL_Color toSdl(const Color& c, float alpha) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

// No turn and no shear: the box stays an axis-aligned rectangle (possibly mirrored).
bool upright(const Affine& m) {
    return std::abs(m.b) + std::abs(m.c) <= 1e-4f * (std::abs(m.a) + std::abs(m.d));
}

// The most the map can stretch any vector (its largest singular value).
float stretch(const Affine& m) {
    float sum = m.a * m.a + m.b * m.b + m.c * m.c + m.d * m.d;
    float det = m.a * m.d - m.b * m.c;
    return std::sqrt((sum + std::sqrt(std::max(sum * sum - 4 * det * det, 0.0f))) / 2);
}

// Where the box (0, 0, w, h) lands, as an upright pixel rectangle; flags say which axes mirror.
SDL_FRect uprightBox(const Affine& m, float w, float h, int& flip) {
    float x0 = m.tx, x1 = m.tx + m.a * w, y0 = m.ty, y1 = m.ty + m.d * h;
    flip = (x1 < x0 ? SDL_FLIP_HORIZONTAL : 0) | (y1 < y0 ? SDL_FLIP_VERTICAL : 0);
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
}

// A big group is mostly culled, and its children lie scattered over the heap: asking for the
// objects a few places ahead hides the wait for memory (a quarter of the cost of culling).
constexpr size_t kPrefetchAhead = 8;

void prefetch(const DisplayObject* object) {
#if defined(__GNUC__)
    const char* bytes = reinterpret_cast<const char*>(object);
    for (size_t at = 0; at < sizeof(Image); at += 64) __builtin_prefetch(bytes + at);
#else
    (void)object;
#endif
}

// A turned box as SDL_RenderCopyEx takes it: m = turn(degrees) * scale(sx, sy), where a
// negative sy is a mirror image before the turn. Shear, from a turned child of an unevenly
// scaled group, is not kept.
struct Turned {
    SDL_FRect box;  // the upright box before turning, about the same centre
    float degrees;
    SDL_RendererFlip flip;
};

Turned decompose(const Affine& m, float width, float height) {
    float sx = std::hypot(m.a, m.b);
    float sy = (m.a * m.d - m.b * m.c) / sx;
    float w = sx * width, h = std::abs(sy) * height;
    float cx, cy;
    m.apply(width / 2, height / 2, cx, cy);
    return {{cx - w / 2, cy - h / 2, w, h},
            std::atan2(m.b, m.a) * 180 / std::numbers::pi_v<float>,
            sy < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE};
}

}  // namespace

Renderer::Renderer(Log& log, SDL_Renderer* renderer)
    : log_(log),
      renderer_(renderer),
      life_(std::make_shared<const int>(0)),
      rotated_(renderer, life_),
      texts_(log, renderer, life_),
      rects_(renderer, life_) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

void Renderer::draw(const Stage& stage) {
    ++frame_;
    stats_ = {};
    if (frame_ % kSweepEveryFrames == 0) {
        dropUploadsShownAsCopies();
        rotated_.sweep(frame_);
        texts_.sweep(frame_);
        rects_.sweep(frame_);
        giveBackFreedMemory();
    }
    const ContentMetrics& metrics = stage.metrics();
    pixelWidth_ = metrics.pixelWidth;
    pixelHeight_ = metrics.pixelHeight;
    pixelsPerUnit_ = metrics.scale;
    clear(stage);

    float originX, originY;
    metrics.contentToPixel(0, 0, originX, originY);
    Affine contentToPixel{metrics.scale, 0, 0, metrics.scale, originX, originY};
    drawObject(*stage.rootPtr(), contentToPixel, stretch(contentToPixel), 1);
    // A big picture's pixels went: given back now, before the next one is decoded.
    if (rotated_.endFrame()) giveBackFreedMemory();
}

void Renderer::clear(const Stage& stage) {
    const ContentMetrics& metrics = stage.metrics();
    float left, top, right, bottom;
    metrics.contentToPixel(0, 0, left, top);
    metrics.contentToPixel(metrics.contentWidth, metrics.contentHeight, right, bottom);
    SDL_Color background = toSdl(stage.background, 1);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

    bool bars = left > 0.5f || top > 0.5f || right < metrics.pixelWidth - 0.5f ||
                bottom < metrics.pixelHeight - 0.5f;
    if (!bars) {
        SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
        SDL_RenderClear(renderer_);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    SDL_FRect content{left, top, right - left, bottom - top};
    SDL_RenderFillRectF(renderer_, &content);
}

void Renderer::drawObject(const DisplayObject& object, const Affine& parentToPixel,
                          float parentStretch, float parentAlpha) {
    // Removed objects are checked for only once an object is known to be on screen: the
    // tree holds none, and the flag lies in another cache line than the fields the cull reads.
    if (!object.isVisible || object.alpha <= 0) return;
    float alpha = parentAlpha * std::min(object.alpha, 1.0f);
    ObjectKind kind = object.kind();
    if (kind == ObjectKind::Group) {
        if (object.removed()) return;
        Affine toPixel = parentToPixel * object.localTransform();
        float groupStretch = stretch(toPixel);
        const auto& children = static_cast<const Group&>(object).children();
        for (size_t i = 0; i < children.size(); ++i) {
            if (i + kPrefetchAhead < children.size()) prefetch(children[i + kPrefetchAhead].get());
            drawObject(*children[i], toPixel, groupStretch, alpha);
        }
        return;
    }
    // A rough test first: most of a big world is far off screen, and the exact test needs the
    // object's full transform, with its sine and cosine.
    if (wellOffScreen(object, parentToPixel, parentStretch)) {
        ++stats_.culled;
        return;
    }
    if (object.removed()) return;
    Affine toPixel = parentToPixel * object.localTransform();
    if (offScreen(toPixel, object.width(), object.height())) {
        ++stats_.culled;
        return;
    }
    ++stats_.drawn;
    switch (kind) {
        case ObjectKind::Image:
            drawImage(static_cast<const Image&>(object), toPixel, alpha);
            break;
        case ObjectKind::Rect:
            drawRect(static_cast<const Rect&>(object), toPixel, alpha);
            break;
        case ObjectKind::Text:
            drawText(static_cast<const Text&>(object), toPixel, alpha);
            break;
        case ObjectKind::Group:
            break;
    }
}

bool Renderer::wellOffScreen(const DisplayObject& object, const Affine& parentToPixel,
                             float parentStretch) const {
    // Every corner lies within `reach` of the anchor point, however the object is turned
    // (the sum of the two sides is a little more than the diagonal, and needs no root).
    auto farSide = [](float anchor) { return std::max(std::abs(anchor), std::abs(1 - anchor)); };
    float reachX = farSide(object.anchorX) * object.width() * std::abs(object.xScale);
    float reachY = farSide(object.anchorY) * object.height() * std::abs(object.yScale);
    float reach = (reachX + reachY) * parentStretch;
    float px, py;
    parentToPixel.apply(object.x, object.y, px, py);
    return px + reach <= 0 || py + reach <= 0 || px - reach >= pixelWidth_ ||
           py - reach >= pixelHeight_;
}

bool Renderer::offScreen(const Affine& toPixel, float width, float height) const {
    float xs[4], ys[4];
    toPixel.apply(0, 0, xs[0], ys[0]);
    toPixel.apply(width, 0, xs[1], ys[1]);
    toPixel.apply(0, height, xs[2], ys[2]);
    toPixel.apply(width, height, xs[3], ys[3]);
    auto [minX, maxX] = std::minmax({xs[0], xs[1], xs[2], xs[3]});
    auto [minY, maxY] = std::minmax({ys[0], ys[1], ys[2], ys[3]});
    return maxX <= 0 || maxY <= 0 || minX >= pixelWidth_ || minY >= pixelHeight_;
}

void Renderer::drawImage(const Image& image, const Affine& toPixel, float alpha) {
    const auto& texture = image.texture();
    if (!texture) return;
    SDL_Color color = toSdl(image.tint, alpha);
    if (software_ && (!upright(toPixel) || !atOwnSize(*texture, toPixel, image))) {
        // The software renderer turns and resizes pixel by pixel on every draw.
        if (drawCopy(image, toPixel, color)) return;
    }
    const UploadedImage* uploaded = upload(texture);
    if (!uploaded) return;
    drawTexture(uploaded->texture.get(), image.width(), image.height(), toPixel, color,
                uploaded->opaque);
}

UploadedImage* Renderer::upload(const std::shared_ptr<Texture>& texture) {
    const auto* before = static_cast<const UploadedImage*>(texture->rendererData.get());
    const bool known = before && before->texture.belongsTo(life_);
    UploadedImage* uploaded = uploadImage(*texture, renderer_, life_, log_);
    if (!uploaded) return nullptr;
    if (!known) uploads_.push_back(texture);
    uploaded->lastDrawn = frame_;
    return uploaded;
}

Renderer::Uploads Renderer::uploads() const {
    Uploads held;
    for (const auto& known : uploads_) {
        auto texture = known.lock();
        const auto* uploaded =
            texture ? static_cast<const UploadedImage*>(texture->rendererData.get()) : nullptr;
        if (!uploaded || !uploaded->texture.get() || !uploaded->texture.belongsTo(life_)) continue;
        ++held.count;
        held.bytes += static_cast<size_t>(texture->width()) * texture->height() * 4;
    }
    return held;
}

void Renderer::dropUploadsShownAsCopies() {
    const long since = frame_ - kSweepEveryFrames;
    const auto copied = rotated_.drawnSince(since);
    std::erase_if(uploads_, [&](const std::weak_ptr<Texture>& known) {
        auto texture = known.lock();
        if (!texture) return true;
        const auto* uploaded = static_cast<const UploadedImage*>(texture->rendererData.get());
        if (!uploaded || !uploaded->texture.belongsTo(life_)) return true;
        if (uploaded->lastDrawn >= since || !copied.count(texture.get())) return false;
        texture->rendererData.reset();
        return true;
    });
}

bool Renderer::atOwnSize(const Texture& texture, const Affine& toPixel, const Image& image) {
    return std::abs(std::abs(toPixel.a) * image.width() - static_cast<float>(texture.width())) <
               0.5f &&
           std::abs(std::abs(toPixel.d) * image.height() - static_cast<float>(texture.height())) <
               0.5f;
}

bool Renderer::drawCopy(const Image& image, const Affine& m, SDL_Color color) {
    // A picture that could not be decoded for its upload is not decoded again every frame for
    // a copy.
    const auto* known = static_cast<const UploadedImage*>(image.texture()->rendererData.get());
    if (known && known->texture.belongsTo(life_) && !known->texture.get()) return false;
    Turned turned = decompose(m, image.width(), image.height());
    const RotatedCopy* copy = rotated_.get(image.texture(), turned.degrees, turned.box.w,
                                           turned.box.h, turned.flip, frame_, image.staticRotation);
    if (!copy) return false;
    float cx = turned.box.x + turned.box.w / 2, cy = turned.box.y + turned.box.h / 2;
    const int x = static_cast<int>(std::lround(cx - copy->width / 2.0f));
    const int y = static_cast<int>(std::lround(cy - copy->height / 2.0f));
    SDL_SetTextureColorMod(copy->texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(copy->texture, color.a);
    for (const CopyBand& band : copy->bands) {
        const SDL_Rect& on = band.onCanvas;
        // Bands wholly off screen are not even clipped.
        if (x + on.x + on.w <= 0 || x + on.x >= pixelWidth_ || y + on.y + on.h <= 0 ||
            y + on.y >= pixelHeight_)
            continue;
        SDL_Rect from{band.inTexture.x, band.inTexture.y, on.w, on.h};
        SDL_Rect to{x + on.x, y + on.y, on.w, on.h};
        SDL_RenderCopy(renderer_, copy->texture, &from, &to);
    }
    return true;
}

void Renderer::drawRect(const Rect& rect, const Affine& toPixel, float alpha) {
    SDL_Color fill = toSdl(rect.fill, alpha);
    SDL_Color stroke = toSdl(rect.stroke, alpha);
    bool stroked = rect.strokeWidth > 0 && stroke.a > 0;
    if (rect.cornerRadius <= 0 && upright(toPixel)) {
        int flip;
        SDL_FRect box = uprightBox(toPixel, rect.width(), rect.height(), flip);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (fill.a > 0) {
            SDL_SetRenderDrawColor(renderer_, fill.r, fill.g, fill.b, fill.a);
            SDL_RenderFillRectF(renderer_, &box);
        }
        if (stroked) {
            // Four bands inside the box that do not overlap, so a faint stroke stays even.
            float sw = std::min(rect.strokeWidth * std::abs(toPixel.a), box.w / 2);
            float sh = std::min(rect.strokeWidth * std::abs(toPixel.d), box.h / 2);
            SDL_FRect bands[4] = {{box.x, box.y, box.w, sh},
                                  {box.x, box.y + box.h - sh, box.w, sh},
                                  {box.x, box.y + sh, sw, box.h - 2 * sh},
                                  {box.x + box.w - sw, box.y + sh, sw, box.h - 2 * sh}};
            SDL_SetRenderDrawColor(renderer_, stroke.r, stroke.g, stroke.b, stroke.a);
            SDL_RenderFillRectsF(renderer_, bands, 4);
        }
        return;
    }
    // Drawn at the stage's pixel density: a button pressed to 1.2x reuses the same picture.
    RectLook look;
    look.width = std::max(1, static_cast<int>(std::lround(rect.width() * pixelsPerUnit_)));
    look.height = std::max(1, static_cast<int>(std::lround(rect.height() * pixelsPerUnit_)));
    look.radius = static_cast<int>(std::lround(rect.cornerRadius * pixelsPerUnit_));
    look.stroke = stroked ? static_cast<int>(std::lround(rect.strokeWidth * pixelsPerUnit_)) : 0;
    look.fill = toSdl(rect.fill, 1);
    look.strokeColor = toSdl(rect.stroke, 1);
    if (SDL_Texture* texture = rects_.get(look, frame_))
        drawTexture(texture, rect.width(), rect.height(), toPixel, {255, 255, 255, channel(alpha)},
                    false);
}

void Renderer::drawText(const Text& text, const Affine& toPixel, float alpha) {
    if (SDL_Texture* texture = texts_.get(text, frame_))
        drawTexture(texture, text.width(), text.height(), toPixel, toSdl(text.color, alpha), false);
}

void Renderer::drawTexture(SDL_Texture* texture, float width, float height, const Affine& toPixel,
                           SDL_Color color, bool opaque) {
    bool blend = !opaque || color.a < 255;
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    if (!upright(toPixel)) {
        // Measured on the software renderer in a race frame: turning per draw like this cost
        // 53 ms, textured triangles (SDL_RenderGeometry) 168 ms; hence the rotated copies
        // for what never turns.
        if (!software_) smoothing(texture, true);
        Turned turned = decompose(toPixel, width, height);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &turned.box, turned.degrees, nullptr,
                          turned.flip);
        return;
    }
    int flip;
    SDL_FRect dst = uprightBox(toPixel, width, height, flip);
    int textureW = 0, textureH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
    const bool actualSize = std::abs(dst.w - textureW) < 0.5f && std::abs(dst.h - textureH) < 0.5f;
    if (software_ || actualSize) {
        // Whole pixels keep the software renderer on its plain copy instead of a stretch, and
        // keep a picture drawn at its own size sharp.
        dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    }
    // Smoothing only where pixels are stretched: a graphics card running on the CPU spends
    // most of a frame filtering, and a picture at its own size gains nothing from it.
    if (!software_) smoothing(texture, !actualSize);
    if (flip)
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    else
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
}

void Renderer::smoothing(SDL_Texture* texture, bool on) {
    const SDL_ScaleMode wanted = on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    SDL_ScaleMode current;
    if (SDL_GetTextureScaleMode(texture, &current) != 0 || current == wanted) return;
    // The change takes effect at once, not in draw order: draws already queued go first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, wanted);
}

}  // namespace skidline::engine::sdl
