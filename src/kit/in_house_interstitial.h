#pragma once
// Our own interstitial, for builds without an ad network: after starting it "loads" the ad
// image (Images/ad.png) after a short while, shows it full screen above the game and the
// dialogs' layer with a close button, and takes itself away on the close button or the Back
// key. The next one loads a short while after the last was closed.
//
// While it shows it takes every touch; key listeners of the game still hear the Back key, so
// the game asks showing() before acting on it.

#include "engine/engine.h"
#include "kit/interstitial_provider.h"

#include <memory>

namespace skidline::engine::ui {
class Button;
}

namespace skidline::kit {

class InHouseInterstitial : public InterstitialProvider {
  public:
    static constexpr const char* kImage = "Images/ad.png";
    static constexpr double kStartTime = 200;  // ms until the start is reported
    static constexpr double kLoadTime = 1500;  // ms from the start, or a close, to loaded

    explicit InHouseInterstitial(engine::Engine& engine);
    ~InHouseInterstitial() override;
    InHouseInterstitial(const InHouseInterstitial&) = delete;
    InHouseInterstitial& operator=(const InHouseInterstitial&) = delete;

    // A key that is not 48 lower-case hexadecimal characters fails to start, as a network's
    // SDK refuses a key it does not know.
    void start(const std::string& appKey, bool testMode, StartCallback done) override;
    bool isLoaded() const override { return loaded_ != nullptr; }
    void show() override;
    bool showing() const override { return view_ != nullptr; }

    // The shown interstitial's group (nullptr when none shows), and closing it as its close
    // button does.
    const engine::GroupPtr& view() const { return view_; }
    void close();

  private:
    void loadLater();
    void load();

    engine::Engine& engine_;
    bool started_ = false;
    bool testMode_ = false;
    std::shared_ptr<engine::Texture> loaded_;
    engine::GroupPtr view_;
    std::shared_ptr<engine::ui::Button> closeButton_;
    engine::Subscriptions whileShown_;
    engine::TimerId startTimer_ = 0, loadTimer_ = 0;
};

}  // namespace skidline::kit
