// Our own interstitial on a headless engine: starting, loading, showing above everything,
// taking the touches, and closing by its button or the Back key.

#include "kit/in_house_interstitial.h"
#include "engine/headless_fixture.h"
#include "engine/ui/dialogs.h"
#include "kit/ad.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <optional>

namespace skidline::kit {
namespace {

const std::string kKey = "00112233445566778899aabbccddeeff0011223344556677";

// The close button's centre on a 1280 x 720 screen: 24 in from the top right corner, 84 wide.
constexpr float kCloseX = 1280 - 24 - 42, kCloseY = 24 + 42;

class InHouseTest : public engine::HeadlessFixture {
  protected:
    InHouseTest() : dialogs(*engine), ads(*engine) {}

    void startWith(const std::string& key) {
        ads.start(key, false, [this](bool ok, const std::string& response) {
            started = ok;
            answer = response;
        });
    }
    void startAndLoad() {
        startWith(kKey);
        runFor(InHouseInterstitial::kStartTime + InHouseInterstitial::kLoadTime + 20);
        ASSERT_TRUE(ads.isLoaded());
    }

    engine::ui::Dialogs dialogs;
    InHouseInterstitial ads;
    std::optional<bool> started;
    std::string answer;
};

TEST_F(InHouseTest, StartsThenLoadsAfterAWhile) {
    startWith(kKey);
    EXPECT_FALSE(started.has_value());  // never from inside start
    runFor(InHouseInterstitial::kStartTime + 20);
    EXPECT_EQ(started, true);
    EXPECT_FALSE(ads.isLoaded());
    runFor(InHouseInterstitial::kLoadTime);
    EXPECT_TRUE(ads.isLoaded());
}

TEST_F(InHouseTest, AMalformedKeyFailsToStartWithoutRepeatingItAndNothingLoads) {
    const std::string shortKey = "abc123";
    startWith(shortKey);
    runFor(10000);
    EXPECT_EQ(started, false);
    EXPECT_EQ(answer.find(shortKey), std::string::npos);
    EXPECT_FALSE(ads.isLoaded());
}

TEST_F(InHouseTest, ShowsFullScreenAboveTheGameAndTheDialogsLayer) {
    startAndLoad();
    ads.show();
    ASSERT_TRUE(ads.showing());
    const auto& overlay = engine->stage().overlayLayer();
    EXPECT_EQ(ads.view()->parent(), overlay.get());
    EXPECT_EQ(overlay->children().back(), ads.view());
    // The advert is the topmost thing even in the content area's far corner.
    auto objects = engine->stage().objectsAt(5, 715);
    ASSERT_FALSE(objects.empty());
    EXPECT_EQ(objects.front()->parent(), ads.view().get());
    EXPECT_FALSE(ads.isLoaded());  // each one is shown once
}

TEST_F(InHouseTest, WhileShownNothingBeneathIsTapped) {
    int gameTaps = 0;
    auto button = engine::Rect::make(400, 200);
    button->x = 640;
    button->y = 360;
    engine->stage().sceneLayer()->insert(button);
    auto subscription = button->onTap([&](const engine::TapEvent&) {
        ++gameTaps;
        return true;
    });
    startAndLoad();
    ads.show();
    tap(640, 360);
    runFrames(1);
    EXPECT_EQ(gameTaps, 0);
    EXPECT_TRUE(ads.showing());
    ads.close();
    tap(640, 360);
    EXPECT_EQ(gameTaps, 1);
}

TEST_F(InHouseTest, TheCloseButtonClosesItAndTheNextLoadsLater) {
    startAndLoad();
    ads.show();
    tap(kCloseX, kCloseY);
    runFrames(1);
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(ads.view() == nullptr);
    EXPECT_FALSE(ads.isLoaded());
    runFor(InHouseInterstitial::kLoadTime + 20);
    EXPECT_TRUE(ads.isLoaded());
}

TEST_F(InHouseTest, TheBackKeyClosesIt) {
    startAndLoad();
    ads.show();
    auto view = ads.view();
    EXPECT_TRUE(pressKey("back"));
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(view->removed());
    // Back with nothing shown is left to the game.
    EXPECT_FALSE(pressKey("back"));
}

TEST_F(InHouseTest, ThroughTheAdPacingTheKeyNeverReachesTheConsole) {
    auto provider = std::make_unique<InHouseInterstitial>(*engine);
    Ad ad(*engine, std::move(provider));
    ad.init(kKey);
    ad.show();  // too early: nothing loaded yet
    runFor(InHouseInterstitial::kStartTime + InHouseInterstitial::kLoadTime + 20);
    ad.show();
    EXPECT_TRUE(ad.showing());
    EXPECT_DOUBLE_EQ(ad.timer(), 0);
    EXPECT_TRUE(log.contains("ad SDK initialised"));
    EXPECT_TRUE(log.contains("ad not loaded yet"));
    EXPECT_TRUE(log.contains("showing ad"));
    for (const auto& line : log.lines()) EXPECT_EQ(line.find(kKey), std::string::npos) << line;
}

}  // namespace
}  // namespace skidline::kit
