// The window flavour: refusing cleanly without a display, and drawing and saving a frame
// through SDL's own offscreen video driver, which the tests run under.

#include "offscreen_fixture.h"

namespace skidline::engine::sdl {
namespace {

SdlPlatform::Options windowOptions() {
    SdlPlatform::Options options;
    options.flavour = SdlPlatform::Flavour::Window;
    options.width = 640;
    options.height = 480;
    options.softwareRenderer = true;
    options.vsync = false;
    return options;
}

TEST(WindowTest, WithoutADisplayOpeningFailsWithOneClearLine) {
    Log log;
    log.setEcho(false);
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "no-such-display", SDL_HINT_OVERRIDE);
    auto platform = SdlPlatform::open(log, windowOptions());
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    EXPECT_EQ(platform, nullptr);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("no display"));
}

class WindowScreenshotTest : public OffscreenFixture {};

// A presented frame is gone from a window's renderer, so the screenshot draws it again.
TEST_F(WindowScreenshotTest, SavesWhatWasPresented) {
    auto made = SdlPlatform::open(log, windowOptions());
    if (!made) GTEST_SKIP() << "no window here: " << log.lines().back();
    platform = made.get();
    EXPECT_EQ(platform->name(), "sdl");
    engine = std::make_unique<Engine>(log, std::move(made), folder);
    stage().background = {0, 0, 1, 1};
    auto rect = Rect::make(200, 100);
    rect->fill = {1, 0, 0, 1};
    rect->x = 640;
    rect->y = 360;
    stage().insert(rect);

    auto shot = shoot();
    ASSERT_EQ(shot->width(), 640);
    ASSERT_EQ(shot->height(), 480);
    EXPECT_EQ(shot->at(320, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot->at(320, 100), (Rgb{0, 0, 255}));
    EXPECT_EQ(shot->at(320, 30), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace skidline::engine::sdl
