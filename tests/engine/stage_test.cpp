// The letterbox: 1280 x 720 content scaled uniformly into the window, centred, with the
// extra room on one axis showing as a negative screen origin.

#include "engine/display/stage.h"

#include <gmock/gmock.h>

namespace skidline::engine {
namespace {

using ::testing::FloatNear;

TEST(ContentMetrics, LetterboxForCommonWindowShapes) {
    struct Case {
        const char* what;
        int pw, ph;
        float scale, originX, originY, actualW, actualH;
    };
    // scale = min(pw / 1280, ph / 720); visible = pixels / scale; origin = (content - visible) / 2
    const Case cases[] = {
        {"16:9 full HD", 1920, 1080, 1.5f, 0, 0, 1280, 720},
        {"16:9 native", 1280, 720, 1, 0, 0, 1280, 720},
        {"4:3 tablet", 1024, 768, 0.8f, 0, -120, 1280, 960},
        {"21:9 wide", 2560, 1080, 1.5f, -213.333f, 0, 1706.667f, 720},
    };
    for (const Case& c : cases) {
        auto m = ContentMetrics::forWindow(c.pw, c.ph);
        EXPECT_THAT(m.scale, FloatNear(c.scale, 1e-4)) << c.what;
        EXPECT_THAT(m.screenOriginX, FloatNear(c.originX, 1e-3)) << c.what;
        EXPECT_THAT(m.screenOriginY, FloatNear(c.originY, 1e-3)) << c.what;
        EXPECT_THAT(m.actualContentWidth, FloatNear(c.actualW, 1e-3)) << c.what;
        EXPECT_THAT(m.actualContentHeight, FloatNear(c.actualH, 1e-3)) << c.what;

        // The window's corner is the screen origin; its middle is the content's middle.
        float cx, cy, px, py;
        m.pixelToContent(0, 0, cx, cy);
        EXPECT_THAT(cx, FloatNear(c.originX, 1e-3)) << c.what;
        EXPECT_THAT(cy, FloatNear(c.originY, 1e-3)) << c.what;
        m.contentToPixel(640, 360, px, py);
        EXPECT_THAT(px, FloatNear(c.pw / 2.f, 1e-2)) << c.what;
        EXPECT_THAT(py, FloatNear(c.ph / 2.f, 1e-2)) << c.what;
    }
}

TEST(ContentMetrics, MinimisedWindowKeepsTheLastUsableLetterbox) {
    Stage stage;
    stage.setWindowSize(1024, 768);
    stage.setWindowSize(0, 0);
    EXPECT_THAT(stage.metrics().scale, FloatNear(0.8f, 1e-4));
    EXPECT_THAT(stage.metrics().screenOriginY, FloatNear(-120, 1e-3));
}

}  // namespace
}  // namespace skidline::engine
