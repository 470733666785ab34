// SDL's events as the engine sees them: mouse and fingers as touches in content units, keys by
// name without repeats, controllers as keys with a dead zone, text, and the app's comings and
// goings. Events are pushed into SDL's queue and picked up by a real frame.

#include "offscreen_fixture.h"

#include <gmock/gmock.h>

#include <vector>

namespace skidline::engine::sdl {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Pushes hand-made SDL events into the queue, runs engine frames and compares what the engine's
// listeners recorded with an exact, ordered list. SetUp opens a surface and subscribes recorders;
// the helpers build one event each and hand it to push, and nothing is recorded until step()
// drains the queue. Touches are compared by exact float equality, which works because the inputs
// are chosen to scale without rounding: pixel x 330 becomes 660 at half scale. The two
// parametrised suites reuse the same fixture and recorders with tables of keys and axis movements.
struct SeenTouch {
    TouchPhase phase;
    int id;
    float x, y;
    bool operator==(const SeenTouch&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, which would
// otherwise show a touch as raw bytes. The phase prints as its enum number.
std::ostream& operator<<(std::ostream& out, const SeenTouch& t) {
    return out << "touch " << t.id << " phase " << static_cast<int>(t.phase) << " at (" << t.x
               << ", " << t.y << ")";
}

class SdlEventsTest : public OffscreenFixture {
  protected:
    // A 640 x 480 surface: half scale, content y 0 at pixel 60.
    void SetUp() override {
        // Opening comes first because the lines below already use the engine. Multitouch is on
        // because the finger test has two fingers down at once.
        open(640, 480);
        engine->input().setMultitouch(true);
        subscriptions += engine->input().onTouch([this](const TouchEvent& e) {
            touches.push_back({e.phase, e.id, e.x, e.y});
            return true;
        });
        subscriptions += engine->input().onKey([this](const KeyEvent& e) {
            keys.push_back(e.name + (e.phase == KeyPhase::Down ? " down" : " up"));
            return true;
        });
        subscriptions += engine->onTextInput([this](const std::string& t) { texts.push_back(t); });
        subscriptions += engine->onAppEvent([this](AppEvent e) { appEvents.push_back(e); });
    }

    // SDL copies the event into its queue, so a local one may go out of scope afterwards.
    // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
    // number on error, so both ways of losing an event are reported. A failed ASSERT leaves only
    // this helper; the test that called it runs on.
    void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    // The position is in window pixels, not content units. A which of 0 stands for an ordinary
    // mouse, while SDL_TOUCH_MOUSEID marks the mouse events SDL makes up from touches.
    void mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // Unlike the mouse helpers, x and y are fractions of the window from 0 to 1, as SDL reports
    // fingers. On this surface 0.125 of the height is pixel 60, which is content y 0.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        push(e);
    }
    void key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        e.key.repeat = repeat;
        push(e);
    }
    // Buttons, axes and the removal event in the tests below all carry controller id 3; the
    // removal has to name the same id to release what these helpers pressed.
    void controllerButton(Uint32 type, Uint8 button) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.which = 3;
        e.cbutton.button = button;
        push(e);
    }
    void controllerAxis(Uint8 axis, float amount) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = axis;
        // Scaling by 32767 keeps an amount of 1 inside Sint16, whose largest value that is. An
        // amount of 0.6 becomes 19660, and -1 becomes -32767.
        e.caxis.value = static_cast<Sint16>(amount * 32767);
        push(e);
    }
    void simple(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        push(e);
    }
    void windowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    std::vector<SeenTouch> touches;
    std::vector<std::string> keys, texts;
    std::vector<AppEvent> appEvents;
    // Declared last and so destroyed first, before the vectors that the callbacks write to.
    Subscriptions subscriptions;
};

TEST_F(SdlEventsTest, MouseIsTouchOneWhileItsButtonIsHeld) {
    mouseMotion(100, 100);  // no button: nothing
    mouseButton(SDL_MOUSEBUTTONDOWN, 320, 240);
    mouseMotion(330, 250);
    // Pixel (340, 60) is (680, 0) in content units. It differs from the last motion, so the Ended
    // touch is shown to carry the position of the release itself.
    mouseButton(SDL_MOUSEBUTTONUP, 340, 60);
    mouseMotion(350, 260);  // released: nothing
    engine->step();
    EXPECT_THAT(touches, ElementsAre(SeenTouch{TouchPhase::Began, 1, 640, 360},
                                     SeenTouch{TouchPhase::Moved, 1, 660, 380},
                                     SeenTouch{TouchPhase::Ended, 1, 680, 0}));
}

