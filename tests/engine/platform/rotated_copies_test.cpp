// Rotated copies on the software renderer: drawn band by band they look like the renderer
// turning the picture itself (pixel for pixel for whole quarters at its own size), drawn and kept
// in less than its bounding box; and a picture that keeps changing is never copied.

#include "engine/platform/sdl/rotated_copies.h"
#include "engine/display/resources.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace skidline::engine::sdl {
namespace {

constexpr int kSize = 200;
constexpr SDL_RendererFlip kBothFlips =
    static_cast<SDL_RendererFlip>(SDL_FLIP_HORIZONTAL | SDL_FLIP_VERTICAL);

// A picture of `w` x `h` whose pixels come from `paint(x, y)` as 0xAARRGGBB.
template <typename Paint>
std::shared_ptr<Texture> picture(const char* name, int w, int h, Paint paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = paint(x, y);
    return Texture::adopt(s, name);
}

// An opaque 60 x 20 bar: a turned rectangle, transparent in its box's corners.
std::shared_ptr<Texture> bar() {
    return picture("bar", 60, 20, [](int, int) { return 0xFF20C040u; });
}

// Hard edges inside and out: four opaque colours, a see-through hole and a half-clear stripe.
std::shared_ptr<Texture> blocks() {
    return picture("blocks", 64, 40, [](int x, int y) -> Uint32 {
        if (x >= 24 && x < 40 && y >= 14 && y < 26) return 0;
        if (y >= 34) return 0x80FFFFFFu;
        const Uint32 colours[] = {0xFFE02020u, 0xFF20E020u, 0xFF2020E0u, 0xFFE0E020u};
        return colours[(x >= 32 ? 1 : 0) + (y >= 20 ? 2 : 0)];
    });
}

// Every pixel different, and partly see-through, so a pixel out of place or blended shows.
std::shared_ptr<Texture> ramp() {
    return picture("ramp", 30, 20, [](int x, int y) {
        return static_cast<Uint32>(40 + x * 3 + y * 4) << 24 | static_cast<Uint32>(x * 8) << 16 |
               static_cast<Uint32>(y * 12) << 8 | static_cast<Uint32>(x * y);
    });
}

class RotatedCopiesTest : public testing::Test {
  protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        copies_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    // The pixels of a canvas as they are, unblended: what `draw` puts on a clear canvas.
    std::vector<Uint32> canvasPixels(int w, int h, const std::function<void()>& draw) {
        SDL_Texture* canvas =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        SDL_SetRenderTarget(renderer_, canvas);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        draw();
        std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), w * 4);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_DestroyTexture(canvas);
        return pixels;
    }
    // The copy's bands put back in their places on its canvas.
    std::vector<Uint32> drawn(const RotatedCopy& copy) {
        return canvasPixels(copy.width, copy.height, [&] {
            SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_NONE);
            for (const CopyBand& band : copy.bands) {
                SDL_Rect from{band.inTexture.x, band.inTexture.y, band.onCanvas.w, band.onCanvas.h};
                SDL_RenderCopy(renderer_, copy.texture, &from, &band.onCanvas);
            }
            SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
        });
    }
    // The renderer turning the picture itself, smoothed, onto the copy's canvas, centred at
    // whole pixels as the game draws it. A flip is made on the picture's pixels beforehand:
    // the renderer's own flip of a turn a quarter does not divide lands up to a pixel astray.
    std::vector<Uint32> turnedByTheRenderer(const Texture& owner, const RotatedCopy& copy, float w,
                                            float h, float degrees, SDL_RendererFlip flip) {
        const auto* pixels = static_cast<const SDL_Surface*>(owner.surface());
        SDL_Surface* flipped =
            SDL_CreateRGBSurfaceWithFormat(0, pixels->w, pixels->h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < pixels->h; ++y)
            for (int x = 0; x < pixels->w; ++x) {
                const int fx = flip & SDL_FLIP_HORIZONTAL ? pixels->w - 1 - x : x;
                const int fy = flip & SDL_FLIP_VERTICAL ? pixels->h - 1 - y : y;
                static_cast<Uint32*>(flipped->pixels)[y * flipped->pitch / 4 + x] =
                    static_cast<const Uint32*>(pixels->pixels)[fy * pixels->pitch / 4 + fx];
            }
        SDL_Texture* source = SDL_CreateTextureFromSurface(renderer_, flipped);
        SDL_FreeSurface(flipped);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(source, SDL_ScaleModeLinear);
        auto turned = canvasPixels(copy.width, copy.height, [&] {
            SDL_FRect at{std::round((copy.width - w) / 2), std::round((copy.height - h) / 2), w, h};
            SDL_RenderCopyExF(renderer_, source, nullptr, &at, degrees, nullptr, SDL_FLIP_NONE);
        });
        SDL_DestroyTexture(source);
        return turned;
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    RendererLife life_ = std::make_shared<const int>(0);
    std::unique_ptr<RotatedCopies> copies_;
    std::shared_ptr<Texture> bar_ = bar();
};

