// The settings as the game runs with them: the secrets stay out of everything the game says
// or traces, and the ad pacing runs from start-up with the build's key.

#include "kit/ad.h"
#include "stub_screens.h"

#include <gtest/gtest.h>

namespace skidline::app {
namespace {

using SettingsTest = StubbedGameFixture;

// The part of the leaderboard's write address after "/lb/": its private code.
std::string privateCode(const std::string& address) {
    return address.substr(address.rfind('/') + 1);
}

TEST_F(SettingsTest, SecretsNeverReachTheLogOrTheTrace) {
    const std::string key = game->edit.adAppKey;
    const std::string code = privateCode(game->edit.dreamloPrivate);
    ASSERT_EQ(key.size(), 48u);
    ASSERT_EQ(code.size(), 44u);
    runFor(3000);  // the ad SDK starts and loads
    engine->scenes().gotoScene("menu2");
    pressKey("back");
    pressAlertButton("CANCEL");
    pressKey("s");
    runFor(500);
    const std::string dump = harness->dump("everything").dump();
    EXPECT_EQ(dump.find(key), std::string::npos);
    EXPECT_EQ(dump.find(code), std::string::npos);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find(key), std::string::npos) << line;
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
    EXPECT_TRUE(log.contains("ad SDK initialised"));
}

TEST_F(SettingsTest, AdsOffLeaveTheAdPacingUnloaded) {
    adjustSettings = [](Settings& edit) { edit.adsActive = false; };
    relaunch();
    runFor(3000);
    EXPECT_FALSE(game->ad);
    EXPECT_FALSE(log.contains("ad SDK"));
}

TEST_F(SettingsTest, BackKeyLeavesAShownInterstitialToItself) {
    engine->scenes().gotoScene("garage");
    runFor(3000);  // loaded
    game->ad->show();
    ASSERT_TRUE(game->ad->showing());
    pressKey("back");
    runFor(1000);
    EXPECT_FALSE(game->ad->showing());
    EXPECT_EQ(scene(), "garage");
    EXPECT_FALSE(openAlert());
}

}  // namespace
}  // namespace skidline::app
