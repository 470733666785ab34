// The screen values on screens of three shapes, fitting texts, and colour channels.

#include "kit/values.h"
#include "engine/headless_fixture.h"

#include <gmock/gmock.h>

#include <ostream>
#include <vector>

namespace skidline::kit {
namespace {

struct ScreenCase {
    const char* name;
    int pixelWidth, pixelHeight;
    float l, w, r, t, h, b;  // worked out by hand from the letterbox of 1280 x 720

    friend std::ostream& operator<<(std::ostream& out, const ScreenCase& c) {
        return out << c.name;
    }
};

class ScreenValuesTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenValuesTest, DescribeTheVisibleScreen) {
    const ScreenCase& s = GetParam();
    Values values(engine::ContentMetrics::forWindow(s.pixelWidth, s.pixelHeight), {});
    EXPECT_FLOAT_EQ(values.x, 640);
    EXPECT_FLOAT_EQ(values.y, 360);
    EXPECT_FLOAT_EQ(values.l, s.l);
    EXPECT_FLOAT_EQ(values.w, s.w);
    EXPECT_FLOAT_EQ(values.r, s.r);
    EXPECT_FLOAT_EQ(values.t, s.t);
    EXPECT_FLOAT_EQ(values.h, s.h);
    EXPECT_FLOAT_EQ(values.b, s.b);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenValuesTest,
                         ::testing::Values(
                             // The content area's own shape: nothing beyond it.
                             ScreenCase{"SixteenByNine", 1920, 1080, 0, 1280, 1280, 0, 720, 720},
                             // 2400 x 1080 shows 1600 units across: 160 on either side.
                             ScreenCase{"Wider", 2400, 1080, -160, 1600, 1440, 0, 720, 720},
                             // 1024 x 768 shows 960 units down: 120 above and below.
                             ScreenCase{"FourByThree", 1024, 768, 0, 1280, 1280, -120, 960, 840}),
                         [](const auto& info) { return std::string(info.param.name); });

// A measure whose widths are `perUnit` units for every unit of size and whose heights are
// the size itself; it counts the sizes it was asked for.
struct FakeMeasure {
    float perUnit = 1;
    std::vector<float> sizes;

    TextMeasure measure() {
        return [this](const std::string&, const std::string&, float size) {
            sizes.push_back(size);
            return TextExtent{perUnit * size, size};
        };
    }
};

Values screen1280(FakeMeasure& fake) {
    return Values(engine::ContentMetrics::forWindow(1280, 720), fake.measure());
}

struct FitCase {
    const char* name;
    float perUnit;
    float size, maxWidthPercent;
    std::optional<float> maxHeight;
    float expected;
    size_t measurements;

    friend std::ostream& operator<<(std::ostream& out, const FitCase& c) { return out << c.name; }
};

class FitTextTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTextTest, StepsDownByTwoUntilItFits) {
    const FitCase& f = GetParam();
    FakeMeasure fake{f.perUnit};
    Values values = screen1280(fake);
    EXPECT_FLOAT_EQ(values.fitText("some text", "cartoon", f.size, f.maxWidthPercent, f.maxHeight),
                    f.expected);
    EXPECT_EQ(fake.sizes.size(), f.measurements);
}

// A quarter of 1280 is 320 units.
INSTANTIATE_TEST_SUITE_P(
    Steps, FitTextTest,
    ::testing::Values(
        // 200 units at 40: it fits, measured once.
        FitCase{"AlreadyFits", 5, 40, 25, {}, 40, 1},
        // Exactly 320 units counts as fitting.
        FitCase{"ExactlyAtTheLimit", 8, 40, 25, {}, 40, 1},
        // 1.3 times too wide at 50 (416 units): 50 / 1.3 = 38.5, so 38, after 50, 48 ... 38.
        FitCase{"ThirtyPercentTooWide", 8.32f, 50, 25, {}, 38, 7},
        // 10 units a size: at most 32. An odd start stays odd: 37, 35, 33, 31.
        FitCase{"OddStartStaysOdd", 10, 37, 25, {}, 31, 4},
        FitCase{"FractionalStartStaysFractional", 10, 40.5f, 25, {}, 30.5f, 6},
        // Narrow enough, but taller than 25: 40, 38, ... 24.
        FitCase{"TooTall", 1, 40, 85, 25.0f, 24, 9},
        FitCase{"HeightExactlyAtTheLimit", 1, 40, 85, 40.0f, 40, 1},
        // Nothing fits in no width: 40, 38, ... 2, then it stops at 2.
        FitCase{"NeverFitsStopsAtTwo", 1, 40, 0, {}, 2, 20},
        // An odd start reaches 3, which still does not fit: 2, without going lower.
        FitCase{"NeverFitsFromOddStopsAtTwo", 1, 37, 0, {}, 2, 18},
        // A height limit of 0 is a limit like any other.
        FitCase{"ZeroHeightLimit", 1, 10, 85, 0.0f, 2, 5}),
    [](const auto& info) { return std::string(info.param.name); });

class FontFitTest : public engine::HeadlessFixture {};

TEST_F(FontFitTest, TheGameFontShrinksALongTextUntilItFits) {
    Values values(engine->stage().metrics(), fontMeasure(engine->resources()));
    const std::string text = "loading the leaderboard, please wait a moment";
    const float fitted = values.fitText(text, "cartoon", 60, 50);
    ASSERT_LT(fitted, 60);
    TextMeasure measure = fontMeasure(engine->resources());
    EXPECT_LE(measure(text, "cartoon", fitted).width, 640);
    EXPECT_GT(measure(text, "cartoon", fitted + 2).width, 640);
    // A short label fits at once.
    EXPECT_FLOAT_EQ(values.fitText("OK", "cartoon", 40, 25), 40);
}

TEST_F(FontFitTest, AFractionalSizeMeasuresBetweenTheWholeSizes) {
    TextMeasure measure = fontMeasure(engine->resources());
    const float at30 = measure("CANCEL", "cartoon", 30).width;
    const float at31 = measure("CANCEL", "cartoon", 31).width;
    const float between = measure("CANCEL", "cartoon", 30.6f).width;
    EXPECT_GT(between, at30);
    EXPECT_LT(between, at31);
}

TEST(ColourChannel, IsAFractionOf255) {
    EXPECT_FLOAT_EQ(c(255), 1);
    EXPECT_FLOAT_EQ(c(0), 0);
    EXPECT_NEAR(c(65), 0.2549f, 1e-4);
    EXPECT_NEAR(c(192), 0.7529f, 1e-4);
}

}  // namespace
}  // namespace skidline::kit
