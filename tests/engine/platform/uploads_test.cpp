// A picture the software renderer shows only through its turned copies is copied from its
// decoded pixels and never uploaded; it lets go of its pixels (a big one at once, a small one
// after a while) and of any upload it had, and looks the same afterwards, also at a turn it has
// to be copied at anew; a picture drawn upright keeps its upload.

#include "engine/display/resources.h"
#include "offscreen_fixture.h"

namespace skidline::engine::sdl {
namespace {

constexpr Uint32 kWhite = 0xFFFFFFFF, kGreen = 0x00FF00FF, kRed = 0xFF0000FF;
// Frames enough for the renderer's caches to be swept twice.
constexpr int kTwoSweeps = 130;

class UploadsTest : public OffscreenFixture {
  protected:
    void openWithPieces() {
        open();
        piece = Image::make(twoToneImage("piece", 60, 30, kWhite, kGreen));
        piece->x = 100;
        piece->y = 100;
        piece->rotation = 30;
        piece->staticRotation = true;
        stage().insert(piece);
        upright = Image::make(plainImage("upright", 20, 20, kRed));
        upright->x = 250;
        upright->y = 50;
        stage().insert(upright);
    }
    bool uploaded(const Image& image) const { return image.texture()->rendererData != nullptr; }

    std::shared_ptr<Image> piece, upright;
};

bool samePixels(const Picture& a, const Picture& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}

TEST_F(UploadsTest, APictureShownOnlyTurnedLetsGoOfItsPixelsAndLooksTheSame) {
    // What a renderer that never let anything go draws, at both turns.
    openWithPieces();
    const auto fresh30 = shoot();
    piece->rotation = 75;
    const auto fresh75 = shoot();
    engine.reset();

    openWithPieces();
    shoot();
    EXPECT_FALSE(uploaded(*piece)) << "copied from its decoded pixels";
    EXPECT_TRUE(piece->texture()->decoded()) << "a small picture is kept to be copied again";
    for (int i = 0; i < kTwoSweeps; ++i) engine->step();
    EXPECT_FALSE(piece->texture()->decoded());
    EXPECT_TRUE(uploaded(*upright));
    EXPECT_TRUE(samePixels(*shoot(), *fresh30));

    // A turn not copied yet: decoded again to be copied.
    piece->rotation = 75;
    EXPECT_TRUE(samePixels(*shoot(), *fresh75));
    EXPECT_FALSE(uploaded(*piece));
}

TEST_F(UploadsTest, ABigPictureLetsGoOfItsPixelsOnceItsCopiesAreMade) {
    open();
    // 400 x 200: over 256 KiB of pixels, as a track piece is.
    auto big = Image::make(twoToneImage("big", 400, 200, kWhite, kGreen));
    big->x = 300;
    big->y = 300;
    big->rotation = 30;
    big->staticRotation = true;
    stage().insert(big);
    auto twin = Image::make(big->texture());
    twin->x = 700;
    twin->y = 300;
    twin->rotation = 60;
    twin->staticRotation = true;
    stage().insert(twin);
    const auto shot = shoot();
    EXPECT_EQ(platform->renderer().rotatedCopies().count(), 2u) << "both copied in one frame";
    EXPECT_FALSE(big->texture()->decoded());
    EXPECT_FALSE(uploaded(*big));
    // The copies drawn: white on the left half, green on the right, about each centre.
    EXPECT_EQ(shot->at(300 - 60, 300 - 35), Rgb(255, 255, 255));
    EXPECT_EQ(shot->at(300 + 60, 300 + 35), Rgb(0, 255, 0));
}

TEST_F(UploadsTest, APictureNoLongerShownUprightLetsGoOfItsUpload) {
    openWithPieces();
    piece->rotation = 0;
    piece->staticRotation = false;
    shoot();
    EXPECT_TRUE(uploaded(*piece));
    piece->rotation = 30;
    piece->staticRotation = true;
    for (int i = 0; i < kTwoSweeps; ++i) engine->step();
    EXPECT_FALSE(uploaded(*piece));
    EXPECT_TRUE(uploaded(*upright));
}

}  // namespace
}  // namespace skidline::engine::sdl
