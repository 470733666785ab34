// Touches routed by point (never captured), the hit rule, taps and keys.

#include "headless_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace skidline::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Sends touches and keys into a headless engine at chosen points and frames, then compares what
// the listeners wrote down with the expected order. Objects and screen-wide listeners write to one
// shared list, so a single comparison shows both who was reached and in which order. The engine
// lives for a whole test, so tests that loop over cases take their objects and listeners away
// again before the next case.
const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the four phases; the function still has to return something
    // then.
    return "?";
}

class InputTest : public HeadlessFixture {
  protected:
    // A 100 x 100 square centred on (x, y) that writes "<name> <phase>" for each touch.
    std::shared_ptr<Rect> square(const std::string& name, float x, float y, bool handles = true) {
        auto r = Rect::make(100, 100);
        r->x = x;
        r->y = y;
        r->name = name;
        engine->stage().insert(r);
        // The name and the answer are captured by value, since the listener outlives this call and
        // its parameters.
        subs += r->onTouch([this, name, handles](const TouchEvent& e) {
            said.push_back(name + " " + phaseName(e.phase));
            return handles;
        });
        return r;
    }
    void listenScreenWide() {
        subs += engine->input().onTouch([this](const TouchEvent& e) {
            said.push_back(std::string("screen ") + phaseName(e.phase));
            return true;
        });
    }
    std::vector<std::string> said;
    // Declared after the list the listeners write to, so it is destroyed first; both go before the
    // engine, which belongs to the base class.
    Subscriptions subs;
};

// The square covers 150 to 250 on both axes, so x = 240 still hits it and x = 400 misses. The end
// goes to the screen although the touch began on the button: each event is routed by its own
// point.
TEST_F(InputTest, ObjectGetsATouchOnlyWhileThePointIsOverIt) {
    square("button", 200, 200);
    listenScreenWide();
    touch(TouchPhase::Began, 1, 200, 200);
    touch(TouchPhase::Moved, 1, 240, 200);
    touch(TouchPhase::Moved, 1, 400, 200);  // slid off: no capture
    touch(TouchPhase::Moved, 1, 210, 210);  // and back on
    touch(TouchPhase::Ended, 1, 400, 400);
    EXPECT_THAT(said, ElementsAre("button began", "button moved", "screen moved", "button moved",
                                  "screen ended"));
}

TEST_F(InputTest, UnhandledTouchPassesDownToTheObjectBelowThenTheScreen) {
    struct Case {
        bool topHandles, bottomHandles;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {true, true, {"top began"}},
        {false, true, {"top began", "bottom began"}},
        {false, false, {"top began", "bottom began", "screen began"}},
    };
    for (const auto& c : cases) {
        said.clear();
        // Inserted first, so it lies beneath the next square. They cover 150 to 250 and 200 to
        // 300, and the touch at 230 falls in both.
        auto bottom = square("bottom", 200, 200, c.bottomHandles);
        auto top = square("top", 250, 250, c.topHandles);
        listenScreenWide();
        touch(TouchPhase::Began, 1, 230, 230);
        EXPECT_EQ(said, c.expected) << "top handles " << c.topHandles;
        // Ends finger 1 so that the next case begins with no finger down. It comes after the
        // comparison, and what it adds to the list is cleared at the top of the loop.
        touch(TouchPhase::Cancelled, 1, 230, 230);
        bottom->removeSelf();
        top->removeSelf();
        subs.clear();
    }
}

