// Tweens and timers on the virtual clock: frame k happens at k * 1000/60 ms, so frame 3 is
// at 50 ms, frame 6 at 100 ms, frame 9 at 150 ms.

#include "engine/display/display_object.h"
#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;

// The box starts at x 0, y 0 and alpha 1, and the numbers in the tests are worked out from there.
// The clock moves only when a test calls runFrames, so started work stands still between calls.
class AnimatorTest : public HeadlessFixture {
  protected:
    std::shared_ptr<Rect> box = Rect::make(10, 10);
    std::vector<std::string> said;
    Animator& animator() { return engine->animator(); }
    // The text is captured by value because the callback runs frames later, when the parameter is
    // gone. Callbacks append to said in the order they run, so one list shows both what fired and
    // in what order.
    std::function<void()> say(std::string what) {
        return [this, what] { said.push_back(what); };
    }

    // The box must be on the stage before a test animates it: for an object that has been removed,
    // to() starts nothing and returns 0.
    void SetUp() override { engine->stage().insert(box); }
};

TEST_F(AnimatorTest, TweenMovesLinearlyAndCompletesOnceAtItsEnd) {
    // Zero doubles as "not completed yet", which works because the completion runs on a later
    // frame than frame 0.
    long completedAt = 0;
    animator().to(box, {.time = 100, .x = 100, .alpha = 0, .onComplete = [&] {
                            completedAt = engine->frameCount();
                        }});
    runFrames(3);
    // Frame 3 is 50 of 100 ms, so x is half way from 0 to 100 and alpha half way from 1 to 0.
    // Values on the way carry rounding and are compared loosely; the end value below must be
    // exact.
    EXPECT_THAT(box->x, FloatNear(50, 1e-3));
    EXPECT_THAT(box->alpha, FloatNear(0.5f, 1e-4));
    EXPECT_FALSE(completedAt);
    runFrames(3);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(completedAt, 6);
    // A second completion would overwrite completedAt with a later frame number, so the extra
    // frames show that there is none.
    runFrames(5);
    EXPECT_EQ(completedAt, 6);
    EXPECT_EQ(animator().tweenCount(), 0u);
}

TEST_F(AnimatorTest, DelayedTweenStartsFromTheValueItFindsWhenItStartsMoving) {
    long completedAt = 0;
    animator().to(box, {.time = 100, .delay = 50, .x = 100, .onComplete = [&] {
                            completedAt = engine->frameCount();
                        }});
    runFrames(2);
    EXPECT_EQ(box->x, 0);
    // Frame 2 is at 33.3 ms, inside the 50 ms delay. A tween that had read its start value when
    // to() was called would run from 0 and be at 50, not 60, on frame 6.
    box->x = 20;   // moved by the game before the delay ran out
    runFrames(4);  // 100 ms: half way from 20 to 100
    EXPECT_THAT(box->x, FloatNear(60, 1e-3));
    runFrames(3);
    EXPECT_EQ(box->x, 100);
    EXPECT_EQ(completedAt, 9);
}

// Due times that fall on a frame are reached on that frame, whichever frame they were started
// on, although the frame times and the due times are rounded differently.
TEST_F(AnimatorTest, TimesThatFallOnAFrameAreReachedOnThatFrameFromAnyStartingFrame) {
    // Each pass starts its work 25 frames after the last, at frames 0, 25, 50 and so on. 400 ms is
    // 24 frames and the delayed tween's 100 + 100 ms is 12. The callbacks write to locals of the
    // pass by reference, so all three must have fired before it ends.
    for (long start = 0; start < 250; ++start) {
        SCOPED_TRACE(start);
        long timerAt = 0, tweenAt = 0, delayedAt = 0;
        const long begin = engine->frameCount();
        animator().after(400, [&] { timerAt = engine->frameCount(); });
        animator().to(
            box, {.time = 400, .alpha = 1, .onComplete = [&] { tweenAt = engine->frameCount(); }});
        animator().to(box, {.time = 100, .delay = 100, .xScale = 1, .onComplete = [&] {
                                delayedAt = engine->frameCount();
                            }});
        runFrames(24);
        EXPECT_EQ(timerAt - begin, 24);
        EXPECT_EQ(tweenAt - begin, 24);
        EXPECT_EQ(delayedAt - begin, 12);
        // Without this extra frame each pass would begin a multiple of 24 frames in, which is a
        // whole number of milliseconds. With 25, the starts also fall on times such as 416.67 and
        // 833.33 ms, where rounding matters.
        runFrames(1);  // the next one starts a frame later
    }
}

