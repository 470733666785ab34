// The whole game against our own board server: the headless game's leaderboard (the track
// selection's button, the board overlay, the name entry) talking over real HTTP to a
// skidline-board on a free port of 127.0.0.1, with its SQLite store.

#include "kit/leaderboard_game.h"
#include "server/support/running_board.h"
#include "sqlite_store.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

namespace skidline::testing {
namespace {

class BoardGameTest : public kit::leaderboard::LeaderboardGame {
  protected:
    BoardGameTest() {
        store_ = std::make_unique<board::SqliteStore>(folder_ / "board.sqlite", 10000, 2);
        board_ = std::make_unique<RunningBoard>(*store_);
        adjustSettings = [this](app::Settings& edit) {
            edit.dreamloPrivate = board_->url(writePath(""));
            edit.dreamloPublic = board_->url(readPath("/json"));
            edit.adsActive = false;
        };
    }
    ~BoardGameTest() override {
        shutDown();
        board_.reset();
    }

    ScratchFolder folder_{"board-game"};
    std::unique_ptr<board::SqliteStore> store_;
    std::unique_ptr<RunningBoard> board_;
};

TEST_F(BoardGameTest, ARenameShowsTheNewNameWithTheHigherScore) {
    ASSERT_TRUE(board_->running());
    launch();
    const std::string id = ld().playerID();
    // The board already holds a better score of this player than the one this device sends.
    ASSERT_EQ(board_->get(writePath("/add/" + id + "/500/1/player" + id)).body, "OK");
    ASSERT_EQ(board_->get(writePath("/add/1234567890/90/1/rival")).body, "OK");

    ASSERT_TRUE(showBoard(120));
    ASSERT_EQ(overlay().rows().size(), 2u);
    // The device's 32-digit id makes a long name: shown as its first 17 characters and "...".
    EXPECT_EQ(overlay().rows()[0].rank, "1.  " + ("player" + id).substr(0, 17) + "...");

    tapButton("CHANGE NAME");
    runFor(150);
    ASSERT_TRUE(overlay().textField());
    overlay().textField()->type("Skid99");
    overlay().textField()->submit();
    runFrames(1);
    ASSERT_TRUE(boardShown());
    ASSERT_EQ(overlay().rows().size(), 2u);
    EXPECT_EQ(overlay().rows()[0].rank, "1.  Skid99");
    EXPECT_FALSE(openAlert());

    // What the server now keeps: the new name once, with the higher score; the old one gone.
    const Answer board = board_->get(readPath("/json"));
    EXPECT_NE(board.body.find(R"("name":")" + id + R"(","score":"500")"), std::string::npos)
        << board.body;
    EXPECT_NE(board.body.find(R"("text":"Skid99")"), std::string::npos) << board.body;
    EXPECT_EQ(board.body.find("player" + id), std::string::npos) << board.body;
}

}  // namespace
}  // namespace skidline::testing
