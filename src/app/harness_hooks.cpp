#include "app/harness_hooks.h"

#include "app/player_data_json.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/harness_view.h"
#include "text/harness_hooks.h"

#include <charconv>

namespace skidline::app {

namespace {

// The value named "FIELD" or "FIELD.N"; nullptr when there is none.
const nlohmann::json* lookUp(const nlohmann::json& profile, const std::string& name) {
    auto dot = name.find('.');
    auto it = profile.find(name.substr(0, dot));
    if (it == profile.end()) return nullptr;
    if (dot == std::string::npos) return &*it;
    if (!it->is_array()) return nullptr;
    size_t index = 0;
    const char* first = name.data() + dot + 1;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, index);
    if (error != std::errc() || end != last || index < 1 || index > it->size()) return nullptr;
    return &(*it)[index - 1];
}

}  // namespace

bool profileMatches(const PlayerData& data, const nlohmann::json& wanted) {
    if (!wanted.is_object()) return false;
    const nlohmann::json profile = toJson(data);
    for (auto& [name, value] : wanted.items()) {
        const nlohmann::json* actual = lookUp(profile, name);
        if (!actual || *actual != value) return false;
    }
    return true;
}

void registerHarnessHooks(Game& game, engine::harness::Harness& harness) {
    text::registerHarnessHooks(*game.text, harness);
    harness.addDumpSection("profile", [&game] { return toJson(game.playerData); });
    harness.addCondition("profile", [&game](const nlohmann::json& wanted) {
        return profileMatches(game.playerData, wanted);
    });
    // The leaderboard is loaded by start-up, after the hooks are in.
    harness.addDumpSection("leaderboard", [&game] {
        return game.ld ? kit::leaderboard::leaderboardDump(*game.ld) : nlohmann::json();
    });
    harness.addCondition("leaderboard", [&game](const nlohmann::json& wanted) {
        return game.ld && kit::leaderboard::leaderboardMatches(*game.ld, wanted);
    });
}

}  // namespace skidline::app
