// Painting into a texture of its own: boxes and images land where they are placed, turned and
// tinted, over what lies beneath; a car picture's mean colour.

#include "engine/display/texture_painter.h"
#include "engine/system/log.h"
#include "support/scratch_folder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace skidline::engine {
namespace {

// The ARGB pixel of a painted texture.
uint32_t pixel(const Texture& texture, int x, int y) {
    auto* surface = static_cast<SDL_Surface*>(texture.surface());
    auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
}

// A texture of one colour, w x h, with a left half in `left` when given.
std::shared_ptr<Texture> solid(int w, int h, uint32_t argb, uint32_t left = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] =
                left && x < w / 2 ? left : argb;
    return Texture::adopt(s, "solid");
}

TEST(TexturePainter, BoxesLandWhereTheyArePlacedAndTurned) {
    TexturePainter painter(40, 20);
    // 20 wide, 4 high about (20, 10); turned 90 degrees it stands 4 wide and 20 high.
    painter.fillBox(20, 10, 20, 4, 90, {1, 0, 0, 1});
    auto texture = painter.finish("boxes");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 40);
    EXPECT_EQ(texture->height(), 20);
    EXPECT_EQ(pixel(*texture, 20, 2), 0xffff0000u) << "inside, near the top";
    EXPECT_EQ(pixel(*texture, 20, 17), 0xffff0000u);
    EXPECT_EQ(pixel(*texture, 25, 10) >> 24, 0u) << "outside: transparent";
    EXPECT_EQ(pixel(*texture, 5, 10) >> 24, 0u);
}

TEST(TexturePainter, ImagesAreStretchedTintedAndLaidOverWhatIsThere) {
    TexturePainter painter(20, 20);
    painter.fillBox(10, 10, 20, 20, 0, {0, 0, 1, 1});
    // Left half green, right half white, over the left 10 x 20 of the canvas, tinted half
    // transparent.
    auto image = solid(8, 8, 0xffffffffu, 0xff00ff00u);
    painter.drawImage(*image, 5, 10, 10, 20, 0, {1, 1, 1, 0.5f});
    auto texture = painter.finish("images");
    const uint32_t green = pixel(*texture, 2, 10), white = pixel(*texture, 8, 10);
    EXPECT_EQ(green >> 24, 255u);
    EXPECT_NEAR(static_cast<int>(green >> 8 & 0xff), 128, 2) << "half green over blue";
    EXPECT_NEAR(static_cast<int>(green & 0xff), 128, 2);
    EXPECT_NEAR(static_cast<int>(white >> 16 & 0xff), 128, 2) << "half white over blue";
    EXPECT_EQ(pixel(*texture, 15, 10), 0xff0000ffu) << "the right half untouched";
}

TEST(TexturePainter, TheMeanColourOfTheOpaquePixels) {
    const Color mean = averageColor(*solid(4, 4, 0xff0000ffu, 0xffff0000u));
    EXPECT_NEAR(mean.r, 0.5f, 1e-3);
    EXPECT_NEAR(mean.g, 0, 1e-3);
    EXPECT_NEAR(mean.b, 0.5f, 1e-3);
    const Color none = averageColor(*solid(4, 4, 0x00000000u));
    EXPECT_EQ(none, (Color{1, 1, 1, 1})) << "nothing opaque: white";
}

// The painter decodes a picture from its file to paint it, and does not keep the pixels it
// decoded: the renderer decodes its own copy when the picture is shown.
TEST(TexturePainter, LetsGoOfThePixelsItDecoded) {
    skidline::testing::ScratchFolder scratch{"painter"};
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, 0xffff0000u);
    ASSERT_EQ(IMG_SavePNG(red, (scratch.path() / "red.png").string().c_str()), 0);
    SDL_FreeSurface(red);
    Log log;
    log.setEcho(false);
    Resources resources(log, scratch.path());
    auto file = resources.image("red.png");
    ASSERT_TRUE(file);

    TexturePainter painter(4, 4);
    // Drawn again and again (a track's road pieces), it is decoded once for the painting.
    painter.drawImage(*file, 2, 2, 4, 4, 0);
    EXPECT_TRUE(file->decoded());
    painter.drawImage(*file, 2, 2, 4, 4, 90);
    EXPECT_EQ(pixel(*painter.finish("painted"), 1, 1), 0xffff0000u);
    EXPECT_FALSE(file->decoded());
    EXPECT_EQ(averageColor(*file), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(file->decoded());

    // Pixels decoded before, for someone else, stay.
    ASSERT_TRUE(file->surface());
    averageColor(*file);
    EXPECT_TRUE(file->decoded());
}

}  // namespace
}  // namespace skidline::engine
