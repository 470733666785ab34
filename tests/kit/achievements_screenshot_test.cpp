// The achievements list and an unlock notice drawn for real by the offscreen renderer at 16:9
// and 4:3, over the track selection: the notice stands at the top of the visible screen with
// its text inside its box, and the list covers the screen with its texts inside their rows.

#include "kit/achievements.h"
#include "support/offscreen_game.h"
#include "support/picture.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace skidline::kit {
namespace {

using testing::Picture;
using testing::Rgb;

struct Shot {
    int width, height;
};

class AchievementsScreenshotTest : public ::testing::TestWithParam<Shot> {
  protected:
    AchievementsScreenshotTest() {
        log.setEcho(false);
        std::filesystem::create_directories(folder / "data");
    }
    // Every text inside `group` lies within [left, right] x [top, bottom] (content units).
    static void expectTextsWithin(const engine::Group& group, float left, float top, float right,
                                  float bottom) {
        for (const auto& child : group.children()) {
            if (child->kind() == engine::ObjectKind::Group) {
                expectTextsWithin(static_cast<const engine::Group&>(*child), left, top, right,
                                  bottom);
                continue;
            }
            if (child->kind() != engine::ObjectKind::Text) continue;
            const auto& text = static_cast<const engine::Text&>(*child);
            const engine::Bounds box = text.localBounds();
            float x0, y0, x1, y1;
            text.localToContent(box.left, box.top, x0, y0);
            text.localToContent(box.right, box.bottom, x1, y1);
            EXPECT_GE(x0, left - 0.5f) << text.text();
            EXPECT_LE(x1, right + 0.5f) << text.text();
            EXPECT_GE(y0, top - 0.5f) << text.text();
            EXPECT_LE(y1, bottom + 0.5f) << text.text();
        }
    }

    engine::Log log;
    testing::ScratchFolder folder{"achievement-shots"};
};

bool grey(Rgb c) {  // the start background colour, 0.2 of full
    return std::abs(c.r - 51) <= 3 && std::abs(c.g - 51) <= 3 && std::abs(c.b - 51) <= 3;
}

TEST_P(AchievementsScreenshotTest, TheNoticeAndTheListAreDrawnAndTheirTextsFit) {
    const Shot& s = GetParam();
    testing::OffscreenGame run(log, s.width, s.height, folder / "data");
    ASSERT_TRUE(run.engine) << "no offscreen platform";
    run.runFor(100);
    run.engine->scenes().gotoScene("tracks");
    run.runFor(600);
    Achievements& kit = run.game->loadAchievements();
    kit.init({{"First win", 500}, {"All five tracks on furious", 12000}, {"Collector", 3000}});
    EXPECT_EQ(kit.unlock(2), 12000);
    run.runFor(500);

    const Values& v = *run.game->values;
    ASSERT_EQ(kit.notices().size(), 1u);
    const auto& notice = *kit.notices().front();
    const float halfWidth = 0.4f * v.w;
    expectTextsWithin(notice, v.x - halfWidth, v.t + 80 - 60, v.x + halfWidth, v.t + 80 + 60);
    auto noticeShot = run.saveShot(folder.path(), "achievement_notice");
    ASSERT_TRUE(noticeShot->valid());
    // The box stands at the top of the visible screen, from its edge to 140 units below it.
    const float scale = static_cast<float>(s.width) / v.w;
    const int boxBottom = static_cast<int>(140 * scale);
    EXPECT_GT(noticeShot->count(0, 0, s.width, boxBottom, grey), s.width * boxBottom / 3);
    // Below it no band of the box's colour (a stray pixel of the screen beneath may match).
    EXPECT_LT(noticeShot->count(0, boxBottom + 4, s.width, s.height, grey), s.width / 4);

    run.runFor(3500);
    kit.show();
    run.runFor(200);
    for (int row = 0; row < 3; ++row) {
        auto* group = kit.list()->rowGroup(row);
        ASSERT_TRUE(group);
        expectTextsWithin(*group, v.l, v.t + 200.f * row, v.r, v.t + 200.f * (row + 1));
    }
    auto* close = kit.closeButton();
    expectTextsWithin(*close->view(), close->view()->x - 0.25f * v.w, close->view()->y - 45,
                      close->view()->x + 0.25f * v.w, close->view()->y + 45);
    auto listShot = run.saveShot(folder.path(), "achievements_list");
    ASSERT_TRUE(listShot->valid());
    EXPECT_GT(listShot->count(0, 0, s.width, s.height, grey), s.width * s.height / 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, AchievementsScreenshotTest,
                         ::testing::Values(Shot{1280, 720}, Shot{1024, 768}), [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace skidline::kit
