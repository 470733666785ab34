// The menu screens drawn for real by the offscreen renderer, at 16:9 and at 4:3: each screen
// is drawn (not a blank or nearly blank frame), and at 4:3 the room above and below the
// content area is used the way the screen metrics say.

#include "support/offscreen_game.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace skidline::screens {
namespace {

using testing::OffscreenGame;
using testing::Picture;
using testing::Rgb;

int distinctColours(const Picture& picture) {
    std::set<int> colours;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2) {
            Rgb c = picture.at(x, y);
            colours.insert(c.r << 16 | c.g << 8 | c.b);
        }
    return static_cast<int>(colours.size());
}

bool isBlack(Rgb c) {
    return c.r < 8 && c.g < 8 && c.b < 8;
}

struct ShotCase {
    int width, height;
    const char* screen;
};
void PrintTo(const ShotCase& c, std::ostream* out) {
    *out << c.screen << " at " << c.width << "x" << c.height;
}

class ShotFixture : public ::testing::Test {
  protected:
    ShotFixture() {
        log.setEcho(false);
        std::filesystem::create_directories(folder / "data");
    }

    // The screen, its fade-in over, as the offscreen renderer draws it.
    std::unique_ptr<Picture> shoot(const ShotCase& c,
                                   const std::function<void(OffscreenGame&)>& beforeShot = {}) {
        OffscreenGame run(log, c.width, c.height, folder / "data");
        if (!run.engine) {
            ADD_FAILURE() << "no offscreen platform";
            return nullptr;
        }
        run.runFor(100);
        if (std::string(c.screen) != "menu") run.engine->scenes().gotoScene(c.screen);
        run.runFor(1200);
        if (beforeShot) {
            beforeShot(run);
            run.runFor(100);
        }
        const auto file = folder / (std::string(c.screen) + ".png");
        EXPECT_TRUE(run.platform->saveScreenshot(file));
        // Kept for a look by hand when asked for.
        if (const char* keep = std::getenv("SKIDLINE_KEEP_SCREENSHOTS"))
            std::filesystem::copy_file(file,
                                       std::filesystem::path(keep) /
                                           (std::string(c.screen) + "_" + std::to_string(c.width) +
                                            "x" + std::to_string(c.height) + ".png"),
                                       std::filesystem::copy_options::overwrite_existing);
        auto picture = std::make_unique<Picture>(file);
        EXPECT_TRUE(picture->valid());
        EXPECT_EQ(picture->width(), c.width);
        EXPECT_EQ(picture->height(), c.height);
        return picture;
    }

    engine::Log log;
    testing::ScratchFolder folder{"shots"};
};

class ScreenShotTest : public ShotFixture, public ::testing::WithParamInterface<ShotCase> {};

// A black frame, a frame still behind the fader, or one with a lone picture has few colours;
// the pictures, buttons and glyphs of a real screen give many.
TEST_P(ScreenShotTest, IsDrawn) {
    const ShotCase& c = GetParam();
    auto picture = shoot(c);
    ASSERT_TRUE(picture && picture->valid());
    EXPECT_GT(distinctColours(*picture), 200);
    const int pixels = picture->width() * picture->height();
    const int black = picture->count(0, 0, picture->width(), picture->height(), isBlack);
    if (std::string(c.screen) == "menu")
        EXPECT_LT(black, pixels * 95 / 100);  // a black screen with the icon and the prompt
    else
        EXPECT_LT(black, pixels / 4);  // the menus' picture fills the screen
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenShotTest,
    ::testing::Values(ShotCase{1280, 720, "menu"}, ShotCase{1280, 720, "menu2"},
                      ShotCase{1280, 720, "garage"}, ShotCase{1280, 720, "tracks"},
                      ShotCase{1024, 768, "menu"}, ShotCase{1024, 768, "menu2"},
                      ShotCase{1024, 768, "garage"}, ShotCase{1024, 768, "tracks"}),
    [](const auto& info) {
        return std::string(info.param.screen) + "_" + std::to_string(info.param.width) + "x" +
               std::to_string(info.param.height);
    });

