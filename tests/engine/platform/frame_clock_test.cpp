// The SDL platform's clock over a hand-driven time source: time away is not counted.

#include "engine/platform/sdl/frame_clock.h"

#include <gtest/gtest.h>

namespace skidline::engine::sdl {
namespace {

TEST(FrameClockTest, RealTimeStandsStillWhileSuspended) {
    double source = 1000;
    FrameClock clock([&] { return source; });
    source = 1500;
    EXPECT_DOUBLE_EQ(clock.now(), 500);

    clock.suspend();
    source = 4000;
    EXPECT_DOUBLE_EQ(clock.now(), 500);
    clock.suspend();  // told twice: still the first suspension
    clock.resume();
    source = 4100;
    EXPECT_DOUBLE_EQ(clock.now(), 600);
    clock.resume();  // told twice: nothing more is taken off
    EXPECT_DOUBLE_EQ(clock.now(), 600);

    clock.suspend();
    source = 9100;
    clock.resume();
    source = 9200;
    EXPECT_DOUBLE_EQ(clock.now(), 700);
}

TEST(FrameClockTest, VirtualTimeMovesOnlyByWholeFrames) {
    FrameClock clock{{}};
    EXPECT_TRUE(clock.isVirtual());
    for (int i = 0; i < 90; ++i) clock.advanceFrame();
    EXPECT_NEAR(clock.now(), 1500, 1e-9);
    clock.suspend();
    clock.advanceFrame();
    clock.resume();
    EXPECT_NEAR(clock.now(), 1500, 1e-9);
}

}  // namespace
}  // namespace skidline::engine::sdl
