// The screen metrics and the fader on screens of other shapes than the content's 16:9.

#include "app/fader.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

using ScreenMetricsTest = StubbedGameFixture;

TEST_F(ScreenMetricsTest, FollowTheLetterboxAndTheFaderCoversTheVisibleScreen) {
    struct Case {
        int pixelWidth, pixelHeight;
        ScreenMetrics expected;
    };
    // Worked by hand: the content (1280 x 720) is scaled to fit, and the room left over is
    // shared equally on both sides of the axis that has it.
    //   1024 x 768: scale 0.8, 960 units tall, 120 above and below.
    //   2560 x 1080: scale 1.5, 1706.67 units wide, 213.33 left and right.
    const float wide = 2560.0f / 1.5f;
    for (const Case& c : {
             Case{1280, 720, {640, 360, 0, 1280, 1280, 0, 720, 720}},
             Case{1920, 1080, {640, 360, 0, 1280, 1280, 0, 720, 720}},
             Case{1024, 768, {640, 360, 0, 1280, 1280, -120, 960, 840}},
             Case{2560,
                  1080,
                  {640, 360, -(wide - 1280) / 2, wide, 1280 + (wide - 1280) / 2, 0, 720, 720}},
         }) {
        SCOPED_TRACE(::testing::Message() << c.pixelWidth << "x" << c.pixelHeight);
        beforeStartUp = [c](Game& g) {
            g.engine.stage().setWindowSize(c.pixelWidth, c.pixelHeight);
        };
        relaunch();
        const ScreenMetrics& m = game->particles;
        const ScreenMetrics& e = c.expected;
        EXPECT_FLOAT_EQ(m.centerX, e.centerX);
        EXPECT_FLOAT_EQ(m.centerY, e.centerY);
        EXPECT_NEAR(m.screenLeft, e.screenLeft, 0.01);
        EXPECT_NEAR(m.screenWidth, e.screenWidth, 0.01);
        EXPECT_NEAR(m.screenRight, e.screenRight, 0.01);
        EXPECT_NEAR(m.screenTop, e.screenTop, 0.01);
        EXPECT_NEAR(m.screenHeight, e.screenHeight, 0.01);
        EXPECT_NEAR(m.screenBottom, e.screenBottom, 0.01);

        ASSERT_TRUE(game->fader);  // made by the title
        EXPECT_EQ(game->fader->alpha, 1);
        EXPECT_NEAR(game->fader->contentWidth(), e.screenWidth, 0.01);
        EXPECT_NEAR(game->fader->contentHeight(), e.screenHeight, 0.01);
        EXPECT_FLOAT_EQ(game->fader->x, 640);
        EXPECT_FLOAT_EQ(game->fader->y, 360);
    }
}

TEST_F(ScreenMetricsTest, FaderFadesOutOnShowAndInBeforeAChange) {
    runFor(kFadeMs);
    EXPECT_EQ(game->fader->alpha, 0);
    bool changed = false;
    fadeOut(*game, kFadeMs, [&changed] { changed = true; });
    runFor(kFadeMs / 2);
    EXPECT_NEAR(game->fader->alpha, 0.5, 0.05);
    EXPECT_FALSE(changed);
    runFor(kFadeMs / 2);
    EXPECT_EQ(game->fader->alpha, 1);
    EXPECT_TRUE(changed);
}

TEST_F(ScreenMetricsTest, ShowingAScreenStopsAFadeToBlackAndItsChange) {
    bool changed = false;
    runFor(kFadeMs);
    fadeOut(*game, kFadeMs, [&changed] { changed = true; });
    runFor(100);
    fadeIn(*game);
    runFor(kFadeMs * 2);
    EXPECT_FALSE(changed);
    EXPECT_EQ(game->fader->alpha, 0);
}

}  // namespace
}  // namespace skidline::app