// Frame 3, at 50 ms, is the first to reach 45 ms as well, so b fires together with a and c but
// ahead of them. The equal due times of a and c fall back to the order they were started in.
TEST_F(AnimatorTest, TimersFireAtTheirFrameEarliestDueFirstThenInStartOrder) {
    animator().after(50, say("a"));
    animator().after(45, say("b"));
    animator().after(50, say("c"));
    animator().after(100, say("d"));
    runFrames(2);
    EXPECT_TRUE(said.empty());
    runFrames(1);
    EXPECT_THAT(said, ElementsAre("b", "a", "c"));
    runFrames(2);
    EXPECT_EQ(said.size(), 3u);
    runFrames(1);
    EXPECT_THAT(said, ElementsAre("b", "a", "c", "d"));
    EXPECT_EQ(animator().timerCount(), 0u);
}

TEST_F(AnimatorTest, WithinAFrameTimersFireThenTweensAdvanceThenFrameListenersRun) {
    animator().after(50, [&] { said.push_back("timer sees x=" + std::to_string(int(box->x))); });
    animator().to(box, {.time = 50, .x = 10, .onComplete = say("tween done")});
    // The listener runs on every frame, so it reports on frame 3 alone, where the timer and the
    // tween also finish.
    auto frames = engine->onFrame([&](const FrameEvent& e) {
        if (e.frame == 3) said.push_back("frame sees x=" + std::to_string(int(box->x)));
    });
    runFrames(3);
    // After frame 2 the tween has done 33.3 of 50 ms, so x is 6.67 and prints as 6. The timer sees
    // that older value because the tween takes its last step to 10 after it.
    EXPECT_THAT(said, ElementsAre("timer sees x=6", "tween done", "frame sees x=10"));
}

TEST_F(AnimatorTest, CancelledTweensAndTimersNeverCallBack) {
    auto other = Rect::make(10, 10);
    engine->stage().insert(other);
    TweenId first = animator().to(box, {.time = 100, .x = 100, .onComplete = say("first")});
    animator().to(box, {.time = 100, .y = 100, .onComplete = say("second")});
    animator().to(other, {.time = 100, .x = 100, .onComplete = say("other")});
    // 60 ms lies between frame 3 (50 ms) and frame 4 (66.7 ms), so the timer is still pending when
    // it is cancelled after frame 3.
    TimerId timer = animator().after(60, say("timer"));  // due on frame 4

    runFrames(3);
    animator().cancel(first);
    animator().cancelTimer(timer);
    EXPECT_FALSE(animator().running(first));
    EXPECT_FALSE(animator().pending(timer));
    runFrames(1);
    // This drops the tweens of one object by its address. The box's second tween ends here, while
    // the tween on other runs on and completes.
    animator().cancelAll(box.get());
    runFrames(10);

    EXPECT_THAT(said, ElementsAre("other"));
    EXPECT_THAT(box->x, FloatNear(50, 1e-3));  // stays where the cancel left it
    // The second tween had four of its six frames before cancelAll: 100 * 4 / 6 = 66.7.
    EXPECT_THAT(box->y, FloatNear(200.f / 3, 1e-3));
}

