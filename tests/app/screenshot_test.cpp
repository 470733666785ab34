// The screenshot key: the file name rule, and what happens on a platform that draws nothing.

#include "app/screenshot.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

TEST(ScreenshotName, JoinsTheDateAndTimeWithoutLeadingZeros) {
    struct Case {
        engine::DateTime when;
        const char* stamp;
    };
    // Each part is written as a plain number and joined: 2024, 1, 5, 9, 3, 7 gives "202415937". A
    // zero part still gives one digit, so midnight ends in "000".
    for (const Case& c : {
             Case{{2024, 1, 5, 9, 3, 7}, "202415937"},
             Case{{2023, 12, 31, 23, 59, 59}, "20231231235959"},
             Case{{2024, 10, 10, 10, 0, 0}, "202410101000"},
             Case{{2025, 2, 1, 0, 0, 0}, "202521000"},
         }) {
        EXPECT_EQ(screenshotStamp(c.when), c.stamp);
    }
}

TEST(ScreenshotName, IsThePixelSizeThenTheStamp) {
    EXPECT_EQ(screenshotFileName({2024, 1, 5, 9, 3, 7}, 1280, 720), "1280x720_202415937.png");
    EXPECT_EQ(screenshotFileName({2024, 1, 5, 9, 3, 7}, 2560, 1600), "2560x1600_202415937.png");
}

using ScreenshotKeyTest = StubbedGameFixture;

TEST_F(ScreenshotKeyTest, HeadlessSaysOnceThatNothingWasWrittenAfter100Ms) {
    // Holds as long as the fixture's clock reads 9:03:07 on 5 January 2024 and the screen is 1280
    // x 720.
    const std::string file = (dataDir / "1280x720_202415937.png").string();
    EXPECT_FALSE(pressKey("s"));  // never reported as handled
    // Stops one 60 Hz frame, about 16.67 ms, short of the delay; the next frame completes it.
    runFor(kScreenshotSaveDelayMs - 1000.0 / 60);
    EXPECT_FALSE(log.contains(file));
    runFor(1000.0 / 60);
    int lines = 0;
    // Counts the matching lines, since `contains` alone would not notice a repeated message.
    for (const auto& line : log.lines()) lines += line.find(file) != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ScreenshotKeyTest, F12TakesOneToo) {
    EXPECT_FALSE(pressKey("f12"));
    runFor(kScreenshotSaveDelayMs);
    EXPECT_TRUE(log.contains((dataDir / "1280x720_202415937.png").string()));
}

TEST_F(ScreenshotKeyTest, TwoInTheSameSecondGetTheSameName) {
    pressKey("s");
    // Short of the 100 ms delay, so the second press arrives while the first is still waiting and
    // must not replace it.
    runFor(50);
    pressKey("s");
    runFor(200);
    const std::string file = (dataDir / "1280x720_202415937.png").string();
    int lines = 0;
    for (const auto& line : log.lines()) lines += line.find(file) != std::string::npos;
    EXPECT_EQ(lines, 2);
}

TEST_F(ScreenshotKeyTest, TheNameFollowsTheWallClockAndThePressOfTheKeyDoesNothing) {
    clock.set({2024, 11, 22, 18, 40, 5});
    EXPECT_FALSE(keyDown("s"));
    runFor(500);
    // The stamp's beginning, up to the first digit of the minute, so a shot taken on the press
    // would be caught whatever its second.
    EXPECT_FALSE(log.contains("20241122184"));
    keyUp("s");
    runFor(500);
    EXPECT_TRUE(log.contains((dataDir / "1280x720_2024112218405.png").string()));
}

}  // namespace
}  // namespace skidline::app