// Colour with the opacity applied, so the colour of a clear pixel does not count.
int channelOf(Uint32 argb, int shift) {
    const int alpha = static_cast<int>(argb >> 24);
    return shift == 24 ? alpha : static_cast<int>((argb >> shift) & 0xFF) * alpha / 255;
}

struct Likeness {
    int unlike = 0;                 // pixels unlike the renderer's
    int covered = 0, expected = 0;  // pixels at least half opaque, here and in the renderer's
};

// Inside (where the renderer's pixels around are all alike) every channel is within
// `tolerance` of the renderer's; on an edge, within it of what the renderer's pixels around it
// span, so an edge may lie a pixel astray.
Likeness compare(const std::vector<Uint32>& got, const std::vector<Uint32>& expected, int w, int h,
                 int tolerance) {
    Likeness likeness;
    auto at = [&](const std::vector<Uint32>& pixels, int x, int y) {
        return x < 0 || y < 0 || x >= w || y >= h ? 0u : pixels[static_cast<size_t>(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            likeness.covered += (at(got, x, y) >> 24) >= 128;
            likeness.expected += (at(expected, x, y) >> 24) >= 128;
            bool unlike = false;
            for (int shift : {24, 16, 8, 0}) {
                int low = 255, high = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int around = channelOf(at(expected, x + dx, y + dy), shift);
                        low = std::min(low, around);
                        high = std::max(high, around);
                    }
                const int mine = channelOf(at(got, x, y), shift);
                const int theirs = channelOf(at(expected, x, y), shift);
                unlike = unlike || (high - low <= tolerance
                                        ? std::abs(mine - theirs) > tolerance
                                        : mine < low - tolerance || mine > high + tolerance);
            }
            likeness.unlike += unlike;
        }
    return likeness;
}

TEST_F(RotatedCopiesTest, ACopyLooksLikeTheRendererTurningThePicture) {
    struct Case {
        const char* name;
        std::shared_ptr<Texture> (*picture)();
        float scale, degrees;
        SDL_RendererFlip flip;
    };
    const Case cases[] = {
        {"blocks", blocks, 1, 0, SDL_FLIP_NONE},
        {"blocks", blocks, 1, 37, SDL_FLIP_NONE},
        {"blocks", blocks, 1, 90, SDL_FLIP_NONE},
        {"blocks", blocks, 1, 193, SDL_FLIP_NONE},
        {"blocks", blocks, 1, 37, SDL_FLIP_HORIZONTAL},
        {"blocks", blocks, 1, 193, SDL_FLIP_VERTICAL},
        {"blocks", blocks, 0.5f, 0, SDL_FLIP_NONE},
        {"blocks", blocks, 0.5f, 37, SDL_FLIP_NONE},
        {"blocks", blocks, 0.5f, 90, SDL_FLIP_HORIZONTAL},
        {"blocks", blocks, 1.5f, 193, SDL_FLIP_NONE},
        // Resized by a pixel or a fraction of one, odd and even, at whole quarters.
        {"ramp", ramp, 31.0f / 30, 90, SDL_FLIP_NONE},
        {"ramp", ramp, 2.03f, 180, SDL_FLIP_VERTICAL},
        {"ramp", ramp, 1.52f, 270, kBothFlips},
        {"ramp", ramp, 0.45f, 90, SDL_FLIP_HORIZONTAL},
        {"bar", bar, 1, 45, SDL_FLIP_NONE},
        {"bar", bar, 1, 161.5f, SDL_FLIP_NONE},
    };
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    long frame = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " x" << c.scale << " turned " << c.degrees
                                        << " flipped " << c.flip);
        const auto owner = c.picture();
        const float w = owner->width() * c.scale, h = owner->height() * c.scale;
        const RotatedCopy* copy = copies_->get(owner, c.degrees, w, h, c.flip, frame++);
        ASSERT_NE(copy, nullptr);
        const auto likeness =
            compare(drawn(*copy), turnedByTheRenderer(*owner, *copy, w, h, c.degrees, c.flip),
                    copy->width, copy->height, 10);
        EXPECT_EQ(likeness.unlike, 0);
        // A pixel all along the outline.
        EXPECT_NEAR(likeness.covered, likeness.expected, 2 * (w + h));
    }
}

