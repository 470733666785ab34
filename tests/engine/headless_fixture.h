#pragma once
// A real engine over the headless platform: virtual time in frames of 1000/60 ms, input
// injected straight into the router, the generated assets of this build tree. Derive a
// test fixture from it (or use it as one) and drive the engine with the helpers.

#include "engine/engine.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/system/log.h"
#include "support/keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace skidline::engine {

class HeadlessFixture : public ::testing::Test {
  protected:
    HeadlessFixture() {
        log.setEcho(false);
        auto made = std::make_unique<HeadlessPlatform>(log);
        platform = made.get();
        engine = std::make_unique<Engine>(log, std::move(made), SKIDLINE_TEST_ASSETS);
    }

    void runFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine->step();
    }

    // Runs whole frames until at least `ms` of virtual time has passed.
    void runFor(double ms) {
        double until = engine->now() + ms;
        // Frame times are multiples of 1000/60; allow for rounding in the sum above.
        while (engine->now() < until - 1e-6) engine->step();
    }

    void touch(TouchPhase phase, int id, float x, float y) {
        engine->input().touch(phase, id, x, y, engine->now());
    }

    // A finger down and up at one point within the same frame.
    void tap(float x, float y) {
        touch(TouchPhase::Began, 1, x, y);
        touch(TouchPhase::Ended, 1, x, y);
    }

    // Presses and releases a key; true when a listener handled either (support/keys.h).
    bool pressKey(const std::string& name) { return testing::pressKey(engine->input(), name); }

    Log log;
    HeadlessPlatform* platform = nullptr;  // owned by the engine
    std::unique_ptr<Engine> engine;
};

}  // namespace skidline::engine
