#pragma once
// A whole game over the offscreen platform (the software renderer into a surface, virtual
// time), started the way the app starts, in a data folder of the caller's, with no
// interstitial over the screens being photographed. `adjust` (if set) changes the settings
// further; `beforeStartUp` (if set) runs on the Game before start-up.

#include "app/runtime.h"
#include "engine/harness/platform_choice.h"
#include "engine/system/date_time.h"
#include "screens/register_scenes.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace skidline::testing {

class OffscreenGame {
  public:
    OffscreenGame(engine::Log& log, int width, int height, const std::filesystem::path& data,
                  std::function<void(app::Settings&)> adjust = {},
                  const std::function<void(app::Game&)>& beforeStartUp = {}) {
        auto made = engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Offscreen, width, height});
        if (!made) return;
        platform = made.get();
        runtime = std::make_unique<app::Runtime>(
            log,
            app::RuntimeOptions{.platform = std::move(made),
                                .assets = SKIDLINE_TEST_ASSETS,
                                .documents = data,
                                .clock = &clock,
                                .openUrl = [](const std::vector<std::string>&) { return true; },
                                .adjustSettings =
                                    [adjust](app::Settings& edit) {
                                        edit.adsActive = false;
                                        if (adjust) adjust(edit);
                                    }});
        engine = &runtime->engine();
        game = &runtime->game();
        if (beforeStartUp) beforeStartUp(*game);
        runtime->start({screens::module()});
    }

    void runFor(double ms) {
        const double until = engine->now() + ms;
        while (engine->now() < until - 1e-6) engine->step();
    }

    // Saves the frame drawn last as `folder`/`name`.png and reads it back; with
    // SKIDLINE_KEEP_SCREENSHOTS=DIR set, a copy named with the frame's size is kept there for a
    // look by hand.
    std::unique_ptr<Picture> saveShot(const std::filesystem::path& folder,
                                      const std::string& name) {
        const auto file = folder / (name + ".png");
        EXPECT_TRUE(platform->saveScreenshot(file));
        if (const char* keep = std::getenv("SKIDLINE_KEEP_SCREENSHOTS")) {
            const auto& m = engine->stage().metrics();
            std::filesystem::copy_file(
                file,
                std::filesystem::path(keep) / (name + "_" + std::to_string(m.pixelWidth) + "x" +
                                               std::to_string(m.pixelHeight) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        }
        return std::make_unique<Picture>(file);
    }

    engine::FixedTimeSource clock{engine::DateTime{2024, 1, 5, 9, 3, 7}};
    std::unique_ptr<app::Runtime> runtime;
    engine::Platform* platform = nullptr;  // null when no offscreen platform could be opened
    engine::Engine* engine = nullptr;
    app::Game* game = nullptr;
};

}  // namespace skidline::testing
