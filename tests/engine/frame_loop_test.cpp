// The frame loop: listeners in order with virtual time stamps, services after them, and the
// app going to the background without the clock moving.

#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::DoubleEq;
using ::testing::ElementsAre;

class FrameLoopTest : public HeadlessFixture {
  protected:
    // What the listeners and services report, in the order they were called.
    std::vector<std::string> said;
};

struct RecordingService : Service {
    // Keeps a reference, so the vector must outlive the service; the fixture's member does.
    explicit RecordingService(std::vector<std::string>& said) : said(said) {}
    void update(double) override { said.push_back("service"); }
    std::vector<std::string>& said;
};

TEST_F(FrameLoopTest, ListenersRunInInstallOrderWithTheFrameTimeThenServices) {
    std::vector<double> times;
    RecordingService service(said);
    auto updates = engine->addService(service);
    auto first = engine->onFrame([&](const FrameEvent& e) {
        said.push_back("first " + std::to_string(e.frame));
        times.push_back(e.time);
    });
    auto second = engine->onFrame(
        [&](const FrameEvent& e) { said.push_back("second " + std::to_string(e.frame)); });
    runFrames(2);
    updates.reset();
    EXPECT_THAT(said,
                ElementsAre("first 1", "second 1", "service", "first 2", "second 2", "service"));
    // Frame n is stamped n * 1000 / 60, so the first frame already carries 16.67 ms, not 0.
    EXPECT_THAT(times, ElementsAre(DoubleEq(1000.0 / 60), DoubleEq(2000.0 / 60)));
}

TEST_F(FrameLoopTest, ListenersChangedDuringAFrameTakeEffectAsPromised) {
    // Declared ahead of the first listener, which captures both by reference and changes them
    // while it runs.
    Subscription second, late;
    auto first = engine->onFrame([&](const FrameEvent& e) {
        said.push_back("first " + std::to_string(e.frame));
        if (e.frame == 1) {
            second.reset();  // skipped from now on, this frame included
            late = engine->onFrame(
                [&](const FrameEvent& f) { said.push_back("late " + std::to_string(f.frame)); });
        }
    });
    // Installed after the first listener, so in frame 1 its turn is still to come when that one
    // cancels it; it never gets to speak.
    second = engine->onFrame([&](const FrameEvent&) { said.push_back("second"); });
    runFrames(2);
    EXPECT_THAT(said, ElementsAre("first 1", "first 2", "late 2"));
}

TEST_F(FrameLoopTest, SuspendedTimeMovesNoClockAndNoTimer) {
    std::vector<AppEvent> events;
    auto app = engine->onAppEvent([&](AppEvent e) { events.push_back(e); });
    bool fired = false;
    // Three frames bring the clock to 50 ms and two more to 83.3 ms, short of the 100 ms timer. If
    // the minute in the background counted, the timer would fire in the fourth frame. The sixth
    // frame reaches 100 ms and fires it.
    engine->animator().after(100, [&] { fired = true; });
    runFrames(3);
    platform->suspendFor(60000);
    EXPECT_THAT(events, ElementsAre(AppEvent::Suspend, AppEvent::Resume));
    runFrames(2);
    EXPECT_FALSE(fired);
    EXPECT_THAT(engine->now(), DoubleEq(5000.0 / 60));
    runFrames(1);
    EXPECT_TRUE(fired);
}

TEST_F(FrameLoopTest, ThousandsOfFramesKeepExactFrameTimes) {
    runFor(60000);
    EXPECT_EQ(engine->frameCount(), 3600);
    // Compared exactly, on purpose: a clock that added up 3600 rounded steps of 1000 / 60 could
    // drift off 60000.
    EXPECT_EQ(engine->now(), 60000.0);
}

TEST_F(FrameLoopTest, RunStopsOnQuitAndScreenshotsFailLoudly) {
    auto quitter = engine->onFrame([&](const FrameEvent& e) {
        // Quit arrives in the middle of frame 5. That frame still counts, and run() returns
        // without starting a sixth.
        if (e.frame == 5) engine->deliverAppEvent(AppEvent::Quit);
    });
    engine->run();
    EXPECT_EQ(engine->frameCount(), 5);
    // The headless platform has no picture to save, so it returns false and logs a line with the
    // file's name.
    EXPECT_FALSE(platform->saveScreenshot("shot.png"));
    EXPECT_TRUE(log.contains("shot.png"));
}

}  // namespace
}  // namespace skidline::engine
