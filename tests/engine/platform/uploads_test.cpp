// A picture the software renderer shows only through its turned copies lets go of its upload,
// and looks the same afterwards, also at a turn it has to be copied at anew; a picture drawn
// upright keeps its upload.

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

TEST_F(UploadsTest, APictureShownOnlyTurnedLetsGoOfItsUploadAndLooksTheSame) {
    // What a renderer that never let anything go draws, at both turns.
    openWithPieces();
    const auto fresh30 = shoot();
    piece->rotation = 75;
    const auto fresh75 = shoot();
    engine.reset();

    openWithPieces();
    shoot();
    EXPECT_TRUE(uploaded(*piece)) << "uploaded to be copied";
    for (int i = 0; i < kTwoSweeps; ++i) engine->step();
    EXPECT_FALSE(uploaded(*piece));
    EXPECT_TRUE(uploaded(*upright));
    EXPECT_TRUE(samePixels(*shoot(), *fresh30));

    // A turn not copied yet: decoded and uploaded again to be copied.
    piece->rotation = 75;
    EXPECT_TRUE(samePixels(*shoot(), *fresh75));
    EXPECT_TRUE(uploaded(*piece));
}

}  // namespace
}  // namespace skidline::engine::sdl