TEST_F(RotatedCopiesTest, QuarterTurnsAtTheirOwnSizeGiveExactlyThePixelsTheRendererTurns) {
    const auto owner = ramp();
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    long frame = 1;
    for (float degrees : {0.0f, 90.0f, 180.0f, 270.0f})
        for (SDL_RendererFlip flip :
             {SDL_FLIP_NONE, SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL, kBothFlips}) {
            SCOPED_TRACE(testing::Message() << "turned " << degrees << " flipped " << flip);
            const RotatedCopy* copy = copies_->get(owner, degrees, 30, 20, flip, frame++);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(drawn(*copy), turnedByTheRenderer(*owner, *copy, 30, 20, degrees, flip));
        }
}

TEST_F(RotatedCopiesTest, OnlyTheTurnedPictureIsDrawnAndKept) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    long frame = 1;
    for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 161.5f}) {
        SCOPED_TRACE(degrees);
        const RotatedCopy* copy = copies_->get(bar_, degrees, 60, 20, SDL_FLIP_NONE, frame++);
        ASSERT_NE(copy, nullptr);
        long bandArea = 0;
        for (const CopyBand& band : copy->bands)
            bandArea += long{band.onCanvas.w} * band.onCanvas.h;
        const long canvasArea = long{copy->width} * copy->height;
        EXPECT_LE(bandArea, canvasArea);
        int textureW = 0, textureH = 0;
        SDL_QueryTexture(copy->texture, nullptr, nullptr, &textureW, &textureH);
        const long textureArea = long{textureW} * textureH;
        EXPECT_GE(textureArea, bandArea);
        if (degrees == 45.0f) {
            EXPECT_LT(bandArea, canvasArea * 3 / 4) << "the corners of a turned bar are left out";
            EXPECT_LT(textureArea, canvasArea * 3 / 4)
                << "the corners of a turned bar take no memory";
        }
        EXPECT_GE(bandArea, 60 * 20 * 95 / 100);
    }
}

TEST_F(RotatedCopiesTest, APictureTurningEveryFrameIsNeverCopied) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    for (long frame = 1; frame <= 30; ++frame)
        EXPECT_EQ(
            copies_->get(bar_, static_cast<float>(frame), 60, 20, SDL_FLIP_NONE, frame, false),
            nullptr);
    EXPECT_EQ(copies_->made(), 0u);

    // Held still, it is copied on its second frame; asked for at once, on its first.
    EXPECT_EQ(copies_->get(bar_, 12, 60, 20, SDL_FLIP_NONE, 40, false), nullptr);
    EXPECT_NE(copies_->get(bar_, 12, 60, 20, SDL_FLIP_NONE, 41, false), nullptr);
    EXPECT_NE(copies_->get(bar_, 70, 60, 20, SDL_FLIP_NONE, 41, true), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
    // The same size and turn two frames apart, not running: still not copied.
    EXPECT_EQ(copies_->get(bar_, 25, 60, 20, SDL_FLIP_NONE, 50, false), nullptr);
    EXPECT_EQ(copies_->get(bar_, 25, 60, 20, SDL_FLIP_NONE, 52, false), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
}

TEST_F(RotatedCopiesTest, WhatTheLastFrameDrewOutlastsTheBudget) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_, 1);
    ASSERT_NE(copies_->get(bar_, 10, 60, 20, SDL_FLIP_NONE, 1), nullptr);
    ASSERT_NE(copies_->get(bar_, 20, 60, 20, SDL_FLIP_NONE, 2), nullptr);
    copies_->sweep(3);
    EXPECT_EQ(copies_->count(), 1u) << "the copy of frame 1 went, the one of frame 2 stayed";
    EXPECT_NE(copies_->get(bar_, 20, 60, 20, SDL_FLIP_NONE, 3), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
    copies_->sweep(5);
    EXPECT_EQ(copies_->count(), 0u);
}

TEST_F(RotatedCopiesTest, APictureThatCannotBeDecodedIsNotCopied) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    EXPECT_EQ(copies_->get(Texture::adopt(nullptr, "nothing"), 30, 60, 20, SDL_FLIP_NONE, 1),
              nullptr);
    EXPECT_EQ(copies_->made(), 0u);
}

}  // namespace
}  // namespace skidline::engine::sdl
