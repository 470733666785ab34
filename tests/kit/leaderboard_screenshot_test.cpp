// The leaderboard's table and name entry drawn for real by the offscreen renderer at 16:9 and
// 4:3, over the track selection, with the board of a local service: the start-up colours
// cover the screen, the player's own row stands out in the second background colour, and
// every text and label fits inside its row or button.

#include "kit/board_server.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/leaderboard_overlay.h"
#include "support/offscreen_game.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace skidline::kit::leaderboard {
namespace {

using testing::Picture;
using testing::Rgb;

struct Shot {
    int width, height;
};

// The log, folder and board belong to the fixture and so outlive the game, which is a local of the
// test body.
class LeaderboardScreenshotTest : public ::testing::TestWithParam<Shot> {
  protected:
    LeaderboardScreenshotTest() {
        log.setEcho(false);
        // Made up front because the game is given this folder for its data.
        std::filesystem::create_directories(folder / "data");
        server.putEntry("rival1", "Ace", 9120);
        // A name of 24 characters puts the fit of a row's text to the test.
        server.putEntry("rival2", "Verylongdisplayname12345", 4410);
        server.putEntry("rival3", "Bo", 20);
    }
    // Every text of the overlay lies inside the row or the button it belongs to.
    static void expectTextsFit(const engine::Group& group, float left, float right) {
        // Walks nested groups with the same limits, which works because every text's edges are
        // turned into content coordinates before they are compared.
        for (const auto& child : group.children()) {
            if (child->kind() == engine::ObjectKind::Group) {
                expectTextsFit(static_cast<const engine::Group&>(*child), left, right);
                continue;
            }
            if (child->kind() != engine::ObjectKind::Text) continue;
            const auto& text = static_cast<const engine::Text&>(*child);
            engine::Bounds box = text.localBounds();
            float x0, y0, x1, y1;
            text.localToContent(box.left, box.top, x0, y0);
            text.localToContent(box.right, box.bottom, x1, y1);
            // Half a unit of leeway on either side absorbs rounding in the measured widths.
            EXPECT_GE(x0, left - 0.5f) << text.text();
            EXPECT_LE(x1, right + 0.5f) << text.text();
        }
    }

    engine::Log log;
    testing::ScratchFolder folder{"board-shots"};
    testing::BoardServer server;
};

// Allows each channel to be off by 3, so slight rounding in the renderer still counts as the
// wanted colour, while blended edge pixels mostly do not.
bool near(Rgb c, Rgb want) {
    return std::abs(c.r - want.r) <= 3 && std::abs(c.g - want.g) <= 3 &&
           std::abs(c.b - want.b) <= 3;
}

TEST_P(LeaderboardScreenshotTest, TheTableAndTheNameEntryAreDrawnAndTheirTextsFit) {
    const Shot& s = GetParam();
    // The first function edits the settings with the local board's addresses; the second gives the
    // game a fixed device id.
    testing::OffscreenGame run(
        log, s.width, s.height, folder / "data",
        [this](app::Settings& edit) {
            edit.dreamloPrivate = server.writeUrl();
            edit.dreamloPublic = server.readUrl();
        },
        [](app::Game& g) {
            g.deviceId = [] { return std::optional<std::string>("me-the-player-2026"); };
        });
    ASSERT_TRUE(run.engine) << "no offscreen platform";
    // Set before the track selection is opened, so that scene is built with a best time in place.
    run.game->playerData.best.set(1, 48.5);
    run.runFor(100);
    run.engine->scenes().gotoScene("tracks");
    run.runFor(600);
    Dreamlo& ld = *run.game->ld;
    // 300 lies between 4410 and 20, so the player's row is drawn among the rivals' rows.
    ld.getScores(300);
    // The 1 ms pause gives the board's thread real time to answer. The count bounds the wait, and
    // the assertion after the loop reports a table that never came.
    for (int i = 0; i < 20000 && (ld.loading() || !ld.overlay().tableShown()); ++i) {
        run.engine->step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(ld.overlay().tableShown());
    run.runFor(500);

    // The visible edges are 0 and 1280 units for both shapes, since 4:3 adds only height.
    const float left = run.game->values->l, right = run.game->values->r;
    expectTextsFit(*ld.overlay().table()->view(), left, right);
    for (const char* label : {"CLOSE", "CHANGE NAME", "scroll 1st"}) {
        auto* button = ld.overlay().button(label);
        ASSERT_TRUE(button) << label;
        // A button's view is placed by its centre, so its edges lie half a width to either side.
        const float half = button->style().width / 2;
        expectTextsFit(*button->view(), button->view()->x - half, button->view()->x + half);
    }

    auto table = run.saveShot(folder.path(), "leaderboard_table");
    ASSERT_TRUE(table->valid());
    // For 1280 x 720 this is 921600, so the checks ask for more than 307200 background pixels and
    // more than 46080 in the own row's colour.
    const int pixels = table->width() * table->height();
    const auto background = [](Rgb c) { return near(c, {65, 192, 250}); };
    const auto ownRow = [](Rgb c) { return near(c, {250, 210, 65}); };
    EXPECT_GT(table->count(0, 0, table->width(), table->height(), background), pixels / 3);
    EXPECT_GT(table->count(0, 0, table->width(), table->height(), ownRow), pixels / 20)
        << "the player's own row and the buttons";

    // Released directly rather than tapped, so no screen position is needed.
    ld.overlay().button("CHANGE NAME")->release();
    run.runFor(200);
    ASSERT_TRUE(ld.overlay().textField());
    ld.overlay().textField()->type("Skid99");
    run.runFor(100);
    auto entry = run.saveShot(folder.path(), "leaderboard_name_entry");
    ASSERT_TRUE(entry->valid());
    // `pixels` comes from the first picture and still applies, as both are taken from the same
    // window. With the rows gone, the background must fill over half of it, not just a third.
    EXPECT_GT(entry->count(0, 0, entry->width(), entry->height(), background), pixels / 2);
    const auto white = [](Rgb c) { return c.r > 250 && c.g > 250 && c.b > 250; };
    EXPECT_GT(entry->count(0, 0, entry->width(), entry->height(), white), pixels / 20)
        << "the text field";
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaderboardScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{1024, 768}), [](const auto& info) {
                             // Gives names such as 1280x720, which keep to the letters and digits
                             // a test name may contain.
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace skidline::kit::leaderboard
