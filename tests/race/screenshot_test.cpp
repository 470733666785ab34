// Real pixels of a race in progress on each track, drawn by the software renderer offscreen:
// the player's car is at the screen centre, on the road.

#include "app/runtime.h"
#include "engine/harness/platform_choice.h"
#include "engine/system/date_time.h"
#include "race/module.h"
#include "race/race_scene.h"
#include "screens/register_scenes.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace skidline::race {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r = 0, g = 0, b = 0;
};

bool near(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A PNG read back, as ARGB pixels.
class Picture {
  public:
    explicit Picture(const fs::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.string().c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Picture() {
        if (surface_) SDL_FreeSurface(surface_);
    }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    Rgb at(int x, int y) const {
        auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                static_cast<int>(p & 0xFF)};
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

// The game on the offscreen platform, 1280 x 720 pixels (one pixel a content unit), over a
// fresh data folder.
class OffscreenRace : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        log.setEcho(false);
        std::string pattern = (fs::temp_directory_path() / "skidline-shot-XXXXXX").string();
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        auto platform = engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Offscreen, 1280, 720});
        ASSERT_TRUE(platform) << "no offscreen renderer";
        runtime = std::make_unique<app::Runtime>(
            log,
            app::RuntimeOptions{.platform = std::move(platform),
                                .assets = SKIDLINE_TEST_ASSETS,
                                .documents = folder,
                                .clock = &clock,
                                .openUrl = [](const std::vector<std::string>&) { return true; }});
        game = &runtime->game();
        engine = &runtime->engine();
        runtime->start({screens::module(), race::module()});
    }
    void TearDown() override {
        runtime.reset();
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    // The colour at the middle of an image of the assets.
    Rgb middleOf(const char* image) {
        Picture picture(fs::path(SKIDLINE_TEST_ASSETS) / "Images" / image);
        EXPECT_TRUE(picture.valid()) << image;
        return picture.valid() ? picture.at(picture.width() / 2, picture.height() / 2) : Rgb{};
    }

    engine::Log log;
    fs::path folder;
    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::unique_ptr<app::Runtime> runtime;
    app::Game* game = nullptr;
    engine::Engine* engine = nullptr;
};

// A race just under way, the car at speed on the straight after the start: the middle of the
// screen shows the car's roof, and a ring around the car, just clear of it, is mostly asphalt.
TEST_P(OffscreenRace, ShowsTheCarAtTheCentreOnTheRoad) {
    const int track = GetParam();
    game->playerData.trackchosen = track;
    engine->scenes().gotoScene("play");
    RaceScene* race = currentRace(*game);
    ASSERT_TRUE(race && race->rules());
    runFor(2000);
    ASSERT_EQ(game->gameState, "playing");
    // Off the start along the straight towards the first waypoint, at speed.
    engine->input().key({"up", engine::KeyPhase::Down});
    runFor(1200);
    ASSERT_GT(race->car().playerSpeed, 100);
    ASSERT_TRUE(race->rules()->playerOnRoad);

    const fs::path shot = folder / ("race" + std::to_string(track) + ".png");
    ASSERT_TRUE(engine->platform().saveScreenshot(shot));
    Picture picture(shot);
    ASSERT_TRUE(picture.valid());
    ASSERT_EQ(picture.width(), 1280);

    const Rgb roof = middleOf("car10.png");
    int carPixels = 0;
    for (int y = 357; y <= 363; ++y)
        for (int x = 637; x <= 643; ++x) carPixels += near(picture.at(x, y), roof, 40);
    EXPECT_GE(carPixels, 40) << "of 49 pixels at the centre look like the car";

    const Rgb asphalt = middleOf("0.png");
    int ring = 0, onRoad = 0;
    for (int degrees = 0; degrees < 360; degrees += 5) {
        const double radians = degrees * 3.14159265358979 / 180;
        for (int radius : {85, 95, 105}) {
            const int x = 640 + static_cast<int>(radius * std::sin(radians));
            const int y = 360 - static_cast<int>(radius * std::cos(radians));
            ++ring;
            onRoad += near(picture.at(x, y), asphalt, 30);
        }
    }
    EXPECT_GT(onRoad, ring / 2) << onRoad << " of " << ring << " pixels around the car are road";
    if (HasFailure()) {
        // Kept in the build tree for a look.
        const fs::path kept = fs::path(SKIDLINE_BINARY_DIR) / "race_screenshots" / shot.filename();
        fs::create_directories(kept.parent_path());
        fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
        ADD_FAILURE() << "the screenshot is kept as " << kept;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTrack, OffscreenRace, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "track" + std::to_string(info.param); });

}  // namespace
}  // namespace skidline::race
