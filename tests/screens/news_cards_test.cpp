// Which news the in-house interstitial tells next: a race just unlocked, then a car the player
// can afford, then a tip for the controls in use; each once.

#include "screens/news_cards.h"

#include <gtest/gtest.h>

namespace skidline::screens {
namespace {

struct NewsCase {
    const char* what;
    int newestMission;
    long long coins;
    InputKind input;
    std::set<std::string> seen;
    const char* expected;  // the card's key, or "" for none
};
void PrintTo(const NewsCase& c, std::ostream* out) {
    *out << c.what;
}

class NextNewsTest : public ::testing::TestWithParam<NewsCase> {};

TEST_P(NextNewsTest, PicksTheFirstUnseen) {
    const NewsCase& c = GetParam();
    app::PlayerData profile;
    for (int m = 1; m <= c.newestMission; ++m) profile.var.set(static_cast<size_t>(m), 1);
    profile.coins = c.coins;
    const auto card = nextNews(profile, 5, c.input, c.seen);
    EXPECT_EQ(card ? card->key : "", c.expected);
}

const std::set<std::string> kAllTips{"tip:touch", "tip:keyboard", "tip:gamepad"};

INSTANTIATE_TEST_SUITE_P(
    Cards, NextNewsTest,
    ::testing::Values(
        NewsCase{"a new player hears the touch tip", 1, 0, InputKind::Touch, {}, "tip:touch"},
        NewsCase{"a keyboard player the keys", 1, 0, InputKind::Keyboard, {}, "tip:keyboard"},
        NewsCase{"a pad player the pad", 1, 0, InputKind::Gamepad, {}, "tip:gamepad"},
        NewsCase{"nothing once the tip is seen", 1, 0, InputKind::Touch, kAllTips, ""},
        NewsCase{"a win unlocks mission 6: news first", 6, 0, InputKind::Touch, {}, "race:6"},
        NewsCase{"seen race news gives way", 6, 0, InputKind::Touch, {"race:6"}, "tip:touch"},
        NewsCase{"5000 coins afford car 2", 1, 5000, InputKind::Touch, kAllTips, "car:2"},
        NewsCase{"4999 coins afford nothing", 1, 4999, InputKind::Touch, kAllTips, ""}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace skidline::screens
