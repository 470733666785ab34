/*
 * Composes images and boxes on a canvas of float colours and packs it into an 8-bit surface at the
 * end. Both draw calls go through paint, which turns each pixel it visits back into the box's own
 * frame, asks a callback for the colour there and hands the mean to blend. Textures decoded on the
 * way are noted in decodedHere_ and released by finish or the destructor, whichever comes first.
 * Averaging a texture's colour reads through the same pixel view, but keeps nothing decoded that
 * was not so before.
 */
#include "engine/display/texture_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace skidline::engine {

namespace {

// Reads ARGB8888 pixels of a texture's surface; an empty view when it has none. Pixels decoded
// for the view are let go with it, unless `keepDecoded`: a picture looked at once is not held
// for nothing.
class PixelView {
  public:
    explicit PixelView(const Texture& texture, bool keepDecoded = false)
        : texture_(texture),
          wasDecoded_(keepDecoded || texture.decoded()),
          surface_(static_cast<SDL_Surface*>(texture.surface())) {
        // at() reads whole 32-bit words and the channel shifts assume this layout, so a surface in
        // any other format counts as no picture.
        if (!surface_ || surface_->format->format != SDL_PIXELFORMAT_ARGB8888) {
            surface_ = nullptr;
            return;
        }
        SDL_LockSurface(surface_);
    }
    ~PixelView() {
        if (surface_) SDL_UnlockSurface(surface_);
        // Comes after the unlock, as the surface may be gone once its pixels are released. It also
        // runs for a view emptied over its format, whose decoded pixels would otherwise linger.
        if (!wasDecoded_) texture_.releasePixels();
    }
    PixelView(const PixelView&) = delete;
    PixelView& operator=(const PixelView&) = delete;

    // Ask this first: the size and pixel readers below use surface_ without a null check.
    bool empty() const { return surface_ == nullptr || surface_->w <= 0 || surface_->h <= 0; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    uint32_t at(int x, int y) const {
        const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x];
    }

  private:
    const Texture& texture_;
    // Must stay declared before surface_. Members are initialised in this order, and surface()
    // decodes, so decoded() asked afterwards would be true even for a picture decoded just for
    // this view.
    bool wasDecoded_;
    SDL_Surface* surface_;
};

float channel(uint32_t pixel, int shift) {
    return static_cast<float>((pixel >> shift) & 0xff) / 255.0f;
}

}  // namespace

TexturePainter::TexturePainter(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_ * height_)) {}

template <typename SampleAt>
void TexturePainter::paint(float x, float y, float boxWidth, float boxHeight, float rotation,
                           SampleAt sampleAt) {
    if (boxWidth <= 0 || boxHeight <= 0) return;
    const float radians = rotation * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    // The turned box's reach, to visit only the pixels it may cover.
    const float reachX = (std::abs(c) * boxWidth + std::abs(s) * boxHeight) / 2;
    // A 40 x 20 box turned by 90 degrees reaches 10 across and 20 down from its centre.
    const float reachY = (std::abs(s) * boxWidth + std::abs(c) * boxHeight) / 2;
    // The bounds are clipped to the canvas. For a box far outside it the first bound passes the
    // last, and the loops do nothing.
    const int left = std::max(0, static_cast<int>(std::floor(x - reachX)));
    const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x + reachX)));
    const int top = std::max(0, static_cast<int>(std::floor(y - reachY)));
    const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y + reachY)));
    constexpr float kSubsamples[] = {0.25f, 0.75f};
    for (int py = top; py <= bottom; ++py) {
        for (int px = left; px <= right; ++px) {
            Sample sum;
            for (float sy : kSubsamples) {
                for (float sx : kSubsamples) {
                    const float dx = static_cast<float>(px) + sx - x;
                    const float dy = static_cast<float>(py) + sy - y;
                    // Into the box's own frame: turned back, 0..1 across and down.
                    const float u = (c * dx + s * dy) / boxWidth + 0.5f;
                    const float v = (-s * dx + c * dy) / boxHeight + 0.5f;
                    if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
                    const Sample one = sampleAt(u, v);
                    // Weighted by alpha, so that the colour stored in a transparent source pixel
                    // does not bleed into the edge.
                    sum.r += one.r * one.a;
                    sum.g += one.g * one.a;
                    sum.b += one.b * one.a;
                    sum.a += one.a;
                }
            }
            if (sum.a <= 0) continue;
            // Colour is divided by the summed alpha but alpha by all four subsamples, so misses
            // count as transparent. Two opaque hits out of four give the full colour at alpha 0.5,
            // which softens the box's edges.
            blend(px, py, {sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / 4});
        }
    }
}

