// The controls: active zones, the touch rules through the engine's real touch routing, the
// arrows releasing each other, keys and controller buttons, and keys and touches together.

#include "engine/headless_fixture.h"
#include "race/car_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skidline::race {
namespace {

using engine::KeyPhase;
using engine::TouchPhase;

TEST(ActiveZone, IsTheMiddleEightyPercentOfTheArea) {
    // An area of 200 x 100 centred on (100, 100): the zone runs from 20 to 180 and 60 to 140.
    const TouchArea area{100, 100, 200, 100};
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {100, 100, true},     {20, 60, true},      {180, 140, true},     {19.5f, 100, false},
        {180.5f, 100, false}, {100, 59.5f, false}, {100, 140.5f, false}, {0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        EXPECT_EQ(insideActiveZone(area, c.x, c.y), c.inside);
        EXPECT_EQ(touchHolds(TouchPhase::Began, c.x, c.y, area), c.inside);
        EXPECT_EQ(touchHolds(TouchPhase::Moved, c.x, c.y, area), c.inside);
        EXPECT_FALSE(touchHolds(TouchPhase::Ended, c.x, c.y, area));
        EXPECT_FALSE(touchHolds(TouchPhase::Cancelled, c.x, c.y, area));
    }
}

// Three invisible touch areas on a real stage, wired to the controls the way the race wires
// them: the accelerator on the right, the two arrows on the left.
class ControlsTest : public engine::HeadlessFixture {
  protected:
    ControlsTest() {
        engine->input().setMultitouch(true);
        area(Control::Accelerator, kAccelerator);
        area(Control::Left, kLeft);
        area(Control::Right, kRight);
        reverse = engine::Rect::make(100, 100);
        reverse->x = 1000;
        reverse->y = 360;
        reverse->alpha = 0.3f;
        engine->stage().insert(reverse);
        subs += reverse->onTouch([this](const engine::TouchEvent& e) {
            controls.touchReverse(e.phase);
            return true;
        });
    }

    void area(Control control, TouchArea where) {
        auto rect = engine::Rect::make(where.width, where.height);
        rect->x = where.x;
        rect->y = where.y;
        rect->alpha = 0.01f;  // invisible but touchable
        engine->stage().insert(rect);
        subs += rect->onTouch([this, control, where](const engine::TouchEvent& e) {
            controls.touch(control, e.phase, e.x, e.y, where);
            return true;
        });
    }

    void key(const std::string& name, KeyPhase phase) { controls.key({name, phase}); }

    // Accelerator 4 x 2 of a 100 x 100 image; arrows 2.5 x 2 of an 80 x 80 one.
    static constexpr TouchArea kAccelerator{1130, 540, 400, 200};
    static constexpr TouchArea kLeft{150, 540, 200, 160};
    static constexpr TouchArea kRight{440, 540, 200, 160};

