// The animations of the bitmap text, on the headless engine's virtual clock. Every time
// checked is a multiple of 50 ms, which falls exactly on a frame of 1000/60 ms.

#include "text/text_fixture.h"

#include <gmock/gmock.h>

namespace skidline::text {
namespace {

class AnimationTest : public TextFixture {
  protected:
    // Starts on a frame that is not the first, so times are counted from the call.
    AnimationTest() { runFor(100); }

    void show(const std::string& string, float scale, Animation mode) {
        start = engine->now();
        text->displayText(string, glyphs, 640, 160, scale, nullptr, Align::Center, mode);
    }
    // Runs to `ms` after the call.
    void at(double ms) { runUntil(start, ms); }
    // Runs to the last frame before `ms` after the call.
    void justBefore(double ms) { runUntil(start, ms - 1000.0 / 60); }

    double start = 0;
    GlyphList glyphs;
};

TEST_F(AnimationTest, PopFadesInBouncesAndSpinsAwayByOneSecond) {
    show("3", 2, Animation::Pop);
    auto& g = *glyphs[0];
    EXPECT_FLOAT_EQ(g.alpha, 0);
    at(50);
    EXPECT_FLOAT_EQ(g.alpha, 1);
    EXPECT_FLOAT_EQ(g.xScale, 2);
    at(150);
    EXPECT_FLOAT_EQ(g.xScale, 2.6f);  // 1.3 times the scale
    EXPECT_FLOAT_EQ(g.yScale, 2.6f);
    at(250);
    EXPECT_FLOAT_EQ(g.xScale, 2);
    at(500);
    EXPECT_FLOAT_EQ(g.alpha, 1);
    EXPECT_FLOAT_EQ(g.rotation, 0);
    at(750);
    EXPECT_FLOAT_EQ(g.alpha, 0.5f);
    justBefore(1000);
    EXPECT_FALSE(g.removed());
    at(1000);
    EXPECT_TRUE(g.removed());
}

TEST_F(AnimationTest, PopTurnsOddPositionsAnticlockwiseAndEvenOnesClockwise) {
    show("go!", 2, Animation::Pop);
    at(750);  // half way through leaving
    EXPECT_FLOAT_EQ(glyphs[0]->rotation, -180);
    EXPECT_FLOAT_EQ(glyphs[1]->rotation, 180);
    EXPECT_FLOAT_EQ(glyphs[2]->rotation, -180);
}

TEST_F(AnimationTest, SlowPopLeavesFromOneAndAHalfSecondsAndIsGoneAt2200) {
    show("ab", 1, Animation::SlowPop);
    at(100);
    EXPECT_FLOAT_EQ(glyphs[0]->alpha, 1);
    at(200);
    EXPECT_FLOAT_EQ(glyphs[0]->xScale, 1.3f);
    at(300);
    EXPECT_FLOAT_EQ(glyphs[0]->xScale, 1);
    at(1500);
    EXPECT_FLOAT_EQ(glyphs[1]->alpha, 1);
    at(1850);  // half of the 700 ms
    EXPECT_FLOAT_EQ(glyphs[0]->rotation, -180);
    EXPECT_FLOAT_EQ(glyphs[1]->rotation, 180);
    justBefore(2200);
    EXPECT_EQ(shownCount(glyphs), 2);
    at(2200);
    EXPECT_EQ(shownCount(glyphs), 0);
}

TEST_F(AnimationTest, WaveShowsGlyphsOneAfterAnotherAndTheTenthIsGoneAt2500) {
    show("new record", 0.8f, Animation::Wave);
    ASSERT_EQ(glyphs.size(), 10u);
    at(50);
    EXPECT_FLOAT_EQ(glyphs[0]->alpha, 0);  // the first starts now
    at(150);
    EXPECT_FLOAT_EQ(glyphs[0]->alpha, 0.5f);
    EXPECT_FLOAT_EQ(glyphs[0]->rotation, 180);  // every glyph turns clockwise
    EXPECT_FLOAT_EQ(glyphs[1]->rotation, 90);
    at(500);  // 450 ms after the first
    EXPECT_FLOAT_EQ(glyphs[9]->alpha, 0);
    runFrames(1);
    EXPECT_GT(glyphs[9]->alpha, 0);
    at(700);
    EXPECT_FLOAT_EQ(glyphs[9]->alpha, 1);
    EXPECT_FLOAT_EQ(glyphs[9]->rotation, 360);
    at(2400);  // the tenth leaves from 2300, half way now, and turns back
    EXPECT_FLOAT_EQ(glyphs[9]->alpha, 0.5f);
    EXPECT_FLOAT_EQ(glyphs[9]->rotation, 180);
    EXPECT_TRUE(glyphs[7]->removed());  // the eighth, at 2000 + 50 * 8
    EXPECT_FALSE(glyphs[8]->removed());
    justBefore(2500);
    EXPECT_FALSE(glyphs[9]->removed());
    at(2500);
    EXPECT_TRUE(glyphs[9]->removed());
}

TEST_F(AnimationTest, PulseBreathesWithAbsoluteScalesUntilRemoved) {
    show("ab", 0.5f, Animation::Pulse);
    auto& g = *glyphs[0];
    EXPECT_FLOAT_EQ(g.alpha, 1);
    at(500);
    EXPECT_FLOAT_EQ(g.alpha, 0.7f);
    EXPECT_FLOAT_EQ(g.xScale, 1.2f);
    at(1000);
    EXPECT_FLOAT_EQ(g.alpha, 1);
    EXPECT_FLOAT_EQ(g.xScale, 1);
    at(1500);
    EXPECT_FLOAT_EQ(g.alpha, 0.7f);
    at(10000);
    EXPECT_EQ(shownCount(glyphs), 2);
    text->removeText(glyphs);
    runFrames(2);
    EXPECT_EQ(engine->animator().tweenCount(), 0u);
}

TEST_F(AnimationTest, ANewTextInTheSameListEndsTheOldAnimationAtOnce) {
    // The race's countdown: one list for every number.
    show("3", 2, Animation::Pop);
    at(500);
    auto three = glyphs[0];
    text->displayText("2", glyphs, 640, 160, 2, nullptr, Align::Center, Animation::Pop);
    EXPECT_TRUE(three->removed());
    runFrames(1);
    EXPECT_EQ(engine->animator().tweenCount(), 4u);  // the new glyph's own four steps
}

TEST_F(AnimationTest, AnyOtherModeIsStill) {
    show("ab", 1, static_cast<Animation>(7));
    EXPECT_FLOAT_EQ(glyphs[0]->alpha, 1);
    at(5000);
    EXPECT_EQ(shownCount(glyphs), 2);
}

}  // namespace
}  // namespace skidline::text
