#pragma once
// A whole headless game with the real menu screens and a stand-in race scene. Positions in
// the tests are the design's, on the 1280 x 720 content area of the headless platform
// (centre 640, 360; the visible screen is the content area itself).

#include "app/game_fixture.h"
#include "app/stub_screens.h"
#include "screens/register_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace skidline::screens {

inline constexpr double kFrameMs = 1000.0 / 60;
inline constexpr float kCenterX = 640, kCenterY = 360;

class ScreensFixture : public app::GameFixture {
  protected:
    void registerScenes(app::Game& game) override {
        screens::registerScenes(game);
        game.engine.scenes().add(
            "play", [&game] { return std::make_unique<app::StubScreen>(game, false); });
    }

    // Leaves the title at once and opens `screen` directly, then lets its fade-in finish.
    void open(const std::string& screen) {
        runFrames(1);
        engine->scenes().gotoScene(screen);
        runFor(1100);
    }

    // The named objects of the current screen that a tap at (x, y) could reach, topmost first.
    std::vector<std::string> tappableAt(float x, float y) const {
        std::vector<std::string> names;
        for (engine::DisplayObject* object : engine->stage().objectsAt(x, y))
            if (object->hasTapHandlers()) names.push_back(object->name);
        return names;
    }
    bool canTap(const std::string& name, float x, float y) const {
        auto names = tappableAt(x, y);
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    // The current screen's objects of that name, in stacking order, bottom first.
    std::vector<engine::DisplayObject*> objectsNamed(const std::string& name) const {
        std::vector<engine::DisplayObject*> found;
        for (const auto& child : engine->scenes().current()->view()->children())
            if (child->name == name) found.push_back(child.get());
        return found;
    }
    engine::DisplayObject& objectNamed(const std::string& name) const {
        auto found = objectsNamed(name);
        EXPECT_EQ(found.size(), 1u) << name;
        return *found.at(0);
    }

    // How many clicks were played, on channel 1, since the last clearCalls().
    int clicks() {
        int n = 0;
        for (const auto& call : sound().calls())
            n += call.what == "play" && call.channel == 1 && call.sound == "sounds/click.mp3";
        return n;
    }
};

}  // namespace skidline::screens
