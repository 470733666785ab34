// The window flavour: refusing cleanly without a display, and drawing and saving a frame
// through SDL's own offscreen video driver, which the tests run under.

#include "offscreen_fixture.h"

namespace skidline::engine::sdl {
namespace {

// Opens real SDL windows with one shared set of options and checks failure, drawing, resizing and
// fullscreen. The first test forces opening to fail; the others hand the opened platform to an
// Engine and keep a plain pointer for their checks. Where no window can be opened they skip,
// quoting the last log line. Size changes and key events take effect in the next step().
SdlPlatform::Options windowOptions() {
    SdlPlatform::Options options;
    options.flavour = SdlPlatform::Flavour::Window;
    options.width = 640;
    options.height = 480;
    options.renderer = SdlPlatform::RendererChoice::Software;
    options.vsync = false;
    return options;
}

TEST(WindowTest, WithoutADisplayOpeningFailsWithOneClearLine) {
    Log log;
    log.setEcho(false);
    // Override priority is needed because an SDL_VIDEODRIVER environment variable would win over a
    // hint of normal priority. The hint is process-wide, so it is reset right after opening,
    // before any check can leave the test and spoil later ones.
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
    // Taken before the move below, which leaves made empty. The engine owns the platform from then
    // on.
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
    // At half scale with the content starting at pixel row 60, pixel (320, 240) is content (640,
    // 360), on the rect. Pixel (320, 100) is content y 80, above it, so background. Pixel (320,
    // 30) lies above the content and stays black.
    EXPECT_EQ(shot->at(320, 240), (Rgb{255, 0, 0}));
    EXPECT_EQ(shot->at(320, 100), (Rgb{0, 0, 255}));
    EXPECT_EQ(shot->at(320, 30), (Rgb{0, 0, 0}));
}

class WindowEventsTest : public OffscreenFixture {
  protected:
    void SetUp() override {
        auto made = SdlPlatform::open(log, windowOptions());
        // Skipping in SetUp also keeps the test body from running, so it never meets an engine
        // that was not made.
        if (!made) GTEST_SKIP() << "no window here: " << log.lines().back();
        platform = made.get();
        engine = std::make_unique<Engine>(log, std::move(made), folder);
        // Drops what opening the window has queued, so the frames below start from the events the
        // tests cause.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        keys = engine->input().onKey([this](const KeyEvent& e) {
            if (e.phase == KeyPhase::Down) pressed.push_back(e.name);
            return false;
        });
    }
    void key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
    }
    Subscription keys;
    std::vector<std::string> pressed;
};

TEST_F(WindowEventsTest, TheStageFollowsTheWindowsSize) {
    EXPECT_EQ(stage().metrics().pixelWidth, 640);
    EXPECT_EQ(stage().metrics().pixelHeight, 480);
    SDL_SetWindowSize(platform->sdlWindow(), 800, 400);
    // The stage takes the new size during a frame, not at the SDL call.
    engine->step();
    EXPECT_EQ(stage().metrics().pixelWidth, 800);
    EXPECT_EQ(stage().metrics().pixelHeight, 400);
}

TEST_F(WindowEventsTest, F11AndAltEnterSwitchFullscreen) {
    key(SDLK_F11);
    engine->step();
    EXPECT_TRUE(platform->fullscreen());
    // The right Alt key is used here, so the shortcut is not tied to the left one. Both shortcuts
    // switch the mode, but only F11 is also reported as a key, hence the single entry in pressed.
    key(SDLK_RETURN, KMOD_RALT);
    engine->step();
    EXPECT_FALSE(platform->fullscreen());
    EXPECT_EQ(pressed, std::vector<std::string>{"f11"});
}

}  // namespace
}  // namespace skidline::engine::sdl