TEST_F(InputTest, ExactlyZeroAlphaAnywhereUpTheTreeBlocksTouchesAndTaps) {
    struct Case {
        const char* what;
        float alpha, groupAlpha;
        bool visible;
        bool touchable;
    };
    // An alpha of 0.01 still takes touches, so the rule is a comparison with zero, not a
    // threshold. The group case has an opaque target, which shows that a parent's zero is enough.
    for (const Case& c :
         {Case{"opaque", 1, 1, true, true}, Case{"nearly invisible", 0.01f, 1, true, true},
          Case{"transparent", 0, 1, true, false}, Case{"in a transparent group", 1, 0, true, false},
          Case{"not visible", 1, 1, false, false}}) {
        auto group = Group::make();
        group->alpha = c.groupAlpha;
        engine->stage().insert(group);
        auto target = Rect::make(100, 100);
        target->x = target->y = 500;
        target->alpha = c.alpha;
        target->isVisible = c.visible;
        group->insert(target);
        int touches = 0, taps = 0;
        auto t1 = target->onTouch([&](const TouchEvent&) {
            ++touches;
            return true;
        });
        auto t2 = target->onTap([&](const TapEvent&) {
            ++taps;
            return true;
        });
        tap(510, 490);
        // One tap is two touch events, began and ended, hence 2 touches for 1 tap. Handling the
        // touches does not keep the object from getting the tap itself.
        EXPECT_EQ(touches, c.touchable ? 2 : 0) << c.what;
        EXPECT_EQ(taps, c.touchable ? 1 : 0) << c.what;
        group->removeSelf();
    }
}

TEST_F(InputTest, TapIsAShortTouchThatEndsNearWhereItBegan) {
    struct Case {
        float dx, dy;
        int frames;
        bool tap;
    };
    // 24 frames are exactly 400 ms.
    for (const Case& c : {Case{0, 0, 0, true}, Case{20, 0, 0, true}, Case{12, 16, 0, true},
                          Case{21, 0, 0, false}, Case{0, 0, 24, true}, Case{0, 0, 25, false}}) {
        int taps = 0;
        TapEvent last;
        auto sub = engine->input().onTap([&](const TapEvent& e) {
            last = e;
            ++taps;
            return true;
        });
        touch(TouchPhase::Began, 1, 300, 300);
        runFrames(c.frames);
        touch(TouchPhase::Ended, 1, 300 + c.dx, 300 + c.dy);
        EXPECT_EQ(taps, c.tap ? 1 : 0) << c.dx << "," << c.dy << " after " << c.frames;
        if (c.tap) {
            // The tap carries the point where the finger lifted, not where it landed: 320 for the
            // move of 20.
            EXPECT_EQ(last.x, 300 + c.dx);
        }
    }
}

