// The on-screen controls of the race, touched through the engine's input: the invisible areas
// over the accelerator and the arrows, and the reverse button.

#include "race_fixture.h"

#include <functional>

namespace skidline::race {
namespace {

class TouchAreasTest : public RaceFixture {
  protected:
    void SetUp() override {
        RaceFixture::SetUp();
        startRace(1);
        ASSERT_TRUE(runUntilPlaying());
    }
    engine::DisplayObject& control(const std::string& name) {
        for (const auto& child : race()->view()->children())
            if (child->name == name) return *child;
        throw std::runtime_error("no control " + name);
    }
};

TEST_F(TouchAreasTest, TheAcceleratorAreaDrivesAndItsOuterBandReleases) {
    const auto& acc = control("acc.png");
    const auto& area = control("acc_area");
    touch(engine::TouchPhase::Began, 2, acc.x, acc.y);
    runFor(1000);
    const double speed = race()->car().playerSpeed;
    EXPECT_GT(speed, 100);
    // Inside the area, outside its active zone (80 % of its width): released, so it brakes.
    touch(engine::TouchPhase::Moved, 2, area.x + 0.45f * area.contentWidth(), acc.y);
    runFor(500);
    EXPECT_LT(race()->car().playerSpeed, speed - 30);
}

TEST_F(TouchAreasTest, TheArrowAreasSteerAndTheReverseButtonShowsTheGear) {
    keyDown("up");
    runFor(1000);
    const float heading = playerCar().rotation;
    const auto& right = control("right_area");
    touch(engine::TouchPhase::Began, 3, right.x, right.y);
    runFor(300);
    EXPECT_GT(playerCar().rotation, heading + 10) << "turned right";
    touch(engine::TouchPhase::Ended, 3, right.x, right.y);

    const auto& reverse = control("reverse.png");
    EXPECT_FLOAT_EQ(reverse.alpha, 0.3f);
    tap(reverse.x, reverse.y);
    runFrames(1);
    EXPECT_FLOAT_EQ(reverse.alpha, 1);
}

// Every control answers to a touch anywhere on its picture, its corners included, even where a
// larger control's invisible area lies over it (the accelerator's area covers the reverse
// button's lower part, the left arrow's area the right arrow's edge).
TEST_F(TouchAreasTest, EachControlAnswersAtEveryCornerOfItsPicture) {
    struct Case {
        const char* picture;
        std::function<bool()> answered;
        bool onRelease = false;  // the pause button answers a tap
    };
    const DrivingFlags& flags = race()->car().flags;
    bool gear = flags.reverseGear;
    const std::vector<Case> cases = {
        {"acc.png", [&] { return flags.accelPressed; }},
        {"reverse.png",
         [&] {
             const bool toggled = flags.reverseGear != gear;
             gear = flags.reverseGear;
             return toggled;
         }},
        {"left", [&] { return flags.steerLeft; }},
        {"right", [&] { return flags.steerRight; }},
        {"pause.png", [&] { return openAlert().has_value(); }, true},
    };
    auto picture = [this](const std::string& name) -> engine::DisplayObject& {
        if (name != "left" && name != "right") return control(name);
        // Two arrows share the image: the left one is turned round.
        std::vector<engine::DisplayObject*> arrows;
        for (const auto& child : race()->view()->children())
            if (child->name == "arrow.png") arrows.push_back(child.get());
        const bool firstIsLeft = arrows.at(0)->x < arrows.at(1)->x;
        return firstIsLeft == (name == "left") ? *arrows[0] : *arrows[1];
    };
    for (const Case& c : cases) {
        const engine::DisplayObject& shown = picture(c.picture);
        const float halfW = shown.contentWidth() / 2 - 2, halfH = shown.contentHeight() / 2 - 2;
        for (auto [dx, dy] : {std::pair{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}) {
            SCOPED_TRACE(std::string(c.picture) + " corner " + std::to_string(dx) + "," +
                         std::to_string(dy));
            const float x = shown.x + static_cast<float>(dx) * halfW;
            const float y = shown.y + static_cast<float>(dy) * halfH;
            touch(engine::TouchPhase::Began, 4, x, y);
            const bool whileDown = c.answered();
            touch(engine::TouchPhase::Ended, 4, x, y);
            EXPECT_TRUE(c.onRelease ? c.answered() : whileDown);
            runFrames(1);
            if (openAlert()) {
                ASSERT_TRUE(pressAlertButton("RESUME"));
            }
            runFrames(1);
        }
    }
}

// A finger that holds the accelerator and slides up onto the reverse button lets go of the
// accelerator there, and lifting it leaves the car braking, not driving on by itself.
TEST_F(TouchAreasTest, SlidingFromThePedalOntoTheReverseButtonLetsGo) {
    const auto& acc = control("acc.png");
    const auto& reverse = control("reverse.png");
    touch(engine::TouchPhase::Began, 2, acc.x, acc.y - 60);
    ASSERT_TRUE(race()->car().flags.accelPressed);
    const float onReverse = reverse.y + reverse.contentHeight() / 2 - 5;
    touch(engine::TouchPhase::Moved, 2, acc.x, onReverse);
    touch(engine::TouchPhase::Ended, 2, acc.x, onReverse);
    EXPECT_FALSE(race()->car().flags.accelPressed);
    EXPECT_FALSE(race()->car().flags.reverseGear) << "only a touch that begins there toggles";
}

// Keys drive: the pictures fade out of the way within 400 ms (still touchable); the first touch
// brings them back at once.
TEST_F(TouchAreasTest, TheControlsFadeWhileKeysDriveAndComeBackAtTheFirstTouch) {
    const auto& acc = control("acc.png");
    const auto& left = control("arrow.png");
    const auto& reverse = control("reverse.png");
    keyDown("up");
    runFor(200);
    EXPECT_GT(acc.alpha, 0.3f);
    EXPECT_LT(acc.alpha, 0.7f);
    runFor(250);
    for (const auto* picture : {&acc, &left, &reverse}) EXPECT_FLOAT_EQ(picture->alpha, 0.01f);
    EXPECT_FLOAT_EQ(control("acc_area").alpha, 0.01f);  // the areas keep taking touches
    touch(engine::TouchPhase::Began, 2, acc.x, acc.y);
    runFrames(1);
    EXPECT_FLOAT_EQ(acc.alpha, 1);
    EXPECT_FLOAT_EQ(left.alpha, 1);
    EXPECT_FLOAT_EQ(reverse.alpha, 0.3f);  // the gear's own alpha
    EXPECT_GT(race()->car().playerSpeed, 0);
}

}  // namespace
}  // namespace skidline::race
