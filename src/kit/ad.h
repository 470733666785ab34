#pragma once
// tovLib.ad: interstitial pacing. It starts the ad SDK with the app's key, keeps a clock of
// the time since the last interstitial was shown, and shows one when asked and one is ready.
// When to ask is the game's: the track selection calls show() whenever it comes on screen
// with timer() at least the pacing interval (60000 ms).
//
// The clock adds each frame's time, but at most 100 ms a frame, so a stall (the app in the
// background, a slow frame, the first frame) counts for little.

#include "engine/engine.h"
#include "kit/interstitial_provider.h"

#include <memory>
#include <string>

namespace skidline::kit {

class Ad {
  public:
    // Installs the frame clock at once.
    Ad(engine::Engine& engine, std::unique_ptr<InterstitialProvider> provider);

    // Starts the SDK. The key goes to the SDK only: it is never written to the console.
    void init(const std::string& appKey, bool testMode = false);
    // Shows an interstitial if one is loaded (the clock starts again from 0), else says so.
    void show();
    // Installs the frame clock; installing it again replaces it.
    void startTimer();

    // Milliseconds since the last interstitial, summed from capped frame times; 60000 at the
    // start so the first chance shows one.
    double timer() const { return timer_; }
    // An interstitial is on screen.
    bool showing() const { return provider_->showing(); }

  private:
    void tick(double frameTime);

    engine::Engine& engine_;
    std::unique_ptr<InterstitialProvider> provider_;
    engine::Subscription frameClock_;
    double timer_ = 60000;
    double tPrevious_ = 0;  // the previous frame's time
    double tDelta_ = 0;     // the last frame's time after capping
};

}  // namespace skidline::kit