// The bottom object listens for taps only, so the top one's answer to the touch decides whether
// the tap gets down to it. When neither handles anything, the tap goes on to the screen.
TEST_F(InputTest, TapGoesNoLowerThanTheObjectThatHandledTheTouchsEnd) {
    struct Case {
        bool topHandles, topLeavesOnEnd;
        std::vector<std::string> taps;
    };
    // Like a close button over a game button: closing must not also press what lay beneath.
    const Case cases[] = {
        {true, false, {}},
        {true, true, {}},
        {false, false, {"bottom", "screen"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> taps;
        auto bottom = Rect::make(100, 100);
        bottom->x = bottom->y = 200;
        engine->stage().insert(bottom);
        auto top = Rect::make(50, 50);
        top->x = top->y = 200;
        engine->stage().insert(top);
        subs += bottom->onTap([&](const TapEvent&) {
            taps.push_back("bottom");
            return false;
        });
        subs += engine->input().onTap([&](const TapEvent&) {
            taps.push_back("screen");
            return true;
        });
        subs += top->onTouch([&](const TouchEvent& e) {
            // Removes the object while the touch's end is still being delivered, before the tap.
            // The tap must still stop there, although the object is no longer on the stage to be
            // hit.
            if (e.phase == TouchPhase::Ended && c.topLeavesOnEnd) top->removeSelf();
            return c.topHandles;
        });
        tap(200, 200);
        EXPECT_EQ(taps, c.taps) << "handles " << c.topHandles << " leaves " << c.topLeavesOnEnd;
        top->removeSelf();
        bottom->removeSelf();
        // The listeners hold references to this pass's locals, so they must go before the pass
        // ends.
        subs.clear();
    }
}

// With multitouch off, finger 2 stays ignored even for its end, which comes after finger 1 has
// lifted. Finger 3 begins with no finger down and counts again, giving 1, 1, 3, 3.
TEST_F(InputTest, WithMultitouchOffOnlyTheFirstFingerCounts) {
    std::vector<int> ids;
    auto sub = engine->input().onTouch([&](const TouchEvent& e) {
        ids.push_back(e.id);
        return true;
    });
    for (bool multitouch : {false, true}) {
        ids.clear();
        // Switched while no finger is down: each pass lifts all the fingers it put down.
        engine->input().setMultitouch(multitouch);
        touch(TouchPhase::Began, 1, 10, 10);
        touch(TouchPhase::Began, 2, 20, 20);
        touch(TouchPhase::Moved, 2, 30, 30);
        touch(TouchPhase::Ended, 1, 10, 10);
        touch(TouchPhase::Ended, 2, 30, 30);
        touch(TouchPhase::Began, 3, 40, 40);
        touch(TouchPhase::Ended, 3, 40, 40);
        auto expected =
            multitouch ? std::vector<int>{1, 2, 2, 1, 2, 3, 3} : std::vector<int>{1, 1, 3, 3};
        EXPECT_EQ(ids, expected) << "multitouch " << multitouch;
    }
}

// The top handler returns false, so routing would go on to the bottom square, which the handler
// has just removed. It also removes its own object and drops the test's reference while still
// running. The later end finds neither object, so the list stays as it was.
TEST_F(InputTest, TouchRoutingSurvivesHandlersThatRemoveObjects) {
    auto bottom = square("bottom", 200, 200, false);
    auto top = Rect::make(100, 100);
    top->x = top->y = 200;
    engine->stage().insert(top);
    subs += top->onTouch([&](const TouchEvent&) {
        said.push_back("top");
        bottom->removeSelf();  // would have been next
        top->removeSelf();
        top.reset();  // drops what may be the last reference
        return false;
    });
    touch(TouchPhase::Began, 1, 200, 200);
    EXPECT_THAT(said, ElementsAre("top"));
    touch(TouchPhase::Ended, 1, 200, 200);
    EXPECT_THAT(said, ElementsAre("top"));
}

// A press is two events, down and up, so each listener writes twice. The first one returns true
// and the second still hears the key; with the first gone, only a false answer is left and the
// press counts as unhandled.
TEST_F(InputTest, EveryKeyListenerSeesTheKeyAndAnyOfThemHandlesIt) {
    auto a = engine->input().onKey([&](const KeyEvent& e) {
        said.push_back("a " + e.name);
        return true;
    });
    auto b = engine->input().onKey([&](const KeyEvent& e) {
        said.push_back("b " + e.name);
        return false;
    });
    EXPECT_TRUE(pressKey("back"));
    EXPECT_THAT(said, ElementsAre("a back", "b back", "a back", "b back"));

    a.reset();
    said.clear();
    EXPECT_FALSE(pressKey("s"));
    EXPECT_THAT(said, ElementsAre("b s", "b s"));
}

// A filter that returns true makes the key count as handled without any listener running. The held
// state is still updated on both down and up, so a swallowed key does not stay held after its
// release.
TEST_F(InputTest, KeyFilterSwallowsKeysBeforeAnyListenerButKeysStillCountAsHeld) {
    auto sub = engine->input().onKey([&](const KeyEvent& e) {
        said.push_back(e.name);
        return true;
    });
    engine->input().setKeyFilter([](const KeyEvent& e) { return e.name == "back"; });
    EXPECT_TRUE(engine->input().key({"back", KeyPhase::Down}));
    EXPECT_TRUE(engine->input().isDown("back"));
    engine->input().key({"back", KeyPhase::Up});
    EXPECT_FALSE(engine->input().isDown("back"));
    EXPECT_THAT(said, IsEmpty());
    // The filter is still set, but it matches only "back", so this key reaches the listener for
    // both down and up.
    pressKey("left");
    EXPECT_THAT(said, ElementsAre("left", "left"));
}

}  // namespace
}  // namespace skidline::engine