    DrivingFlags flags;
    CarControls controls{flags};
    std::shared_ptr<engine::Rect> reverse;
    engine::Subscriptions subs;
};

TEST_F(ControlsTest, NothingIsOnBeforeTheAcceleratorIsFirstTouched) {
    touch(TouchPhase::Began, 1, 150, 540);
    touch(TouchPhase::Ended, 1, 150, 540);
    EXPECT_FALSE(flags.accelPressed);
    EXPECT_FALSE(flags.brakeOn);
    EXPECT_FALSE(flags.engineRevving);
}

TEST_F(ControlsTest, AcceleratorFollowsTheTouchRules) {
    struct Event {
        TouchPhase phase;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Event> events;
        bool held;
    };
    // The zone spans 970..1290 by 460..620; the area 930..1330 by 440..640.
    const Case cases[] = {
        {"press in the zone", {{TouchPhase::Began, 1130, 540}}, true},
        {"press in the outer band", {{TouchPhase::Began, 950, 540}}, false},
        {"lift inside the zone",
         {{TouchPhase::Began, 1130, 540}, {TouchPhase::Ended, 1130, 540}},
         false},
        {"slide out through the band",
         {{TouchPhase::Began, 1130, 540},
          {TouchPhase::Moved, 960, 540},
          {TouchPhase::Moved, 900, 540},
          {TouchPhase::Ended, 900, 540}},
         false},
        {"jump out in one move and lift there",
         {{TouchPhase::Began, 1130, 540},
          {TouchPhase::Moved, 700, 540},
          {TouchPhase::Ended, 700, 540}},
         true},
        {"slide in from outside",
         {{TouchPhase::Began, 800, 540},
          {TouchPhase::Moved, 940, 540},
          {TouchPhase::Moved, 1000, 540}},
         true},
        {"cancelled", {{TouchPhase::Began, 1130, 540}, {TouchPhase::Cancelled, 1130, 540}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : c.events) touch(e.phase, 1, e.x, e.y);
        EXPECT_EQ(flags.accelPressed, c.held);
        EXPECT_EQ(flags.engineRevving, c.held);
        EXPECT_EQ(flags.brakeOn, !c.held);
        // A tap in the zone releases the accelerator for the next case.
        touch(TouchPhase::Began, 9, 1130, 540);
        touch(TouchPhase::Ended, 9, 1130, 540);
    }
}

TEST_F(ControlsTest, PressingOneArrowReleasesTheOther) {
    touch(TouchPhase::Began, 1, 150, 540);  // left
    EXPECT_TRUE(flags.steerLeft);
    touch(TouchPhase::Began, 2, 440, 540);  // right, second finger
    EXPECT_TRUE(flags.steerRight);
    EXPECT_FALSE(flags.steerLeft);
    touch(TouchPhase::Ended, 2, 440, 540);
    EXPECT_FALSE(flags.steerRight);
    EXPECT_FALSE(flags.steerLeft);  // the left finger must press again
    touch(TouchPhase::Moved, 1, 152, 540);
    EXPECT_TRUE(flags.steerLeft);
}

TEST_F(ControlsTest, EveryTouchOnAnAreaCountsOnItsOwn) {
    touch(TouchPhase::Began, 1, 1130, 540);
    touch(TouchPhase::Began, 2, 1140, 545);
    touch(TouchPhase::Ended, 2, 1140, 545);
    EXPECT_FALSE(flags.accelPressed);  // the second finger's lift releases it
    touch(TouchPhase::Moved, 1, 1131, 540);
    EXPECT_TRUE(flags.accelPressed);
}

TEST_F(ControlsTest, ReverseButtonTogglesOnPressOnly) {
    touch(TouchPhase::Began, 1, 1000, 360);
    EXPECT_TRUE(flags.reverseGear);
    touch(TouchPhase::Moved, 1, 1010, 360);
    touch(TouchPhase::Ended, 1, 1010, 360);
    EXPECT_TRUE(flags.reverseGear);
    touch(TouchPhase::Began, 1, 1000, 360);
    EXPECT_FALSE(flags.reverseGear);
}

TEST_F(ControlsTest, KeysSetTheSameFlags) {
    struct Case {
        const char* key;
        bool DrivingFlags::*flag;
    };
    const Case cases[] = {
        {"up", &DrivingFlags::accelPressed},
        {"w", &DrivingFlags::accelPressed},
        {"gamepad:rt", &DrivingFlags::accelPressed},
        {"gamepad:a", &DrivingFlags::accelPressed},
        {"left", &DrivingFlags::steerLeft},
        {"a", &DrivingFlags::steerLeft},
        {"gamepad:stickleft", &DrivingFlags::steerLeft},
        {"gamepad:dpleft", &DrivingFlags::steerLeft},
        {"right", &DrivingFlags::steerRight},
        {"d", &DrivingFlags::steerRight},
        {"gamepad:stickright", &DrivingFlags::steerRight},
        {"gamepad:dpright", &DrivingFlags::steerRight},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(controls.key({c.key, KeyPhase::Down}));
        EXPECT_TRUE(flags.*c.flag);
        EXPECT_TRUE(controls.key({c.key, KeyPhase::Up}));
        EXPECT_FALSE(flags.*c.flag);
    }
    EXPECT_TRUE(flags.brakeOn);  // releasing the accelerator brakes
    EXPECT_FALSE(controls.key({"s", KeyPhase::Down}));
    EXPECT_FALSE(controls.key({"back", KeyPhase::Up}));
}

TEST_F(ControlsTest, ReverseKeysToggleOnPressOnly) {
    for (const char* name : {"r", "gamepad:x"}) {
        SCOPED_TRACE(name);
        const bool before = flags.reverseGear;
        EXPECT_TRUE(controls.key({name, KeyPhase::Down}));
        EXPECT_NE(flags.reverseGear, before);
        EXPECT_TRUE(controls.key({name, KeyPhase::Up}));
        EXPECT_NE(flags.reverseGear, before);
    }
}

TEST_F(ControlsTest, ArrowKeysReleaseEachOtherToo) {
    key("left", KeyPhase::Down);
    key("d", KeyPhase::Down);
    EXPECT_TRUE(flags.steerRight);
    EXPECT_FALSE(flags.steerLeft);
    key("d", KeyPhase::Up);
    EXPECT_FALSE(flags.steerRight);
    EXPECT_FALSE(flags.steerLeft);  // "left" is still down but was released by "d"
    // Two keys of one arrow: the arrow is held until both are up.
    key("left", KeyPhase::Down);
    key("a", KeyPhase::Down);
    key("a", KeyPhase::Up);
    EXPECT_TRUE(flags.steerLeft);
    key("left", KeyPhase::Up);
    EXPECT_FALSE(flags.steerLeft);
}

TEST_F(ControlsTest, KeysAndTouchesHoldAControlEachOnTheirOwn) {
    // A finger holds the accelerator; a key pressed and released beside it lets go of nothing.
    touch(TouchPhase::Began, 1, 1130, 540);
    key("up", KeyPhase::Down);
    key("up", KeyPhase::Up);
    EXPECT_TRUE(flags.accelPressed);
    EXPECT_FALSE(flags.brakeOn);
    // A key holds it; the finger lifting lets go of nothing either.
    key("w", KeyPhase::Down);
    touch(TouchPhase::Ended, 1, 1130, 540);
    EXPECT_TRUE(flags.accelPressed);
    key("w", KeyPhase::Up);
    EXPECT_FALSE(flags.accelPressed);
    EXPECT_TRUE(flags.brakeOn);
}

TEST_F(ControlsTest, AnArrowFromOneSourceReleasesTheOtherArrowOfEverySource) {
    touch(TouchPhase::Began, 1, 440, 540);  // right by touch
    key("left", KeyPhase::Down);
    EXPECT_TRUE(flags.steerLeft);
    EXPECT_FALSE(flags.steerRight);
    key("left", KeyPhase::Up);
    EXPECT_FALSE(flags.steerRight);  // the finger's hold went with the left press
    touch(TouchPhase::Moved, 1, 441, 540);
    EXPECT_TRUE(flags.steerRight);
    touch(TouchPhase::Began, 2, 150, 540);  // left by touch releases the key's right too
    key("right", KeyPhase::Down);
    key("right", KeyPhase::Up);
    EXPECT_FALSE(flags.steerRight);
    EXPECT_FALSE(flags.steerLeft);
}

TEST(BackKey, TheControllersStartButtonIsTheBackKey) {
    for (KeyPhase phase : {KeyPhase::Down, KeyPhase::Up}) {
        const auto back = asBackKey({"gamepad:start", phase});
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->name, "back");
        EXPECT_EQ(back->phase, phase);
    }
    EXPECT_FALSE(asBackKey({"back", KeyPhase::Up}).has_value());
    EXPECT_FALSE(asBackKey({"gamepad:back", KeyPhase::Up}).has_value());
    EXPECT_FALSE(asBackKey({"up", KeyPhase::Up}).has_value());
    EXPECT_EQ(keyAction("gamepad:start"), KeyAction::Back);
}

TEST(BackKey, ReachesEveryBackListenerThroughTheEngine) {
    engine::Log log;
    log.setEcho(false);
    engine::Engine engine(log, std::make_unique<engine::HeadlessPlatform>(log),
                          SKIDLINE_TEST_ASSETS);
    std::vector<std::string> heard;
    auto backListener = engine.input().onKey([&](const engine::KeyEvent& e) {
        heard.push_back(e.name);
        return e.name == "back";
    });
    // The race's key listener: driving keys to the controls, Start sent on as Back.
    auto raceListener = engine.input().onKey([&](const engine::KeyEvent& e) {
        if (auto back = asBackKey(e)) return engine.input().key(*back);
        return false;
    });
    EXPECT_TRUE(engine.input().key({"gamepad:start", KeyPhase::Up}));
    EXPECT_EQ(heard, (std::vector<std::string>{"gamepad:start", "back"}));
}

}  // namespace
}  // namespace skidline::race
