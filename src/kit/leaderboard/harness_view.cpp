/*
 * Turns the leaderboard's present state into JSON and compares that JSON with the values a script
 * asks for; it only reads the leaderboard and changes nothing.
 */
#include "kit/leaderboard/harness_view.h"

#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/leaderboard_overlay.h"

#include <nlohmann/json.hpp>

namespace skidline::kit::leaderboard {

namespace {

const char* shown(const LeaderboardOverlay& overlay) {
    // The first hit wins: a name entry open together with the table is reported as "name entry".
    if (overlay.nameEntryShown()) return "name entry";
    if (overlay.tableShown()) return "table";
    if (overlay.loadingShown()) return "loading";
    return "nothing";
}

}  // namespace

nlohmann::json leaderboardDump(const Dreamlo& ld) {
    const LeaderboardOverlay& overlay = ld.overlay();
    nlohmann::json rows = nlohmann::json::array();
    for (const ShownRow& row : overlay.rows())
        rows.push_back({{"rank", row.rank}, {"score", row.score}, {"own", row.own}});
    // Rows the overlay still holds are left out unless the table is on screen; playerRow is
    // reported either way.
    return {{"state", ld.state()},
            {"loading", ld.loading()},
            {"playerID", ld.playerID()},
            {"playerName", ld.playerName()},
            {"rows", overlay.tableShown() ? rows : nlohmann::json::array()},
            {"playerRow", ld.playerRow()},
            {"focus", overlay.focus()},
            {"scroll", overlay.scrollLabel()},
            {"shows", shown(overlay)}};
}

bool leaderboardMatches(const Dreamlo& ld, const nlohmann::json& wanted) {
    if (!wanted.is_object()) return false;
    const nlohmann::json dump = leaderboardDump(ld);
    // An empty object matches, and an unknown key fails. {"rows": 3} compares the number of rows,
    // so 0 matches while no table shows; an array must equal the rows in content and order.
    for (const auto& [key, value] : wanted.items()) {
        auto actual = dump.find(key);
        if (actual == dump.end()) return false;
        if (key == "rows" && value.is_number_integer()) {
            if (static_cast<int64_t>(actual->size()) != value.get<int64_t>()) return false;
        } else if (*actual != value) {
            return false;
        }
    }
    return true;
}

}  // namespace skidline::kit::leaderboard
