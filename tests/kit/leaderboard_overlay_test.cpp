// The leaderboard overlay in the real game: the loading squares, the table's buttons, the
// name entry, the Back key and the track selection's leaderboard button.

#include "kit/leaderboard_fixture.h"

#include <gtest/gtest.h>

namespace skidline::kit::leaderboard {
namespace {

using Mode = testing::BoardServer::Mode;
// One frame at 60 Hz, about 16.7 ms, used as slack where an exact time could fall between two
// frames.
constexpr double kFrameMs = 1000.0 / 60;

class LeaderboardOverlayTest : public LeaderboardFixture {
  protected:
    // The base fixture turns its own launch off, so the game starts here, after the constructors
    // have stored the board's addresses and the fixed device id for start-up to pick up.
    void SetUp() override { launch(); }

    // ok() stays false through the first 300 ms after a close and is true after them.
    void expectIdleAfter300Ms() {
        // Call this straight after the close, since the 300 ms are counted from there. The first
        // check comes at about 267 ms, two frames early, and the second at about 301 ms, so frame
        // rounding cannot flip either.
        runFor(300 - 2 * kFrameMs);
        EXPECT_FALSE(ld().ok());
        runFor(2 * kFrameMs + 1);
        EXPECT_TRUE(ld().ok());
    }
};

TEST_F(LeaderboardOverlayTest, TheLoadingSquarePulsesInTurnAtThreePlaces) {
    // A stalled board keeps the loading indicator up for the whole sequence of squares.
    server.setMode(Mode::Stall);
    ld().getScores(1);
    const float x = game->values->x;
    const float places[] = {x - 75, x, x + 75, x - 75, x};
    // Square k stands from 200 k ms on and is at its largest 100 ms later.
    const double start = engine->now();
    // Each wait aims at a time counted from `start`, so frame rounding does not add up over the
    // squares: the peaks are looked for at 100, 300, 500, 700 and 900 ms. The fourth and fifth
    // squares show that the places repeat from the left.
    for (size_t k = 0; k < std::size(places); ++k) {
        runFor(start + 200.0 * static_cast<double>(k) + 100 - engine->now());
        ASSERT_TRUE(overlay().square());
        EXPECT_FLOAT_EQ(overlay().square()->x, places[k]);
        EXPECT_FLOAT_EQ(overlay().square()->y, game->values->y);
        EXPECT_NEAR(overlay().square()->xScale, 1.3f, 1e-4f);
        // This ends about 1 ms before the next square is due, so the size may still be slightly
        // above 1, hence the wider tolerance.
        runFor(99);
        EXPECT_NEAR(overlay().square()->xScale, 1.0f, 0.06f) << "back to its own size";
    }
    EXPECT_TRUE(showsText("please wait, loading"));
    EXPECT_TRUE(overlay().button("CANCEL"));
}

struct Close {
    const char* what;
    bool fromTable;   // else from the loading indicator
    const char* how;  // a button's label, or "back" for the Back key
};

TEST_F(LeaderboardOverlayTest, CancelCloseAndBackLeaveItBusyFor300Ms) {
    // Both stages, loading and table, are each left by their button and by the Back key.
    const Close closes[] = {
        {"CANCEL", false, "CANCEL"},
        {"Back while loading", false, "back"},
        {"CLOSE", true, "CLOSE"},
        {"Back on the table", true, "back"},
    };
    // All cases share one running game, so each must end idle and closed for the next to start
    // properly.
    for (const Close& c : closes) {
        SCOPED_TRACE(c.what);
        // Set on every turn, because the mode chosen for the previous case would otherwise still
        // hold.
        server.setMode(c.fromTable ? Mode::Normal : Mode::Stall);
        if (c.fromTable)
            ASSERT_TRUE(showBoard(5));
        else
            ld().getScores(5);
        EXPECT_FALSE(ld().ok());
        // Made a string first, as comparing two `const char*` would compare addresses, not text.
        if (std::string(c.how) == "back")
            EXPECT_TRUE(pressKey("back"));
        else
            tapButton(c.how);
        // The board has to be gone at once; only ok() lags behind by the 300 ms.
        EXPECT_FALSE(overlay().backgroundShown());
        EXPECT_FALSE(ld().loading());
        expectIdleAfter300Ms();
        // Leaves time for a leftover step of the closed chain to show itself.
        runFor(1000);
        EXPECT_FALSE(overlay().tableShown()) << "a cancelled chain shows no table later";
        EXPECT_FALSE(openAlert());
    }
}

TEST_F(LeaderboardOverlayTest, BackInTheNameEntryClosesOnlyTheEntryThenTheTable) {
    ASSERT_TRUE(showBoard(5));
    tapButton("CHANGE NAME");
    runFor(150);
    ASSERT_TRUE(overlay().nameEntryShown());
    EXPECT_TRUE(pressKey("back"));
    EXPECT_FALSE(overlay().nameEntryShown());
    EXPECT_TRUE(overlay().tableShown());
    // The first Back is used up by the entry, so the table stays active and the field gives up the
    // focus. Only the second Back reaches the table.
    EXPECT_EQ(ld().state(), "activated");
    EXPECT_EQ(dialogs->focusedField(), nullptr);
    EXPECT_FALSE(openAlert()) << "leaving the entry submits nothing";
    EXPECT_TRUE(pressKey("back"));
    EXPECT_FALSE(overlay().tableShown());
    expectIdleAfter300Ms();
}

TEST_F(LeaderboardOverlayTest, ATouchOnTheBackdropSubmitsWhatWasTyped) {
    ASSERT_TRUE(showBoard(5));
    tapButton("CHANGE NAME");
    runFor(150);
    // `b` is the bottom edge of the visible screen, so this is 50 units above it.
    tap(game->values->x, game->values->b - 50);  // below the field, on the backdrop
    runFrames(1);
    EXPECT_TRUE(log.contains("bg listener -> submittedText"));
    ASSERT_TRUE(openAlert()) << "nothing typed: a single blank is rejected";
    EXPECT_EQ(openAlert()->title, "error");
}

TEST_F(LeaderboardOverlayTest, TheScrollToggleStartsAfreshWithEveryDrawing) {
    // The scores 1000 to 1029 all beat the player's 5, which puts the player in row 31, at the end
    // of a table long enough to scroll.
    for (int i = 0; i < 30; ++i) server.putEntry("other" + std::to_string(i), "rival", 1000 + i);
    for (int drawing = 1; drawing <= 2; ++drawing) {
        SCOPED_TRACE(drawing);
        ASSERT_TRUE(showBoard(5));
        runFor(400);
        const auto table = overlay().table();
        // The label names where the next tap leads, not where the table stands: it offers the
        // first row while the player's row is in view.
        EXPECT_EQ(overlay().scrollLabel(), "scroll 1st");
        EXPECT_EQ(ld().playerRow(), 31);
        EXPECT_FLOAT_EQ(table->scrollY(), table->maxScrollY()) << "the player's row, last";
        tapButton("scroll 1st");
        runFor(400);
        EXPECT_EQ(overlay().scrollLabel(), "scroll you");
        EXPECT_EQ(overlay().focus(), "up");
        EXPECT_FLOAT_EQ(table->scrollY(), 0);
        tapButton("scroll you");
        runFor(400);
        EXPECT_EQ(overlay().scrollLabel(), "scroll 1st");
        EXPECT_FLOAT_EQ(table->scrollY(), table->maxScrollY());
        tapButton("scroll 1st");  // leave it on "up": the next drawing starts afresh
        tapButton("CLOSE");
        // Longer than the 300 ms the leaderboard stays busy after a close, so the second drawing
        // starts from idle.
        runFor(400);
    }
}

TEST_F(LeaderboardOverlayTest, TheBoardTakesEveryTouchOfTheScreenBeneath) {
    engine->scenes().gotoScene("tracks");
    runFor(500);
    server.setMode(Mode::Stall);
    ld().getScores(5);
    const int trackBefore = profile().trackchosen;
    tap(game->particles.centerX + 400, game->particles.centerY - 60);  // the next-track arrow
    // Enough time for a track change to show up if the touch had got through to the arrow.
    runFor(400);
    EXPECT_EQ(profile().trackchosen, trackBefore);
}

TEST_F(LeaderboardOverlayTest, BackInTrackSelectionClosesOnlyTheBoardThenLeaves) {
    engine->scenes().gotoScene("tracks");
    runFor(500);
    ASSERT_TRUE(showBoard(5));
    EXPECT_TRUE(pressKey("back"));
    // Had the same key press also reached the track selection, the scene would have changed by
    // now.
    runFor(1000);
    EXPECT_EQ(scene(), "tracks");
    EXPECT_FALSE(overlay().backgroundShown());
    EXPECT_TRUE(pressKey("back"));
    runFor(400);
    EXPECT_EQ(scene(), "menu2");
}

// Through the harness, as a script plays it: a profile with best times of 50 s on track 1 and
// 40 s on track 2 scores 200 + 250 + 98 x 10000 / 99999999, submitted as 450.
TEST_F(LeaderboardOverlayTest, TheTrackSelectionButtonSubmitsTheScoreAndShowsTheOwnRow) {
    // One rival above and one below 450, so the player's row lands in the middle as number 2.
    server.putEntry("rival1", "Ace", 9000);
    server.putEntry("rival2", "Bo", 20);
    // 10000 / 50 = 200 and 10000 / 40 = 250; the remaining terms add only about 0.0098, which is
    // gone from the submitted number.
    profile().best.set(1, 50);
    profile().best.set(2, 40);
    ASSERT_TRUE(harness->runStep({{"goto", "tracks"}}).ok);
    ASSERT_TRUE(harness->runStep({{"wait", 500}}).ok);
    const auto& m = game->particles;
    engine->step();
    // The button's top-left corner sits 10 units inside the screen's.
    ASSERT_TRUE(harness->runStep({{"tap", {m.screenLeft + 40, m.screenTop + 40}}}).ok);
    // Two rivals and the player make three rows, so this also waits for the player's own entry to
    // come back from the board.
    ASSERT_TRUE(stepUntil([this] {
        return harness->holds({{"leaderboard", {{"rows", 3}, {"loading", false}}}});
    }));
    const std::string id = ld().playerID();
    // The first request must be the submission, ahead of the reading of the table. Without a
    // chosen name the player goes by "player" and the id.
    EXPECT_EQ(server.requests().front(),
              std::string("/lb/") + server.kPrivateCode + "/add/" + id + "/450/1/player" + id);
    const auto dump = harness->dump("board")["leaderboard"];
    // The name is cut to 17 characters, "player" and 11 of the id, before the dots. `rows` counts
    // from 0 while `playerRow` counts from 1, so both mean the same row.
    EXPECT_EQ(dump["rows"][1].dump(),
              (nlohmann::json{{"rank", "2.  " + ("player" + id).substr(0, 17) + "..."},
                              {"score", "450"},
                              {"own", true}})
                  .dump());
    EXPECT_EQ(dump["playerRow"].dump(), "2");
    EXPECT_EQ(dump["state"].dump(), "\"activated\"");
    // The own row in the second background colour, the others in the first.
    runFor(400);
    auto* own = overlay().table()->rowGroup(1);
    ASSERT_TRUE(own);
    // The row's first child is its background. The cast to a reference throws if that child is not
    // a Rect, so a changed row layout fails the test.
    EXPECT_EQ(dynamic_cast<engine::Rect&>(*own->children().front()).fill,
              (engine::Color{kit::c(250), kit::c(210), kit::c(65), 1}));
    auto* other = overlay().table()->rowGroup(0);
    ASSERT_TRUE(other);
    EXPECT_EQ(dynamic_cast<engine::Rect&>(*other->children().front()).fill,
              (engine::Color{kit::c(65), kit::c(192), kit::c(250), 1}));
}

}  // namespace
}  // namespace skidline::kit::leaderboard
