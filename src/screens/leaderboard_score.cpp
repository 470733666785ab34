/*
 * Turns the profile's best times into one score, and passes a score on only when the game has a
 * leaderboard.
 */
#include "screens/leaderboard_score.h"

#include "kit/leaderboard/dreamlo.h"

namespace skidline::screens {

double leaderboardScore(const app::PlayerData& profile) {
    constexpr double kPointsPerSecond = 10000;
    double score = 0;
    // Entries count from 1, so the last slot is included.
    for (size_t entry = 1; entry <= app::kBestTimeSlots; ++entry)
        score += kPointsPerSecond / profile.best[entry];
    return score;
}

void submitToLeaderboard(app::Game& game, double score) {
    if (game.ld) game.ld->getScores(score);
}

}  // namespace skidline::screens