void TexturePainter::blend(int px, int py, const Sample& s) {
    Sample& d = pixels_[static_cast<size_t>(py * width_ + px)];
    // Source over destination: alpha 0.5 laid on alpha 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. The
    // colours are weighted the same way and divided by that result, which keeps the canvas
    // straight rather than premultiplied.
    const float a = s.a + d.a * (1 - s.a);
    if (a <= 0) return;
    d.r = (s.r * s.a + d.r * d.a * (1 - s.a)) / a;
    d.g = (s.g * s.a + d.g * d.a * (1 - s.a)) / a;
    d.b = (s.b * s.a + d.b * d.a * (1 - s.a)) / a;
    d.a = a;
}

void TexturePainter::drawImage(const Texture& texture, float x, float y, float boxWidth,
                               float boxHeight, float rotation, Color tint) {
    // A picture drawn many times (a track's road pieces) is decoded once for the whole painting.
    const bool wasDecoded = texture.decoded();
    const PixelView source(texture, /*keepDecoded=*/true);
    // Only a texture decoded by this very call is noted. One that was decoded before is left as it
    // was found, and a second draw of the same texture does not list it twice.
    if (!wasDecoded && texture.decoded()) decodedHere_.push_back(&texture);
    if (source.empty()) return;
    const int w = source.width(), h = source.height();
    paint(x, y, boxWidth, boxHeight, rotation, [&](float u, float v) {
        // Takes the nearest source pixel without interpolating. The min catches u just under 1,
        // where the float product can round up to w and step past the row.
        const uint32_t pixel =
            source.at(std::min(w - 1, static_cast<int>(u * static_cast<float>(w))),
                      std::min(h - 1, static_cast<int>(v * static_cast<float>(h))));
        return Sample{channel(pixel, 16) * tint.r, channel(pixel, 8) * tint.g,
                      channel(pixel, 0) * tint.b, channel(pixel, 24) * tint.a};
    });
}

void TexturePainter::fillBox(float x, float y, float boxWidth, float boxHeight, float rotation,
                             Color color) {
    paint(x, y, boxWidth, boxHeight, rotation, [&](float, float) {
        return Sample{color.r, color.g, color.b, color.a};
    });
}

std::shared_ptr<Texture> TexturePainter::finish(const std::string& name) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        // The painted canvas is untouched on this path, so finish can be called again.
        letGoOfDecoded();
        return nullptr;
    }
    SDL_LockSurface(surface);
    auto byte = [](float f) {
        // Clamped first, since a tint above 1 can push a channel out of range, then rounded to
        // nearest: 0.5 * 255 = 127.5 becomes 128.
        return static_cast<uint32_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255));
    };
    for (int py = 0; py < height_; ++py) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                                py * surface->pitch);
        for (int px = 0; px < width_; ++px) {
            const Sample& p = pixels_[static_cast<size_t>(py * width_ + px)];
            row[px] = byte(p.a) << 24 | byte(p.r) << 16 | byte(p.g) << 8 | byte(p.b);
        }
    }
    SDL_UnlockSurface(surface);
    pixels_.assign(pixels_.size(), Sample{});
    letGoOfDecoded();
    // The surface passes to the texture here, which is why this method does not free it.
    return Texture::adopt(surface, name);
}

TexturePainter::~TexturePainter() {
    letGoOfDecoded();
}

void TexturePainter::letGoOfDecoded() {
    for (const Texture* texture : decodedHere_) texture->releasePixels();
    // Emptying the list lets the destructor run this again after finish without touching textures
    // that may be gone by then.
    decodedHere_.clear();
}

Color averageColor(const Texture& texture) {
    const PixelView source(texture);
    if (source.empty()) return {};
    double r = 0, g = 0, b = 0;
    long count = 0;
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const uint32_t pixel = source.at(x, y);
            // Keeps soft edges out of the mean: an alpha byte of 230 (0.902) counts, 229 (0.898)
            // does not.
            if (channel(pixel, 24) < 0.9f) continue;
            r += channel(pixel, 16);
            g += channel(pixel, 8);
            b += channel(pixel, 0);
            ++count;
        }
    }
    if (count == 0) return {};
    const auto n = static_cast<double>(count);
    return {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
}

}  // namespace skidline::engine
