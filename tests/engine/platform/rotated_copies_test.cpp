// Rotated copies on the software renderer: drawn band by band they give exactly the pixels of
// the turned picture, drawn and kept in less than its bounding box; and a picture that keeps
// changing is never copied.

#include "engine/platform/sdl/rotated_copies.h"
#include "engine/display/resources.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace skidline::engine::sdl {
namespace {

constexpr int kSize = 200;

class RotatedCopiesTest : public testing::Test {
  protected:
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // An opaque 60 x 20 bar: a turned rectangle, transparent in its box's corners.
        SDL_Surface* bar = SDL_CreateRGBSurfaceWithFormat(0, 60, 20, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(bar, nullptr, 0xFF20C040);
        source_ = SDL_CreateTextureFromSurface(renderer_, bar);
        SDL_FreeSurface(bar);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(source_, SDL_ScaleModeLinear);
    }
    void TearDown() override {
        copies_.reset();
        if (source_) SDL_DestroyTexture(source_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    std::vector<Uint32> frame() {
        std::vector<Uint32> pixels(kSize * kSize);
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                             kSize * 4);
        return pixels;
    }
    void clear() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* source_ = nullptr;
    RendererLife life_ = std::make_shared<const int>(0);
    std::unique_ptr<RotatedCopies> copies_;
    std::shared_ptr<Texture> owner_ = Texture::adopt(nullptr, "bar");
};

TEST_F(RotatedCopiesTest, BandsGiveThePixelsOfTheTurnedPictureAndNoMore) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 161.5f}) {
        SCOPED_TRACE(degrees);
        const RotatedCopy* copy = copies_->get(owner_, source_, degrees, 60, 20, SDL_FLIP_NONE, 1);
        ASSERT_NE(copy, nullptr);

        // The whole canvas, as it was before cropping: the picture turned onto a clear canvas.
        SDL_Texture* canvas =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                              copy->width, copy->height);
        SDL_SetRenderTarget(renderer_, canvas);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderClear(renderer_);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_NONE);
        // Centred, at whole pixels.
        SDL_FRect at{std::round((copy->width - 60) / 2.0f), std::round((copy->height - 20) / 2.0f),
                     60, 20};
        SDL_RenderCopyExF(renderer_, source_, nullptr, &at, degrees, nullptr, SDL_FLIP_NONE);
        SDL_SetTextureBlendMode(source_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_BLEND);
        clear();
        SDL_Rect whole{10, 10, copy->width, copy->height};
        SDL_RenderCopy(renderer_, canvas, nullptr, &whole);
        const auto expected = frame();
        SDL_DestroyTexture(canvas);

        clear();
        long bandArea = 0;
        for (const CopyBand& band : copy->bands) {
            const SDL_Rect& on = band.onCanvas;
            SDL_Rect from{band.inTexture.x, band.inTexture.y, on.w, on.h};
            SDL_Rect to{10 + on.x, 10 + on.y, on.w, on.h};
            SDL_RenderCopy(renderer_, copy->texture, &from, &to);
            bandArea += long{on.w} * on.h;
        }
        EXPECT_EQ(frame(), expected);
        EXPECT_LE(bandArea, long{copy->width} * copy->height);
        int textureW = 0, textureH = 0;
        SDL_QueryTexture(copy->texture, nullptr, nullptr, &textureW, &textureH);
        const long textureArea = long{textureW} * textureH;
        EXPECT_GE(textureArea, bandArea);
        if (degrees == 45.0f) {
            EXPECT_LT(bandArea, long{copy->width} * copy->height * 3 / 4)
                << "the corners of a turned bar are left out";
            EXPECT_LT(textureArea, long{copy->width} * copy->height * 3 / 4)
                << "the corners of a turned bar take no memory";
        }
        EXPECT_GE(bandArea, 60 * 20 * 95 / 100);
    }
}

TEST_F(RotatedCopiesTest, APictureTurningEveryFrameIsNeverCopied) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_);
    for (long frame = 1; frame <= 30; ++frame)
        EXPECT_EQ(copies_->get(owner_, source_, static_cast<float>(frame), 60, 20, SDL_FLIP_NONE,
                               frame, false),
                  nullptr);
    EXPECT_EQ(copies_->made(), 0u);

    // Held still, it is copied on its second frame; asked for at once, on its first.
    EXPECT_EQ(copies_->get(owner_, source_, 12, 60, 20, SDL_FLIP_NONE, 40, false), nullptr);
    EXPECT_NE(copies_->get(owner_, source_, 12, 60, 20, SDL_FLIP_NONE, 41, false), nullptr);
    EXPECT_NE(copies_->get(owner_, source_, 70, 60, 20, SDL_FLIP_NONE, 41, true), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
    // The same size and turn two frames apart, not running: still not copied.
    EXPECT_EQ(copies_->get(owner_, source_, 25, 60, 20, SDL_FLIP_NONE, 50, false), nullptr);
    EXPECT_EQ(copies_->get(owner_, source_, 25, 60, 20, SDL_FLIP_NONE, 52, false), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
}

TEST_F(RotatedCopiesTest, WhatTheLastFrameDrewOutlastsTheBudget) {
    copies_ = std::make_unique<RotatedCopies>(renderer_, life_, 1);
    ASSERT_NE(copies_->get(owner_, source_, 10, 60, 20, SDL_FLIP_NONE, 1), nullptr);
    ASSERT_NE(copies_->get(owner_, source_, 20, 60, 20, SDL_FLIP_NONE, 2), nullptr);
    copies_->sweep(3);
    EXPECT_EQ(copies_->count(), 1u) << "the copy of frame 1 went, the one of frame 2 stayed";
    EXPECT_NE(copies_->get(owner_, source_, 20, 60, 20, SDL_FLIP_NONE, 3), nullptr);
    EXPECT_EQ(copies_->made(), 2u);
    copies_->sweep(5);
    EXPECT_EQ(copies_->count(), 0u);
}

}  // namespace
}  // namespace skidline::engine::sdl
