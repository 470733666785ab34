// The ad pacing's clock, its show rule and its console lines, over a provider the test
// controls and an engine whose frame times the test sets.

#include "kit/ad.h"
#include "engine/platform/headless/headless_platform.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace skidline::kit {
namespace {

using ::testing::ElementsAre;

// Frames come at whatever time the test names.
class SetClockPlatform : public engine::HeadlessPlatform {
  public:
    using HeadlessPlatform::HeadlessPlatform;
    // The engine's frame times come from here, so the results do not depend on how fast the test
    // runs.
    double now() override { return time; }
    // Does nothing, so step() returns without any real waiting.
    void waitForNextFrame() override {}
    double time = 0;
};

// Stands in for an ad network. It keeps the start callback instead of calling it, so the test
// picks the moment and the outcome.
class FakeProvider : public InterstitialProvider {
  public:
    void start(const std::string& appKey, bool testMode, StartCallback done) override {
        key = appKey;
        test = testMode;
        started = std::move(done);
    }
    bool isLoaded() const override { return loaded; }
    // Uses up the loaded ad, so a second show needs the test to set loaded again.
    void show() override {
        ++shown;
        loaded = false;
    }
    bool showing() const override { return false; }

    std::string key;
    // Starts as true, so finding it false after init() proves that the value was really passed on.
    bool test = true;
    StartCallback started;
    bool loaded = false;
    int shown = 0;
};

const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef";

// Builds an Ad on an engine with a settable clock. The engine owns the platform and the Ad owns
// the provider; the raw pointers here only reach into them.
class AdTest : public ::testing::Test {
  protected:
    AdTest() {
        log.setEcho(false);
        auto made = std::make_unique<SetClockPlatform>(log);
        // Taken before the move, which leaves the unique_ptr empty.
        platform = made.get();
        engine = std::make_unique<engine::Engine>(log, std::move(made), SKIDLINE_TEST_ASSETS);
        auto madeProvider = std::make_unique<FakeProvider>();
        provider = madeProvider.get();
        ad = std::make_unique<Ad>(*engine, std::move(madeProvider));
    }

    // Takes the absolute time in milliseconds, not a step. The clock must be set before step(),
    // which reads it.
    void frameAt(double ms) {
        platform->time = ms;
        engine->step();
    }

    bool logged(const std::string& text) const {
        return std::find(log.lines().begin(), log.lines().end(), text) != log.lines().end();
    }

    bool keyInLog() const {
        return std::any_of(log.lines().begin(), log.lines().end(),
                           [](const std::string& line) { return line.find(kKey) != line.npos; });
    }

    // Members are destroyed in reverse order, so the Ad goes before the engine it was built on,
    // and the engine before its log. Keep this order.
    engine::Log log;
    SetClockPlatform* platform = nullptr;
    std::unique_ptr<engine::Engine> engine;
    FakeProvider* provider = nullptr;
    std::unique_ptr<Ad> ad;
};

TEST_F(AdTest, TheClockStartsAtTheIntervalSoTheFirstChanceShowsOne) {
    EXPECT_DOUBLE_EQ(ad->timer(), 60000);
}

TEST_F(AdTest, EachFrameAddsItsTimeButAtMostATenthOfASecond) {
    frameAt(10);    // +10, counted from 0
    frameAt(30);    // +20
    frameAt(2030);  // two seconds later: +100
    frameAt(2130);  // exactly the cap: +100
    frameAt(2140);  // +10
    EXPECT_DOUBLE_EQ(ad->timer(), 60000 + 10 + 20 + 100 + 100 + 10);
}

TEST_F(AdTest, TheVeryFirstFrameCountsFromZeroAndIsCapped) {
    frameAt(5000);
    EXPECT_DOUBLE_EQ(ad->timer(), 60100);
}

// A successful show puts the clock back to 0, and only frame time brings it up again.
TEST_F(AdTest, ShowingALoadedAdStartsTheClockAgain) {
    provider->loaded = true;
    // This is frame 1 at 60 a second; the loop below goes on from frame 2.
    frameAt(1000.0 / 60);
    ad->show();
    EXPECT_EQ(provider->shown, 1);
    EXPECT_DOUBLE_EQ(ad->timer(), 0);
    EXPECT_TRUE(logged("showing ad"));
    // A minute of ordinary frames brings it back to the interval.
    for (int frame = 2; frame <= 3601; ++frame) frameAt(frame * 1000.0 / 60);
    // 3600 frames of 16.67 ms add up to 60000. The tolerance covers rounding over that many
    // additions.
    EXPECT_NEAR(ad->timer(), 60000, 1e-6);
}

// The clock keeps its 60050 when nothing is loaded, so the wait does not start over for an ad
// nobody saw.
TEST_F(AdTest, WithNothingLoadedShowLeavesTheClockAndSaysSo) {
    frameAt(50);
    ad->show();
    EXPECT_EQ(provider->shown, 0);
    EXPECT_DOUBLE_EQ(ad->timer(), 60050);
    EXPECT_TRUE(logged("ad not loaded yet"));
    EXPECT_FALSE(logged("showing ad"));
}

TEST_F(AdTest, StartingTellsTheOutcomeAndNeverTheKey) {
    ad->init(kKey);
    EXPECT_EQ(provider->key, kKey);
    EXPECT_FALSE(provider->test);  // absent means false
    provider->started(true, "");
    EXPECT_TRUE(logged("ad SDK initialised"));
    EXPECT_FALSE(keyInLog());
}

// A failure logs three lines: the network's answer with the key replaced by a placeholder, then
// two hints.
TEST_F(AdTest, AFailedStartGivesTheResponseAndTheTwoHintsWithoutTheKey) {
    ad->init(kKey, true);
    EXPECT_TRUE(provider->test);
    const size_t before = log.lines().size();
    // A network that echoes the key back in its answer.
    provider->started(false, "unknown app " + kKey);
    ASSERT_EQ(log.lines().size(), before + 3);
    EXPECT_EQ(log.lines()[before], "ad SDK initialisation failed: unknown app <app key>");
    EXPECT_NE(log.lines()[before + 1].find("package identifier"), std::string::npos);
    EXPECT_NE(log.lines()[before + 2].find("synchronised"), std::string::npos);
    EXPECT_FALSE(keyInLog());
}

// The clock already runs once the Ad is built. If a second start added another count, this 50 ms
// frame would give 60100.
TEST_F(AdTest, StartingTheTimerAgainDoesNotCountTwice) {
    ad->startTimer();
    frameAt(50);
    EXPECT_DOUBLE_EQ(ad->timer(), 60050);
}

}  // namespace
}  // namespace skidline::kit