TEST_F(SdlEventsTest, OtherButtonsAndMouseCopiesOfTouchesAreIgnored) {
    mouseButton(SDL_MOUSEBUTTONDOWN, 320, 240, 0, SDL_BUTTON_RIGHT);
    // A finger already arrives through its own finger events. Taking the mouse copy as well would
    // report the same contact twice, the second time as touch 1.
    mouseButton(SDL_MOUSEBUTTONDOWN, 320, 240, SDL_TOUCH_MOUSEID);
    mouseMotion(330, 250, SDL_TOUCH_MOUSEID);
    mouseButton(SDL_MOUSEBUTTONUP, 320, 240, SDL_TOUCH_MOUSEID);
    engine->step();
    EXPECT_THAT(touches, IsEmpty());
}

TEST_F(SdlEventsTest, FingersAreTouchesFromTwoUpAndTheirIdsAreReused) {
    finger(SDL_FINGERDOWN, 40, 0.5f, 0.5f);   // pixel (320, 240)
    finger(SDL_FINGERDOWN, 41, 0.25f, 0.5f);  // pixel (160, 240)
    finger(SDL_FINGERMOTION, 41, 0.25f, 0.125f);
    finger(SDL_FINGERUP, 40, 0.5f, 0.5f);
    // Finger 42 gets id 2, the lowest free one, as finger 41 still holds 3. The corner is pixel
    // (640, 480), so y is (480 - 60) * 2 = 840: the position is not clamped.
    finger(SDL_FINGERDOWN, 42, 1, 1);    // finger 40's id is free again
    finger(SDL_FINGERMOTION, 99, 0, 0);  // never went down: nothing
    engine->step();
    EXPECT_THAT(touches, ElementsAre(SeenTouch{TouchPhase::Began, 2, 640, 360},
                                     SeenTouch{TouchPhase::Began, 3, 320, 360},
                                     SeenTouch{TouchPhase::Moved, 3, 320, 0},
                                     SeenTouch{TouchPhase::Ended, 2, 640, 360},
                                     SeenTouch{TouchPhase::Began, 2, 1280, 840}));
}

struct KeyCase {
    SDL_Keycode sym;
    const char* name;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds GetParam to the plain fixture, so SetUp, the helpers and the recorders
// work here unchanged.
class SdlKeyTest : public SdlEventsTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SdlKeyTest, KeysArriveByTheirEngineNames) {
    key(SDL_KEYDOWN, GetParam().sym);
    key(SDL_KEYDOWN, GetParam().sym, 1);  // auto-repeat is not reported
    key(SDL_KEYUP, GetParam().sym);
    engine->step();
    std::string name = GetParam().name;
    EXPECT_THAT(keys, ElementsAre(name + " down", name + " up"));
}

INSTANTIATE_TEST_SUITE_P(
    Names, SdlKeyTest,
    ::testing::Values(KeyCase{SDLK_ESCAPE, "back"}, KeyCase{SDLK_AC_BACK, "back"},
                      KeyCase{SDLK_s, "s"}, KeyCase{SDLK_a, "a"}, KeyCase{SDLK_z, "z"},
                      KeyCase{SDLK_0, "0"}, KeyCase{SDLK_9, "9"}, KeyCase{SDLK_UP, "up"},
                      KeyCase{SDLK_DOWN, "down"}, KeyCase{SDLK_LEFT, "left"},
                      KeyCase{SDLK_RIGHT, "right"}, KeyCase{SDLK_RETURN, "enter"},
                      KeyCase{SDLK_KP_ENTER, "enter"}, KeyCase{SDLK_SPACE, "space"},
                      KeyCase{SDLK_BACKSPACE, "backspace"}, KeyCase{SDLK_TAB, "tab"},
                      KeyCase{SDLK_F11, "f11"}, KeyCase{SDLK_F12, "f12"}),
    [](const auto& info) {
        // Test names must be unique within a suite, and two keys share "back" and two share
        // "enter". The index tells them apart, as in enter_11 and enter_12.
        return std::string(info.param.name) + "_" + std::to_string(info.index);
    });

TEST_F(SdlEventsTest, UnnamedKeysAndAltEnterDoNotReachTheGame) {
    key(SDL_KEYDOWN, SDLK_F1);
    key(SDL_KEYUP, SDLK_F1);
    key(SDL_KEYDOWN, SDLK_RETURN, 0, KMOD_LALT);  // the fullscreen switch
    // The release comes without the Alt modifier, as when Alt is let go first, so the modifier
    // alone cannot identify it. It must still be swallowed, or the game would see "enter up" with
    // no "enter down" before it.
    key(SDL_KEYUP, SDLK_RETURN);
    engine->step();
    EXPECT_THAT(keys, IsEmpty());
}

TEST_F(SdlEventsTest, ControllerButtonsAreGamepadKeys) {
    controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    controllerButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A);
    controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK);
    engine->step();
    EXPECT_THAT(keys, ElementsAre("gamepad:a down", "gamepad:dpleft down", "gamepad:a up",
                                  "gamepad:start down", "gamepad:back down"));
}

