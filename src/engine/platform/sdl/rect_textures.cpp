/*
 * Draws rounded rectangles into surfaces by measuring how far each pixel centre lies from the
 * outline, and caches the resulting textures by look. RectTextures::get() returns a cached entry
 * or rasterises, uploads and stores a new one, stamping it with the frame number. sweep() later
 * drops entries by that stamp, so callers pass the same rising frame count to both and should not
 * keep a texture pointer across a sweep.
 */
#include "engine/platform/sdl/rect_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace skidline::engine::sdl {

namespace {

// One number per colour, used by both equality and the hash, so looks that compare equal also hash
// equal.
Uint32 packColor(SDL_Color c) {
    return Uint32{c.r} << 24 | Uint32{c.g} << 16 | Uint32{c.b} << 8 | Uint32{c.a};
}

// Signed distance from a point to a rounded box centred at the origin: negative inside.
float roundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
    // With half sizes 10 and radius 4, the point (10, 0) gives qx 4 and qy -6, so 4 + 0 - 4 = 0,
    // on the edge. The centre gives 0 - 6 - 4 = -10.
    float qx = std::abs(px) - (halfW - radius);
    float qy = std::abs(py) - (halfH - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    float inside = std::min(std::max(qx, qy), 0.0f);
    return outside + inside - radius;
}

// A one-pixel ramp across the edge: 0.5 on it, full from half a pixel inside, none from half a
// pixel outside.
float coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace

bool RectLook::operator==(const RectLook& o) const {
    return width == o.width && height == o.height && radius == o.radius && stroke == o.stroke &&
           packColor(fill) == packColor(o.fill) &&
           packColor(strokeColor) == packColor(o.strokeColor);
}

size_t RectTextures::LookHash::operator()(const RectLook& look) const {
    size_t h = 0;
    for (Uint32 v : {Uint32(look.width), Uint32(look.height), Uint32(look.radius),
                     Uint32(look.stroke), packColor(look.fill), packColor(look.strokeColor)})
        h = h * 1000003u ^ std::hash<Uint32>{}(v);
    return h;
}

SDL_Surface* rasterizeRect(const RectLook& look) {
    if (look.width <= 0 || look.height <= 0) return nullptr;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, look.width, look.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;

    float halfW = look.width / 2.0f, halfH = look.height / 2.0f;
    // A 40 by 20 box asked for radius 30 gets 10, so its short sides become half circles.
    float radius = std::clamp(static_cast<float>(look.radius), 0.0f, std::min(halfW, halfH));
    float stroke = std::clamp(static_cast<float>(look.stroke), 0.0f, std::min(halfW, halfH));
    float innerRadius = std::max(radius - stroke, 0.0f);
    auto fraction = [](Uint8 v) { return v / 255.0f; };
    float fillA = fraction(look.fill.a), strokeA = fraction(look.strokeColor.a);

    SDL_LockSurface(surface);
    for (int y = 0; y < look.height; ++y) {
        // Rows are stepped by pitch in bytes, since a surface row may be longer than its pixels.
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < look.width; ++x) {
            float px = x + 0.5f - halfW, py = y + 0.5f - halfH;
            float shape = coverage(roundedBoxDistance(px, py, halfW, halfH, radius));
            float band = 0;
            if (stroke > 0) {
                float inner = coverage(
                    roundedBoxDistance(px, py, halfW - stroke, halfH - stroke, innerRadius));
                // The band is the outer shape minus the inner one, so both of its edges are
                // smooth.
                band = std::max(shape - inner, 0.0f);
            }
            // The stroke over the fill, composed premultiplied and stored straight.
            float s = strokeA * band, f = fillA * shape * (1 - s);
            // A half-opaque stroke over a solid fill gives s 0.5 and f 0.5, so the pixel stays
            // fully opaque.
            float a = s + f;
            auto channel = [&](Uint8 strokeC, Uint8 fillC) {
                // A fully transparent pixel has no colour to recover, and the division below would
                // be by zero.
                if (a <= 0) return Uint32{0};
                float v = (fraction(strokeC) * s + fraction(fillC) * f) / a;
                return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            Uint32 alpha = static_cast<Uint32>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
            row[x] = alpha << 24 | channel(look.strokeColor.r, look.fill.r) << 16 |
                     channel(look.strokeColor.g, look.fill.g) << 8 |
                     channel(look.strokeColor.b, look.fill.b);
        }
    }
    SDL_UnlockSurface(surface);
    return surface;
}

RectTextures::RectTextures(SDL_Renderer* renderer, RendererLife life)
    : renderer_(renderer), life_(std::move(life)) {}

SDL_Texture* RectTextures::get(const RectLook& look, long frame) {
    auto found = entries_.find(look);
    if (found != entries_.end()) {
        found->second.lastUsed = frame;
        return found->second.handle.get();
    }
    SDL_Surface* surface = rasterizeRect(look);
    SDL_Texture* texture = surface ? makeTexture(renderer_, surface) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    // A failed picture is stored too, as a null texture, so it is not rasterised again on every
    // draw while its entry lives.
    entries_.emplace(look, Entry{TextureHandle(texture, life_), frame});
    return texture;
}

// An entry last used at frame 100 survives a sweep at 700 and goes at 701.
void RectTextures::sweep(long frame) {
    for (auto it = entries_.begin(); it != entries_.end();)
        it = frame - it->second.lastUsed > kForgetAfterFrames ? entries_.erase(it) : std::next(it);
}

}  // namespace skidline::engine::sdl