// At 1024 x 768 the 1280 x 720 content area is drawn at 0.8 in rows 96 to 671, with 96 rows
// of room above and below that belong to the visible screen. The title puts its icon at the
// top of the visible screen and its prompt 100 units above the bottom, so both reach into
// that room; the rest of the title is black.
TEST_F(ScreenShotTest, AtFourThreeTheTitleReachesIntoTheRoomAboveAndBelow) {
    auto picture = shoot({1024, 768, "menu"});
    ASSERT_TRUE(picture && picture->valid());
    const auto drawn = [](Rgb c) { return !isBlack(c); };
    EXPECT_GT(picture->count(112, 0, 912, 96, drawn), 1000);    // the icon
    EXPECT_GT(picture->count(250, 672, 780, 768, drawn), 500);  // "tap to play!"
    EXPECT_EQ(picture->count(0, 0, 150, 96, drawn), 0);
    EXPECT_EQ(picture->count(900, 0, 1024, 96, drawn), 0);
    EXPECT_EQ(picture->count(0, 672, 250, 768, drawn), 0);
    EXPECT_EQ(picture->count(780, 672, 1024, 768, drawn), 0);
}

class FourThreeMenuTest : public ScreenShotTest {};

// The menus' picture (1680 x 960 units) is made to fill a 4:3 screen: no black band is left
// above or below the content area.
TEST_P(FourThreeMenuTest, ThePictureFillsTheRoomAboveAndBelow) {
    auto picture = shoot(GetParam());
    ASSERT_TRUE(picture && picture->valid());
    for (auto [top, bottom] : {std::pair{0, 96}, std::pair{672, 768}}) {
        SCOPED_TRACE(top);
        EXPECT_LT(picture->count(0, top, 1024, bottom, isBlack), 1024 * 96 / 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Menus, FourThreeMenuTest,
                         ::testing::Values(ShotCase{1024, 768, "menu2"},
                                           ShotCase{1024, 768, "garage"},
                                           ShotCase{1024, 768, "tracks"}),
                         [](const auto& info) { return std::string(info.param.screen); });

// A key shows the focus ring on the button a player most likely wants: RACE on the main menu,
// go in the track selection; in the garage buy or drive, and on the car already driven (which
// has neither) the nearest button to their place, the next-car arrow.
struct RingCase {
    ShotCase shot;
    float buttonX, buttonY;  // content units
};
void PrintTo(const RingCase& c, std::ostream* out) {
    PrintTo(c.shot, out);
}

class FocusRingTest : public ShotFixture, public ::testing::WithParamInterface<RingCase> {};

TEST_P(FocusRingTest, AKeyShowsItOnTheLikeliestButton) {
    const RingCase& c = GetParam();
    auto picture = shoot(c.shot, [](OffscreenGame& run) {
        run.engine->input().key({"down", engine::KeyPhase::Down});
        run.engine->input().key({"down", engine::KeyPhase::Up});
    });
    ASSERT_TRUE(picture && picture->valid());
    // Content to pixels: uniform scale, the content area centred.
    const float scale = std::min(c.shot.width / 1280.0f, c.shot.height / 720.0f);
    const int px = static_cast<int>((c.buttonX - 640) * scale + c.shot.width / 2.0f);
    const int py = static_cast<int>((c.buttonY - 360) * scale + c.shot.height / 2.0f);
    const int reach = static_cast<int>(200 * scale);
    const auto ringYellow = [](Rgb p) { return p.r > 230 && p.g > 190 && p.g < 240 && p.b < 90; };
    EXPECT_GT(picture->count(px - reach, py - reach, px + reach, py + reach, ringYellow), 300);
}

INSTANTIATE_TEST_SUITE_P(Screens, FocusRingTest,
                         ::testing::Values(RingCase{{1280, 720, "menu2"}, 890, 360},
                                           RingCase{{1280, 720, "garage"}, 1040, 300},
                                           RingCase{{1280, 720, "tracks"}, 1020, 580},
                                           RingCase{{1024, 768, "menu2"}, 890, 360},
                                           RingCase{{1024, 768, "garage"}, 1040, 300},
                                           RingCase{{1024, 768, "tracks"}, 1020, 580}),
                         [](const auto& info) {
                             return std::string(info.param.shot.screen) + "_" +
                                    std::to_string(info.param.shot.width) + "x" +
                                    std::to_string(info.param.shot.height);
                         });

}  // namespace
}  // namespace skidline::screens
