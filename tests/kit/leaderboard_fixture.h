#pragma once
// The real game against a small leaderboard service of the test's own (BoardServer): the
// leaderboard is loaded by start-up with the service's two addresses.

#include "kit/board_server.h"
#include "kit/leaderboard_game.h"

namespace skidline::kit::leaderboard {

// Against the small service of the test's own (BoardServer), with a fixed device id.
class LeaderboardFixture : public LeaderboardGame {
  protected:
    LeaderboardFixture() {
        useBoard(server);
        beforeStartUp = [this](app::Game& g) { g.deviceId = [this] { return deviceId; }; };
    }

    // The board the next launch's leaderboard talks to.
    void useBoard(const testing::BoardServer& board) {
        adjustSettings = [&board](app::Settings& edit) {
            edit.dreamloPrivate = board.writeUrl();
            edit.dreamloPublic = board.readUrl();
        };
    }

    testing::BoardServer server;
    std::optional<std::string> deviceId = "3f7c2a9e0b1d4c6f8a2e5b7d9c1f3a5e";
};

}  // namespace skidline::kit::leaderboard
