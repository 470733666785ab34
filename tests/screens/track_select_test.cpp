// Track selection: the track it opens on, tiers and locks, markers, arrows, go, back, the
// best-time line, the leaderboard score and the ad on entry.

#include "kit/ad.h"
#include "kit/leaderboard/dreamlo.h"
#include "screens/leaderboard_score.h"
#include "screens_fixture.h"

#include <cstdlib>

namespace skidline::screens {
namespace {

// Places from the design, around the centre (640, 360).
constexpr float kNextX = 1040, kPreviousX = 240, kArrowY = 300;
constexpr float kGoX = 1020, kGoY = 580;
constexpr float kBackX = 260, kBackY = 580;
constexpr float kTierX = 640, kTierY[] = {0, 210, 360, 510};  // tier 1, 2, 3
constexpr float kMarkerX = 440, kLockX = 790;
constexpr float kGpX = 80, kGpY = 80;  // 10 from the corner, 140 x 140
constexpr double kPressMs = 200;
const char* const kTierNames[] = {"", "normal", "fast", "furious"};

class TrackSelectTest : public ScreensFixture {
  protected:
    // The ad on entry has tests of its own.
    TrackSelectTest() {
        adjustSettings = [](app::Settings& edit) { edit.adsActive = false; };
    }

    void unlock(std::initializer_list<int> missions) {
        for (int mission : missions) profile().var.set(static_cast<size_t>(mission), 1);
    }

    // The tiers whose marker shows.
    std::vector<int> markedTiers() const {
        std::vector<int> marked;
        for (int k = 1; k <= 3; ++k)
            if (!shownAt("arrow2", kMarkerX, kTierY[k]).empty()) marked.push_back(k);
        return marked;
    }
    // The objects of that name under (x, y) that show (visible, alpha above 0).
    std::vector<std::string> shownAt(const std::string& name, float x, float y) const {
        std::vector<std::string> found;
        for (engine::DisplayObject* object : engine->stage().objectsAt(x, y))
            if (object->name == name) found.push_back(object->name);
        return found;
    }
    bool lockShown(int tier) const { return !shownAt("locked", kLockX, kTierY[tier]).empty(); }
    float tierAlpha(int tier) const { return objectNamed(kTierNames[tier]).alpha; }

