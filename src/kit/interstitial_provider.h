#pragma once
// What the ad pacing needs of an interstitial advertising SDK. The in-house provider stands
// in where no ad network can be reached; a phone build can put a real network's SDK behind
// the same three operations.

#include <functional>
#include <string>

namespace skidline::kit {

class InterstitialProvider {
  public:
    // `started` is false when the SDK could not start; `response` then says why. It never
    // contains the application key.
    using StartCallback = std::function<void(bool started, const std::string& response)>;

    virtual ~InterstitialProvider() = default;

    // Starts the SDK with the app's key; the outcome arrives later through `done`.
    virtual void start(const std::string& appKey, bool testMode, StartCallback done) = 0;
    // Whether an interstitial is loaded and ready to be shown.
    virtual bool isLoaded() const = 0;
    // Shows the loaded interstitial full screen, above the game, until the player closes it.
    virtual void show() = 0;
    // Whether an interstitial is on screen now, so the game can leave the Back key to it.
    virtual bool showing() const = 0;
};

}  // namespace skidline::kit
