// Real pixels of a race in progress on each track, drawn by the software renderer offscreen:
// the player's car is at the screen centre, on the road.

#include "app/runtime.h"
#include "engine/harness/platform_choice.h"
#include "engine/system/date_time.h"
#include "race/module.h"
#include "race/race_scene.h"
#include "screens/register_scenes.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace skidline::race {
namespace {

namespace fs = std::filesystem;

using testing::middleOf;
using testing::near;
using testing::Picture;
using testing::Rgb;

// The game on the offscreen platform, 1280 x 720 pixels (one pixel a content unit), over a
// fresh data folder.
class OffscreenRace : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        log.setEcho(false);
        auto platform = engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Offscreen, 1280, 720});
        ASSERT_TRUE(platform) << "no offscreen renderer";
        runtime = std::make_unique<app::Runtime>(
            log,
            app::RuntimeOptions{.platform = std::move(platform),
                                .assets = SKIDLINE_TEST_ASSETS,
                                .documents = folder.path(),
                                .clock = &clock,
                                .openUrl = [](const std::vector<std::string>&) { return true; }});
        game = &runtime->game();
        engine = &runtime->engine();
        runtime->start({screens::module(), race::module()});
    }
    void TearDown() override { runtime.reset(); }

    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    // The colour at the middle of an image of the assets.
    Rgb middleOfImage(const char* image) {
        Picture picture(fs::path(SKIDLINE_TEST_ASSETS) / "Images" / image);
        EXPECT_TRUE(picture.valid()) << image;
        return middleOf(picture);
    }

    engine::Log log;
    testing::ScratchFolder folder{"shot"};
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

    const Rgb roof = middleOfImage("car10.png");
    int carPixels = 0;
    for (int y = 357; y <= 363; ++y)
        for (int x = 637; x <= 643; ++x) carPixels += near(picture.at(x, y), roof, 40);
    EXPECT_GE(carPixels, 40) << "of 49 pixels at the centre look like the car";

    const Rgb asphalt = middleOfImage("0.png");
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
