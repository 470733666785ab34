#pragma once
// The player's score on the online leaderboard, from all best times: the sum over every one
// of the 100 entries of `best` of 10000 / the entry, so a faster time scores more. Entries
// without a time (99999999), the tracks past the last one included, add about 0.0001 each.

#include "app/game.h"

namespace skidline::screens {

double leaderboardScore(const app::PlayerData& profile);

// Hands the score to the leaderboard, which rounds it down, submits it and shows the board.
void submitToLeaderboard(app::Game& game, double score);

}  // namespace skidline::screens