TEST_F(AnimatorTest, WorkStartedInsideACallbackWaitsForTheNextFrame) {
    animator().after(50, [&] {
        said.push_back("outer");
        // Even a delay of 0 waits a frame. If it fired at once, a timer that starts itself again
        // with 0 would keep the frame from ending.
        animator().after(
            0, [&] { said.push_back("inner at " + std::to_string(engine->frameCount())); });
        // Starts at this frame's time (50 ms) but first moves on the next frame (66.7 ms).
        animator().to(box, {.time = 50, .x = 90, .onComplete = say("tween done")});
    });
    runFrames(3);
    EXPECT_THAT(said, ElementsAre("outer"));
    EXPECT_EQ(box->x, 0);
    runFrames(1);
    EXPECT_THAT(said, ElementsAre("outer", "inner at 4"));
    // The tween runs from 50 to 100 ms. Frame 4 is 16.7 ms into it, a third of the way from 0 to
    // 90.
    EXPECT_THAT(box->x, FloatNear(30, 1e-3));
    runFrames(2);
    EXPECT_THAT(said, ElementsAre("outer", "inner at 4", "tween done"));
}

TEST_F(AnimatorTest, CancellingFromInsideACallbackTakesEffectAtOnce) {
    // The ids are declared first and captured by reference, because the callbacks are written
    // before the work they cancel has been started.
    TimerId later = 0;
    TweenId slide = 0;
    animator().after(50, [&] {
        said.push_back("first");
        animator().cancelTimer(later);
    });
    later = animator().after(50, say("cancelled timer"));
    animator().to(box, {.time = 50, .y = 5, .onComplete = [&] {
                            said.push_back("short tween");
                            animator().cancel(slide);
                        }});
    // Both timers are due on frame 3, and so are both tweens. The cancelling one of each pair is
    // started first, so it runs first and must stop the other within the same frame.
    slide = animator().to(box, {.time = 50, .x = 5, .onComplete = say("cancelled tween")});
    runFrames(10);
    EXPECT_THAT(said, ElementsAre("first", "short tween"));
}

// A completion sees its own tween and any it cancelled as no longer running, and may start
// many more (they wait a frame, as ever).
TEST_F(AnimatorTest, ACompletionSeesTheTweensAsTheyNowStand) {
    TweenId first = 0, second = 0, third = 0;
    std::vector<TweenId> started;
    float alphaAtCancel = 0;
    first = animator().to(box, {.time = 50, .y = 5, .onComplete = [&] {
                                    EXPECT_FALSE(animator().running(first));
                                    animator().cancel(third);
                                    // The value is recorded, not worked out, so the test does not
                                    // depend on whether the third tween had already moved on this
                                    // frame.
                                    alphaAtCancel = box->alpha;
                                    EXPECT_FALSE(animator().running(third));
                                    EXPECT_TRUE(animator().running(second));
                                    EXPECT_EQ(animator().tweenCount(), 1u);
                                    // These tweens change no property and just last 1000 ms.
                                    // Adding a hundred from inside a callback would upset an
                                    // animator that held a reference into a growing list across
                                    // the call.
                                    for (int i = 0; i < 100; ++i)
                                        started.push_back(animator().to(box, {.time = 1000}));
                                    EXPECT_EQ(animator().tweenCount(), 101u);
                                }});
    second = animator().to(box, {.time = 500, .x = 5, .onComplete = say("second")});
    third = animator().to(box, {.time = 500, .alpha = 0.5f, .onComplete = say("third")});
    // Frame 40 is at 666.7 ms: past the second tween's end at 500 ms, but before the hundred end
    // at 1050 ms.
    runFrames(40);
    EXPECT_THAT(said, ElementsAre("second"));
    EXPECT_EQ(animator().tweenCount(), 100u);
    for (TweenId id : started) EXPECT_TRUE(animator().running(id));
    EXPECT_FLOAT_EQ(box->alpha, alphaAtCancel) << "the cancelled tween moved nothing more";
}

TEST_F(AnimatorTest, TweenOfARemovedObjectIsDroppedWithoutCompleting) {
    animator().to(box, {.time = 100, .x = 100, .onComplete = say("done")});
    runFrames(3);
    // The test's own shared pointer keeps the box alive after it leaves the stage, so x can still
    // be read. It stays at 50, where frame 3 left it.
    box->removeSelf();
    runFrames(10);
    EXPECT_TRUE(said.empty());
    EXPECT_THAT(box->x, FloatNear(50, 1e-3));
    EXPECT_EQ(animator().tweenCount(), 0u);
    EXPECT_EQ(animator().to(box, {.time = 100, .x = 0}), 0u);
}

}  // namespace
}  // namespace skidline::engine
