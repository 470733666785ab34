#pragma once
// Our own interstitial, for builds without an ad network: after starting it "loads" a short
// while later and shows full screen above the game and the dialogs' layer with a close
// button, and takes itself away on the close button or the Back key. The next one loads a
// short while after the last was closed.
//
// What it shows is the game's own news when the game gives it a NewsSource: it is then ready
// only while there is news the player has not seen yet. Without one it shows Images/ad.png.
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

// The game's news, one card at a time, for the in-house interstitial.
class NewsSource {
  public:
    virtual ~NewsSource() = default;
    // Whether there is a card the player has not seen yet.
    virtual bool hasNews() = 0;
    // Draws that card into `card` (content coordinates; the interstitial adds the backdrop
    // and the close button) and counts it as seen.
    virtual void drawNext(const engine::GroupPtr& card) = 0;
};

class InHouseInterstitial : public InterstitialProvider {
  public:
    static constexpr const char* kImage = "Images/ad.png";
    static constexpr double kStartTime = 200;  // ms until the start is reported
    static constexpr double kLoadTime = 1500;  // ms from the start, or a close, to loaded

    // `news` (if given) must outlive the interstitial.
    explicit InHouseInterstitial(engine::Engine& engine, NewsSource* news = nullptr);
    ~InHouseInterstitial() override;
    InHouseInterstitial(const InHouseInterstitial&) = delete;
    InHouseInterstitial& operator=(const InHouseInterstitial&) = delete;

    // A key that is not 48 lower-case hexadecimal characters fails to start, as a network's
    // SDK refuses a key it does not know.
    void start(const std::string& appKey, bool testMode, StartCallback done) override;
    bool isLoaded() const override;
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
    NewsSource* news_ = nullptr;
    bool ready_ = false;  // loaded: the next card or the ad picture may show
    bool started_ = false;
    bool testMode_ = false;
    std::shared_ptr<engine::Texture> loaded_;
    engine::GroupPtr view_;
    std::shared_ptr<engine::ui::Button> closeButton_;
    engine::Subscriptions whileShown_;
    engine::TimerId startTimer_ = 0, loadTimer_ = 0;
};

}  // namespace skidline::kit
