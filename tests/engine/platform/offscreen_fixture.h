#pragma once
// A real engine over the offscreen SDL platform: the software renderer drawing into a surface,
// virtual time, and an asset folder made for the test. Helpers write small PNGs into that
// folder and read back the pixels of a saved screenshot (support/picture.h).

#include "engine/engine.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/system/log.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace skidline::engine::sdl {

using testing::Near;
using testing::Picture;
using testing::Rgb;

class OffscreenFixture : public ::testing::Test {
  protected:
    OffscreenFixture() {
        log.setEcho(false);
        std::filesystem::create_directories(folder / "Images");
        std::filesystem::create_directories(folder / "fonts");
    }
    ~OffscreenFixture() override { engine.reset(); }

    // Opens the platform and the engine; the surface is `width` x `height` pixels.
    void open(int width = 1280, int height = 720) {
        SdlPlatform::Options options;
        options.flavour = SdlPlatform::Flavour::Offscreen;
        options.width = width;
        options.height = height;
        options.virtualClock = true;
        auto made = SdlPlatform::open(log, std::move(options));
        ASSERT_NE(made, nullptr);
        platform = made.get();
        engine = std::make_unique<Engine>(log, std::move(made), folder);
        // Events a previous test left in SDL's queue are not this test's.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    // An image of `width` x `height` whose left half is `left` and right half `right` (RGBA).
    std::shared_ptr<Texture> twoToneImage(const std::string& name, int width, int height,
                                          Uint32 left, Uint32 right) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA8888);
        SDL_Rect leftHalf{0, 0, width / 2, height},
            rightHalf{width / 2, 0, width - width / 2, height};
        SDL_FillRect(s, &leftHalf, left);
        SDL_FillRect(s, &rightHalf, right);
        std::string relative = "Images/" + name + ".png";
        IMG_SavePNG(s, (folder / relative).string().c_str());
        SDL_FreeSurface(s);
        return engine->resources().image(relative);
    }

    std::shared_ptr<Texture> plainImage(const std::string& name, int width, int height,
                                        Uint32 rgba) {
        return twoToneImage(name, width, height, rgba, rgba);
    }

    void useCartoonFont() {
        std::filesystem::copy_file("/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                                   folder / "fonts" / "cartoon.otf",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // Runs one frame and reads back what it drew, through a saved PNG.
    std::unique_ptr<Picture> shoot() {
        engine->step();
        auto file = folder / "shot.png";
        EXPECT_TRUE(platform->saveScreenshot(file));
        auto picture = std::make_unique<Picture>(file);
        EXPECT_TRUE(picture->valid());
        return picture;
    }

    Stage& stage() { return engine->stage(); }

    Log log;
    skidline::testing::ScratchFolder scratch{"offscreen"};
    const std::filesystem::path folder = scratch.path();
    SdlPlatform* platform = nullptr;  // owned by the engine
    std::unique_ptr<Engine> engine;
};

}  // namespace skidline::engine::sdl
