#pragma once
// The real game against a small leaderboard service of the test's own (BoardServer): the
// leaderboard is loaded by start-up with the service's two addresses.

#include "app/game_fixture.h"
#include "kit/board_server.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/leaderboard_overlay.h"
#include "screens/register_scenes.h"

#include <chrono>
#include <thread>

namespace skidline::kit::leaderboard {

class LeaderboardFixture : public app::GameFixture {
  protected:
    LeaderboardFixture() {
        launchOnSetUp = false;
        useBoard(server);
        beforeStartUp = [this](app::Game& g) { g.deviceId = [this] { return deviceId; }; };
    }

    void registerScenes(app::Game& g) override { screens::registerScenes(g); }

    // The board the next launch's leaderboard talks to.
    void useBoard(const testing::BoardServer& board) {
        adjustSettings = [&board](app::Settings& edit) {
            edit.dreamloPrivate = board.writeUrl();
            edit.dreamloPublic = board.readUrl();
        };
    }

    Dreamlo& ld() { return *game->ld; }
    LeaderboardOverlay& overlay() { return game->ld->overlay(); }

    // Frames with a short real pause so the server's thread gets its turn; bounded so a
    // broken chain cannot hang the test.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 20000 && !done(); ++i) {
            engine->step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool boardShown() {
        return stepUntil([this] { return overlay().tableShown() && !ld().loading(); });
    }
    // Submits and waits for the table.
    bool showBoard(double score) {
        ld().getScores(score);
        return boardShown();
    }
    void tapButton(const std::string& label) {
        engine::ui::Button* button = overlay().button(label);
        ASSERT_TRUE(button) << "no button " << label;
        tap(button->view()->x, button->view()->y);
    }
    std::string fileText(const std::string& name) const {
        std::ifstream in(dataDir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    testing::BoardServer server;
    std::optional<std::string> deviceId = "3f7c2a9e0b1d4c6f8a2e5b7d9c1f3a5e";
};

}  // namespace skidline::kit::leaderboard
