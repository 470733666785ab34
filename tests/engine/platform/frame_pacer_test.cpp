// The window's frame pacer against a hand-driven clock: frames of various lengths, with no
// vsync, with a vsync that blocks until the display's refresh and with one that says it does
// but returns at once.

#include "engine/platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace skidline::engine::sdl {
namespace {

constexpr double kFrame = 1000.0 / 60.0;

enum class Vsync { None, Blocks, ReturnsAtOnce };

// A frame loop on a fake clock: work, present, then the pacer's wait.
struct Loop {
    double now = 1000;
    double refreshMs = kFrame;  // the display's, for a vsync that blocks
    double oversleepMs = 0;     // what every sleep adds
    double slept = 0;
    int sleeps = 0;
    FramePacer pacer{[this] { return now; },
                     [this](double ms) {
                         now += ms + oversleepMs;
                         slept += ms;
                         ++sleeps;
                     }};

    // The frame start times of `frames` frames of `workMs` each.
    std::vector<double> run(int frames, double workMs, Vsync vsync) {
        std::vector<double> starts;
        for (int i = 0; i < frames; ++i) {
            starts.push_back(now);
            now += workMs;
            if (vsync == Vsync::Blocks) now = std::ceil(now / refreshMs - 1e-9) * refreshMs;
            pacer.wait(vsync != Vsync::None);
        }
        return starts;
    }
};

double averageInterval(const std::vector<double>& starts) {
    return (starts.back() - starts.front()) / static_cast<double>(starts.size() - 1);
}

double shortestInterval(const std::vector<double>& starts) {
    double shortest = 1e9;
    for (size_t i = 1; i < starts.size(); ++i)
        shortest = std::min(shortest, starts[i] - starts[i - 1]);
    return shortest;
}

TEST(FramePacerTest, FramesStartOnASixtyHertzGridOrAsSoonAsASlowFrameEnds) {
    struct Case {
        double workMs;
        Vsync vsync;
        double interval;  // between frame starts
        bool sleeps;      // whether the pacer sleeps at all
    };
    const Case cases[] = {
        {2, Vsync::None, kFrame, true},
        {4, Vsync::None, kFrame, true},
        {10, Vsync::None, kFrame, true},
        {20, Vsync::None, 20, false},
        {2, Vsync::ReturnsAtOnce, kFrame, true},
        {4, Vsync::ReturnsAtOnce, kFrame, true},
        {10, Vsync::ReturnsAtOnce, kFrame, true},
        {20, Vsync::ReturnsAtOnce, 20, false},
        {2, Vsync::Blocks, kFrame, false},
        {4, Vsync::Blocks, kFrame, false},
        {10, Vsync::Blocks, kFrame, false},
        {20, Vsync::Blocks, 2 * kFrame, false},  // every other refresh
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.workMs << " ms frames, vsync " << static_cast<int>(c.vsync));
        Loop loop;
        loop.run(3, c.workMs, c.vsync);  // settled in
        loop.sleeps = 0;
        const auto starts = loop.run(120, c.workMs, c.vsync);
        EXPECT_NEAR(averageInterval(starts), c.interval, 1e-6);
        EXPECT_NEAR(shortestInterval(starts), c.interval, 1e-6);
        EXPECT_EQ(loop.sleeps > 0, c.sleeps);
    }
}

TEST(FramePacerTest, FollowsADisplayThatIsNotQuiteSixtyHertz) {
    for (double refresh : {1000 / 59.94, 1000 / 60.5}) {
        Loop loop;
        loop.refreshMs = refresh;
        loop.run(3, 3, Vsync::Blocks);
        const auto starts = loop.run(240, 3, Vsync::Blocks);
        EXPECT_NEAR(averageInterval(starts), refresh, 1e-6);
        EXPECT_EQ(loop.sleeps, 0) << "the display paces; sleeping as well would skip refreshes";
    }
}

// A vsync that blocks on some frames only (a window hidden now and then): paced either way.
TEST(FramePacerTest, AVsyncThatStopsBlockingIsPacedAtOnce) {
    Loop loop;
    loop.run(30, 3, Vsync::Blocks);
    loop.sleeps = 0;
    const auto starts = loop.run(60, 3, Vsync::ReturnsAtOnce);
    EXPECT_EQ(loop.sleeps, 60);
    for (size_t i = 1; i < starts.size(); ++i) {
        EXPECT_NEAR(starts[i] - starts[i - 1], kFrame, 1e-6) << "frame " << i;
    }
}

TEST(FramePacerTest, OversleepingDoesNotAddUp) {
    Loop loop;
    loop.oversleepMs = 1.2;  // a coarse timer
    loop.run(3, 4, Vsync::None);
    const auto starts = loop.run(601, 4, Vsync::None);
    EXPECT_NEAR(averageInterval(starts), kFrame, 0.01);
    EXPECT_GE(shortestInterval(starts), kFrame - 1.2 - 1e-6);
}

TEST(FramePacerTest, AStallStartsTheGridAfreshInsteadOfRacing) {
    Loop loop;
    loop.run(10, 2, Vsync::None);
    loop.now += 500;  // a long load
    loop.pacer.wait(false);
    const auto after = loop.run(30, 2, Vsync::None);
    EXPECT_NEAR(shortestInterval(after), kFrame, 1e-6) << "no burst of frames to catch up";
}

}  // namespace
}  // namespace skidline::engine::sdl
