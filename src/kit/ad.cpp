/*
 * Keeps a capped clock of frame time from construction on and, when asked to show, sets it back to
 * 0 only if the provider has an ad loaded, so a refused request loses no waiting time.
 */
#include "kit/ad.h"

#include <algorithm>

namespace skidline::kit {

namespace {

constexpr double kLongestFrame = 100;  // ms

// The SDK's answer as it may be shown: an SDK that echoes the key back must not put it on
// the console.
std::string withoutKey(std::string response, const std::string& key) {
    // An empty key is found at every position, so without this return the loop would not end.
    if (key.empty()) return response;
    for (size_t at = response.find(key); at != std::string::npos; at = response.find(key, at))
        response.replace(at, key.size(), "<app key>");
    return response;
}

}  // namespace

Ad::Ad(engine::Engine& engine, std::unique_ptr<InterstitialProvider> provider)
    : engine_(engine), provider_(std::move(provider)) {
    startTimer();
}

void Ad::startTimer() {
    frameClock_ = engine_.onFrame([this](const engine::FrameEvent& frame) { tick(frame.time); });
}

void Ad::tick(double frameTime) {
    // The first frame is measured from 0: at time 5000 it adds 100, not 5000, and timer_ goes from
    // 60000 to 60100.
    tDelta_ = std::min(frameTime - tPrevious_, kLongestFrame);
    // The uncapped time is kept, so the rest of a stall is dropped and not paid out over later
    // frames.
    tPrevious_ = frameTime;
    timer_ += tDelta_;
}

void Ad::init(const std::string& appKey, bool testMode) {
    engine::Log& log = engine_.log();
    provider_->start(appKey, testMode, [&log, appKey](bool started, const std::string& response) {
        if (started) {
            log.line("ad SDK initialised");
            return;
        }
        log.say("ad SDK initialisation failed: {}", withoutKey(response, appKey));
        log.line(
            "check that the app's package identifier is the one given for this app in "
            "the ad network's dashboard");
        log.line(
            "check that your account at the partner ad network is synchronised with this "
            "one");
    });
}

void Ad::show() {
    if (!provider_->isLoaded()) {
        engine_.log().line("ad not loaded yet");
        return;
    }
    timer_ = 0;
    engine_.log().line("showing ad");
    provider_->show();
}

}  // namespace skidline::kit
