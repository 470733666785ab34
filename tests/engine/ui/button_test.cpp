// Buttons through a real headless engine: a button acts only when a touch that went down on it
// lifts over it, and shows itself pressed exactly while the finger is over it.

#include "engine/ui/button.h"
#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace skidline::engine::ui {
namespace {

// A 200 x 100 button centred at (640, 360): it spans x 540..740 and y 310..410.
class ButtonTest : public UiFixture {
  protected:
    ButtonTest() {
        style.width = 200;
        style.height = 100;
        button = Button::make(*engine, "CLOSE", style, [this] { ++actions; });
        button->view()->x = 640;
        button->view()->y = 360;
        engine->stage().sceneLayer()->insert(button->view());
    }

    ButtonStyle style;
    std::shared_ptr<Button> button;
    int actions = 0;
};

TEST_F(ButtonTest, ActsOnlyWhenLiftedOverIt) {
    using Path = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        Path path;
        int actions;
    };
    const std::vector<Case> cases = {
        {"down and up inside", {{640, 360}, {650, 370}}, 1},
        {"slides off and lifts outside", {{640, 360}, {900, 360}}, 0},
        {"slides off and back, lifts inside", {{640, 360}, {900, 600}, {600, 330}}, 1},
        {"goes down outside, lifts inside", {{300, 360}, {640, 360}}, 0},
        {"lifts just past the corner", {{640, 360}, {741, 411}}, 0},
    };
    // In a scene, and among the overlays that lie above every scene.
    for (const GroupPtr& layer : {engine->stage().sceneLayer(), engine->stage().overlayLayer()}) {
        layer->insert(button->view());
        for (const auto& c : cases) {
            SCOPED_TRACE(layer->name + ": " + c.what);
            actions = 0;
            drag(c.path);
            runFrames(3);
            EXPECT_EQ(actions, c.actions);
            EXPECT_FALSE(button->pressed());
        }
    }
}

TEST_F(ButtonTest, ShowsPressedWhileTheFingerIsOverIt) {
    touch(TouchPhase::Began, 1, 640, 360);
    EXPECT_TRUE(button->pressed());
    Text* label = findText(*button->view(), "CLOSE");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->color, style.labelPressed);

    touch(TouchPhase::Moved, 1, 640, 600);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(label->color, style.label);
    touch(TouchPhase::Moved, 1, 700, 400);
    EXPECT_TRUE(button->pressed());

    touch(TouchPhase::Ended, 1, 700, 400);
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(label->color, style.label);
    EXPECT_EQ(actions, 1);
}

TEST_F(ButtonTest, AButtonThatRemovesItselfLetsNothingUnderItHearTheTap) {
    auto under = spyAt(640, 360, 400, 400);
    under->rect->toBack();
    // Like an overlay's CLOSE button: the action takes the button off the screen.
    button = Button::make(*engine, "CLOSE", style, [this] {
        ++actions;
        button.reset();
    });
    button->view()->x = 640;
    button->view()->y = 360;
    engine->stage().sceneLayer()->insert(button->view());

    tap(640, 360);
    runFrames(1);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(button, nullptr);
    EXPECT_EQ(under->taps, 0);
    EXPECT_EQ(under->touches, 0);
    // The button is gone: the next tap there is the game's.
    tap(640, 360);
    EXPECT_EQ(under->taps, 1);
}

TEST_F(ButtonTest, AnAlertOpenedMidPressEndsThePress) {
    touch(TouchPhase::Began, 1, 640, 360);
    dialogs->showAlert("error", "Response from server: timeout", {"OK"}, [](AlertAnswer) {});
    runFrames(1);
    touch(TouchPhase::Ended, 1, 640, 360);
    runFrames(1);
    EXPECT_EQ(actions, 0);
    EXPECT_FALSE(button->pressed());
    // A finger that went down before the alert opened does not dismiss it either.
    EXPECT_TRUE(dialogs->openAlert());
}

TEST_F(ButtonTest, AFingerLiftedElsewhereDoesNotCarryOverToTheNextTouch) {
    touch(TouchPhase::Began, 1, 640, 360);
    touch(TouchPhase::Moved, 1, 100, 100);
    touch(TouchPhase::Ended, 1, 100, 100);
    runFrames(1);
    // A new touch that starts off the button and ends on it is no press of the button.
    drag({{300, 360}, {640, 360}});
    EXPECT_EQ(actions, 0);
}

}  // namespace
}  // namespace skidline::engine::ui