    void tapNext() {
        tap(kNextX, kArrowY);
        runFor(kPressMs);
    }
};

TEST_F(TrackSelectTest, ANewProfileOpensOnTrackOneNormal) {
    open("tracks");
    EXPECT_EQ(profile().trackchosen, 1);
    EXPECT_EQ(profile().difficulty, 1);
    EXPECT_TRUE(showsText("track 1"));
    EXPECT_TRUE(showsText(" "));  // no best time yet: the line is blanked
    EXPECT_EQ(markedTiers(), std::vector<int>{1});
    EXPECT_EQ(tierAlpha(1), 1);
    EXPECT_FALSE(lockShown(1));
    for (int tier : {2, 3}) {
        EXPECT_EQ(tierAlpha(tier), 0.5f);
        EXPECT_TRUE(lockShown(tier));
    }
    EXPECT_FALSE(canTap("left", kPreviousX, kArrowY));
    EXPECT_TRUE(canTap("right", kNextX, kArrowY));
    EXPECT_TRUE(canTap("go", kGoX, kGoY));
    EXPECT_TRUE(canTap("gp", kGpX, kGpY));
}

struct EntryCase {
    std::vector<int> unlocked;  // missions besides the first
    int trackBefore;
    int opensOn, tier;
};
void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << "last unlocked " << (c.unlocked.empty() ? 1 : c.unlocked.back()) << ", track "
         << c.trackBefore << " before";
}

class TrackSelectEntryTest : public TrackSelectTest,
                             public ::testing::WithParamInterface<EntryCase> {};

// Mission m is tier (m - 1) / 5 + 1 on track (m - 1) % 5 + 1.
TEST_P(TrackSelectEntryTest, OpensOnTheNewestUnlockedMissionWithItsTierMarked) {
    const EntryCase& c = GetParam();
    for (int mission : c.unlocked) profile().var.set(static_cast<size_t>(mission), 1);
    profile().trackchosen = c.trackBefore;
    open("tracks");
    EXPECT_EQ(profile().trackchosen, c.opensOn);
    EXPECT_EQ(profile().difficulty, c.tier);
    EXPECT_TRUE(showsText("track " + std::to_string(c.opensOn)));
    EXPECT_EQ(markedTiers(), std::vector<int>{c.tier});
    // The choice is not saved on entry.
    EXPECT_EQ(profileFile()["trackchosen"], 1);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, TrackSelectEntryTest,
    ::testing::Values(EntryCase{{}, 1, 1, 1}, EntryCase{{2, 3, 4, 5, 6}, 5, 1, 2},
                      EntryCase{{2, 3, 4}, 2, 4, 1},
                      EntryCase{{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 3, 5, 3},
                      EntryCase{{2, 3, 4, 5, 6, 7, 8, 9}, 1, 4, 2}));

TEST_F(TrackSelectTest, ATrackWithNoUnlockedTierHidesGoAndKeepsTheDifficulty) {
    unlock({6});  // fast on track 1, while normal on track 2 is still locked
    open("tracks");
    ASSERT_EQ(profile().trackchosen, 1);
    ASSERT_EQ(profile().difficulty, 2);
    tapNext();  // track 2: missions 2, 7 and 12, all locked
    EXPECT_EQ(profile().trackchosen, 2);
    EXPECT_TRUE(markedTiers().empty());
    EXPECT_EQ(profile().difficulty, 2);
    EXPECT_FALSE(canTap("go", kGoX, kGoY));
    for (int tier = 1; tier <= 3; ++tier) EXPECT_TRUE(lockShown(tier)) << tier;
    tap(kGoX, kGoY);
    runFor(600);
    EXPECT_EQ(scene(), "tracks");
}

TEST_F(TrackSelectTest, ArrowsHideAtTheEndsAndTwoQuickTapsStopAtTheLastTrack) {
    unlock({2, 3, 4});
    open("tracks");
    ASSERT_EQ(profile().trackchosen, 4);
    tap(kNextX, kArrowY);
    runFor(50);
    tap(kNextX, kArrowY);
    runFor(400);
    EXPECT_EQ(profile().trackchosen, 5);
    EXPECT_TRUE(showsText("track 5"));
    EXPECT_FALSE(canTap("right", kNextX, kArrowY));
    EXPECT_TRUE(canTap("left", kPreviousX, kArrowY));
    for (int track = 4; track >= 1; --track) {
        tap(kPreviousX, kArrowY);
        runFor(kPressMs);
        EXPECT_EQ(profile().trackchosen, track);
    }
    EXPECT_FALSE(canTap("left", kPreviousX, kArrowY));
}

TEST_F(TrackSelectTest, AnArrowSavesAtTheTapAndChangesTheTrackAtTheEndOfThePress) {
    unlock({2, 3});
    open("tracks");
    ASSERT_EQ(profileFile()["trackchosen"], 1);
    sound().clearCalls();
    tap(kPreviousX, kArrowY);
    EXPECT_EQ(clicks(), 1);
    // Saved at once, before the change: the file has the track the screen opened on.
    EXPECT_EQ(profileFile()["trackchosen"], 3);
    runFor(kPressMs - kFrameMs);
    EXPECT_EQ(profile().trackchosen, 3);
    runFrames(1);
    EXPECT_EQ(profile().trackchosen, 2);
    EXPECT_TRUE(showsText("track 2"));
}

TEST_F(TrackSelectTest, ALockedTierOnlyClicks) {
    open("tracks");
    sound().clearCalls();
    tap(kTierX, kTierY[3]);
    EXPECT_EQ(clicks(), 1);
    runFor(100);
    EXPECT_EQ(objectNamed("furious").xScale, 1);
    runFor(200);
    EXPECT_EQ(profile().difficulty, 1);
    EXPECT_EQ(markedTiers(), std::vector<int>{1});
}

TEST_F(TrackSelectTest, AnUnlockedTierIsPickedAtTheEndOfItsPress) {
    unlock({2, 3, 4, 5, 6});
    open("tracks");
    ASSERT_EQ(markedTiers(), std::vector<int>{2});
    tap(kTierX, kTierY[1]);
    runFor(100);
    EXPECT_FLOAT_EQ(objectNamed("normal").xScale, 1.2f);
    EXPECT_EQ(profile().difficulty, 2);
    runFor(100);
    EXPECT_EQ(profile().difficulty, 1);
    EXPECT_EQ(markedTiers(), std::vector<int>{1});
}

TEST_F(TrackSelectTest, TheBestTimeLineShowsTenthsInTheirShortestForm) {
    struct Case {
        double best;
        const char* line;
    };
    for (Case c : {Case{45.2, "best: 45.2 sec"}, Case{50, "best: 50 sec"}, Case{99999999, " "}}) {
        SCOPED_TRACE(c.line);
        launch();
        profile().best.set(1, c.best);
        open("tracks");
        EXPECT_TRUE(showsText(c.line));
        auto texts = textsOnScreen();
        auto line = std::find_if(texts.begin(), texts.end(),
                                 [&](const auto& t) { return t.text == c.line; });
        ASSERT_NE(line, texts.end());
        EXPECT_FLOAT_EQ(line->x, kCenterX);
        EXPECT_FLOAT_EQ(line->y, 620);
    }
}

TEST_F(TrackSelectTest, GoClicksAndStartsTheRace400MsAfterTheTap) {
    open("tracks");
    sound().clearCalls();
    tap(kGoX, kGoY);
    EXPECT_EQ(clicks(), 1);
    runFor(400 - kFrameMs);
    EXPECT_EQ(scene(), "tracks");
    runFrames(1);
    EXPECT_EQ(scene(), "play");
    EXPECT_FALSE(showsText("track 1"));
}

TEST_F(TrackSelectTest, BackLeavesWithoutAClick) {
    open("tracks");
    sound().clearCalls();
    tap(kBackX, kBackY);
    runFor(400);
    EXPECT_EQ(scene(), "menu2");
    EXPECT_EQ(clicks(), 0);
}

// 10000 / 50 for the one track with a time, and 10000 / 99999999 for each of the other 99.
TEST_F(TrackSelectTest, TheLeaderboardGetsTheScoreOfAllBestTimesAtTheEndOfThePress) {
    // No board to reach from here: the leaderboard only takes the score.
    game->ld->init("undefined", "undefined");
    profile().best.set(3, 50);
    open("tracks");
    const double expected = 200 + 99 * 10000.0 / 99999999;
    EXPECT_NEAR(leaderboardScore(profile()), expected, 1e-9);
    sound().clearCalls();
    tap(kGpX, kGpY);
    EXPECT_EQ(clicks(), 1);
    runFor(kPressMs - kFrameMs);
    EXPECT_FALSE(game->ld->passedHighestScore());
    runFrames(1);
    EXPECT_EQ(game->ld->passedHighestScore(), 200);
}

TEST_F(TrackSelectTest, WithoutAnyBestTimeTheScoreIsAHundredthOfAPoint) {
    EXPECT_NEAR(leaderboardScore(app::PlayerData{}), 100 * 10000.0 / 99999999, 1e-12);
}

TEST_F(TrackSelectTest, LeavingTakesTheTextsAway) {
    open("tracks");
    engine->scenes().gotoScene("menu2");
    EXPECT_FALSE(showsText("track 1"));
    EXPECT_FALSE(showsText(" "));
}

// The in-house interstitial is ready 1700 ms after start-up and closes on its X button in the
// top right corner (84 units wide, 24 from the edges).
class TrackSelectAdTest : public ScreensFixture {
  protected:
    void closeAd() {
        tap(1280 - 24 - 42, 24 + 42);
        runFrames(1);
    }
    void visitTracks() {
        engine->scenes().gotoScene("menu2");
        runFor(500);
        engine->scenes().gotoScene("tracks");
        runFrames(1);
    }
};

TEST_F(TrackSelectAdTest, TheFirstVisitShowsAnAdAndTheNextMinuteShowsNone) {
    runFor(2000);
    ASSERT_TRUE(game->ad);
    engine->scenes().gotoScene("tracks");
    EXPECT_TRUE(log.contains("showing ad"));
    EXPECT_TRUE(game->ad->showing());
    closeAd();
    ASSERT_FALSE(game->ad->showing());

    // 55 s of frames later news is waiting (a car the player can now afford) but the next
    // interstitial is not yet due.
    game->playerData.coins = 5000;
    runFor(55000);
    visitTracks();
    EXPECT_FALSE(game->ad->showing());
    runFor(6000);
    visitTracks();
    EXPECT_TRUE(game->ad->showing());
    EXPECT_TRUE(showsText("a new car for you!"));
}

// The interstitial is the game's news: once every card has been seen there is nothing to
// show, whatever the pacing allows, until something new happens.
TEST_F(TrackSelectAdTest, SeenNewsIsNotShownAgain) {
    runFor(2000);
    engine->scenes().gotoScene("tracks");
    ASSERT_TRUE(game->ad->showing());
    EXPECT_TRUE(showsText("racing tip"));  // a new player's only news
    closeAd();
    runFor(61000);
    visitTracks();
    EXPECT_FALSE(game->ad->showing());
    EXPECT_TRUE(log.contains("ad not loaded yet"));
    // Winning unlocks a race: that is news again.
    game->playerData.var.set(2, 1);
    visitTracks();
    EXPECT_TRUE(game->ad->showing());
    EXPECT_TRUE(showsText("new race unlocked!"));
}

TEST_F(TrackSelectAdTest, AVisitBeforeAnAdIsReadyTriesAgainNextTime) {
    runFrames(1);
    engine->scenes().gotoScene("tracks");
    EXPECT_TRUE(log.contains("ad not loaded yet"));
    EXPECT_FALSE(game->ad->showing());
    runFor(2000);
    visitTracks();
    EXPECT_TRUE(game->ad->showing());
}

TEST_F(TrackSelectAdTest, NoAdWhenAdsAreOff) {
    adjustSettings = [](app::Settings& edit) { edit.adsActive = false; };
    relaunch();
    runFor(2000);
    engine->scenes().gotoScene("tracks");
    runFor(500);
    EXPECT_FALSE(log.contains("showing ad"));
    EXPECT_FALSE(log.contains("ad not loaded yet"));
}

}  // namespace
}  // namespace skidline::screens