// The keys are the full list of expected events in order; an empty list means the axis must press
// nothing.
struct AxisCase {
    const char* what;
    Uint8 axis;
    std::vector<float> amounts;
    std::vector<std::string> keys;
};

void PrintTo(const AxisCase& c, std::ostream* out) {
    *out << c.what;
}

class SdlAxisTest : public SdlEventsTest, public ::testing::WithParamInterface<AxisCase> {};

// Down past 50 %, up again only below 30 %.
TEST_P(SdlAxisTest, AxesPressKeysWithHysteresis) {
    // The whole series is queued before a single frame, so each value has to be handled in turn.
    // For the trigger, 0.6 presses, 0.4 and 0.31 still hold, 0.29 releases, 0.45 is too little to
    // press again and 0.55 does. For the stick, going from 0.7 straight to -0.8 releases right
    // before it presses left.
    for (float amount : GetParam().amounts) controllerAxis(GetParam().axis, amount);
    engine->step();
    EXPECT_EQ(keys, GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(
    Axes, SdlAxisTest,
    ::testing::Values(AxisCase{"trigger",
                               SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                               {0.4f, 0.6f, 0.9f, 0.4f, 0.31f, 0.29f, 0.45f, 0.55f},
                               {"gamepad:rt down", "gamepad:rt up", "gamepad:rt down"}},
                      AxisCase{"stick",
                               SDL_CONTROLLER_AXIS_LEFTX,
                               {-0.45f, -0.6f, -0.35f, -0.2f, 0.7f, -0.8f, 0},
                               {"gamepad:stickleft down", "gamepad:stickleft up",
                                "gamepad:stickright down", "gamepad:stickright up",
                                "gamepad:stickleft down", "gamepad:stickleft up"}},
                      AxisCase{"other axes", SDL_CONTROLLER_AXIS_LEFTY, {-1, 1}, {}}),
    [](const auto& info) {
        std::string name = info.param.what;
        // GoogleTest accepts only letters, digits and underscores in test names, so "other axes"
        // becomes "other_axes".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(SdlEventsTest, AControllerThatGoesAwayReleasesWhatItHeld) {
    controllerButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A);
    controllerAxis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    // No button-up or axis-to-zero event is pushed, so both "up" events can come only from the
    // removal. Without them the keys would stay down for good.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    gone.cdevice.which = 3;
    push(gone);
    engine->step();
    EXPECT_THAT(keys,
                ElementsAre("gamepad:a down", "gamepad:rt down", "gamepad:a up", "gamepad:rt up"));
    EXPECT_FALSE(engine->input().isDown("gamepad:rt"));
}

TEST_F(SdlEventsTest, TypedTextReachesTextListeners) {
    platform->startTextInput();
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The first character lies outside ASCII and takes more than one byte in UTF-8, so the text
    // has to pass through whole, not byte by byte. snprintf keeps it within SDL's fixed-size array
    // and terminates it.
    std::snprintf(e.text.text, sizeof e.text.text, "%s", "ä1");
    push(e);
    engine->step();
    EXPECT_THAT(texts, ElementsAre("ä1"));
}

TEST_F(SdlEventsTest, AppAndWindowEventsAreDeliveredAndClosingQuits) {
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    simple(SDL_APP_WILLENTERBACKGROUND);
    simple(SDL_APP_DIDENTERFOREGROUND);
    windowEvent(SDL_WINDOWEVENT_MINIMIZED);  // not a suspension on desktops
    engine->step();
    EXPECT_THAT(appEvents, ElementsAre(AppEvent::FocusLost, AppEvent::FocusGained,
                                       AppEvent::Suspend, AppEvent::Resume));
    // Checked before the quit event is pushed, to show that neither losing focus nor suspending
    // asks the engine to quit.
    EXPECT_FALSE(engine->quitRequested());

    simple(SDL_QUIT);
    engine->step();
    EXPECT_EQ(appEvents.back(), AppEvent::Quit);
    EXPECT_TRUE(engine->quitRequested());
}

// The virtual clock counts whole frames, and a frame run while the app is in the background
// does not count.
TEST_F(SdlEventsTest, TheClockDoesNotCountSuspendedFrames) {
    // Sixty frames make 1000 ms, so a frame is 1000 / 60 ms. The 30 suspended frames add nothing
    // and the last 30 add 500, giving 1500. The frame that picks up the suspend event is already
    // left out and the one that picks up the resume event already counts; otherwise the sum would
    // be off by about 16.7 ms.
    for (int i = 0; i < 60; ++i) engine->step();
    EXPECT_NEAR(engine->now(), 1000, 1e-6);
    simple(SDL_APP_WILLENTERBACKGROUND);
    for (int i = 0; i < 30; ++i) engine->step();
    simple(SDL_APP_DIDENTERFOREGROUND);
    for (int i = 0; i < 30; ++i) engine->step();
    EXPECT_NEAR(engine->now(), 1500, 1e-6);
}

}  // namespace
}  // namespace skidline::engine::sdl
