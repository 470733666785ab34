#pragma once
// The real game with the menus and its leaderboard, and the steps the leaderboard's tests take
// on it, whichever board the leaderboard talks to.

#include "app/game_fixture.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/leaderboard_overlay.h"
#include "screens/register_scenes.h"

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace skidline::kit::leaderboard {

// The real game with the menus, its leaderboard loaded by start-up, and the steps tests take
// on it. Where the leaderboard's addresses point is the deriving fixture's choice
// (`adjustSettings`).
class LeaderboardGame : public app::GameFixture {
  protected:
    LeaderboardGame() { launchOnSetUp = false; }

    void registerScenes(app::Game& g) override { screens::registerScenes(g); }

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
};

}  // namespace skidline::kit::leaderboard
