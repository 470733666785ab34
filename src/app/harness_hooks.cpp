/*
 * Exposes the app's state to the harness as dump sections and conditions, and drives the
 * achievements kit through a step. For the profile and the achievements, a condition is checked
 * against the same JSON that the dump shows, so values can be taken from a dump as they are. The
 * reward of the last unlock is shared between the step that sets it and the dump and condition
 * that report it. The callbacks hold the Game by reference, so it must outlive their use.
 */
#include "app/harness_hooks.h"

#include "app/player_data_json.h"
#include "kit/achievements.h"
#include "kit/leaderboard/dreamlo.h"
#include "kit/leaderboard/harness_view.h"
#include "text/harness_hooks.h"

#include <charconv>

namespace skidline::app {

namespace {

// The value named "FIELD" or "FIELD.N"; nullptr when there is none.
const nlohmann::json* lookUp(const nlohmann::json& profile, const std::string& name) {
    // "var.6" splits into the field "var" and the text "6". Without a dot, find() gives npos and
    // substr() takes the whole name.
    auto dot = name.find('.');
    auto it = profile.find(name.substr(0, dot));
    if (it == profile.end()) return nullptr;
    if (dot == std::string::npos) return &*it;
    if (!it->is_array()) return nullptr;
    size_t index = 0;
    const char* first = name.data() + dot + 1;
    const char* last = name.data() + name.size();
    auto [end, error] = std::from_chars(first, last, index);
    // The number must fill the rest of the name and lie within the list: "var.", "var.6x" and
    // "var.0" all find nothing. "var.6" gives element 5, as JSON arrays count from 0.
    if (error != std::errc() || end != last || index < 1 || index > it->size()) return nullptr;
    return &(*it)[index - 1];
}

// {"achievements": {"init": [[NAME, REWARD], ...]}}, {"achievements": {"unlock": INDEX}} or
// {"achievements": "show"}; the first use loads the kit.
engine::harness::StepResult achievementsStep(Game& game, const nlohmann::json& step,
                                             int64_t& lastReward) {
    using engine::harness::StepResult;
    const nlohmann::json& what = step["achievements"];
    if (what == "show") {
        game.loadAchievements().show();
        return StepResult::passed();
    }
    // The object must hold exactly one member, so a step that mixes "unlock" and "init" fails
    // instead of doing just one of them.
    if (what.is_object() && what.size() == 1 && what.contains("unlock") &&
        what["unlock"].is_number_integer()) {
        lastReward = game.loadAchievements().unlock(what["unlock"].get<int>());
        return StepResult::passed();
    }
    if (what.is_object() && what.size() == 1 && what.contains("init") && what["init"].is_array()) {
        // The list is checked to its end before the kit is touched: one bad entry fails the step
        // without loading the kit or replacing its list.
        std::vector<kit::Achievement> list;
        for (const auto& entry : what["init"]) {
            if (!entry.is_array() || entry.size() != 2 || !entry[0].is_string() ||
                !entry[1].is_number_integer())
                return StepResult::failed("an achievement is [NAME, REWARD], not " + entry.dump());
            list.push_back({entry[0].get<std::string>(), entry[1].get<int64_t>()});
        }
        game.loadAchievements().init(std::move(list));
        return StepResult::passed();
    }
    return StepResult::failed(
        "achievements takes {\"init\": [[NAME, REWARD], ...]}, {\"unlock\": INDEX} or "
        "\"show\", not " +
        what.dump());
}

nlohmann::json achievementsDump(const kit::Achievements& kit, int64_t lastReward) {
    nlohmann::json notices = nlohmann::json::array();
    for (const auto& notice : kit.notices()) notices.push_back({{"y", notice->y}});
    return {{"state", kit.state()},
            {"unlocked", kit.unlocked()},
            {"notices", notices},
            {"lastReward", lastReward}};
}

}  // namespace

bool profileMatches(const PlayerData& data, const nlohmann::json& wanted) {
    if (!wanted.is_object()) return false;
    // lookUp() returns pointers into this object, so it has to stay alive through the loop.
    const nlohmann::json profile = toJson(data);
    // An empty object matches any profile, since no field is left to differ.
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
    // Held by shared_ptr because the three lambdas using it live on after this function returns.
    // It reads 0 until the first unlock step.
    auto lastReward = std::make_shared<int64_t>(0);  // what the last unlock step returned
    harness.addStep("achievements", [&game, lastReward](const nlohmann::json& step) {
        return achievementsStep(game, step, *lastReward);
    });
    // Tests the pointer instead of calling loadAchievements(), which would create the kit just
    // because a dump was taken. Until something else loads it, the section is null.
    harness.addDumpSection("achievements", [&game, lastReward] {
        return game.achievements ? achievementsDump(*game.achievements, *lastReward)
                                 : nlohmann::json();
    });
    // Every member given equals the dump's; "notices" may be a number of notices.
    harness.addCondition("achievements", [&game, lastReward](const nlohmann::json& wanted) {
        if (!game.achievements || !wanted.is_object()) return false;
        const nlohmann::json dump = achievementsDump(*game.achievements, *lastReward);
        for (const auto& [key, value] : wanted.items()) {
            auto actual = dump.find(key);
            if (actual == dump.end()) return false;
            // For "notices", the number 2 is compared with the length of the list, while an array
            // is compared element by element, each "y" included.
            const bool count = key == "notices" && value.is_number_integer();
            if (count ? static_cast<int64_t>(actual->size()) != value.get<int64_t>()
                      : *actual != value)
                return false;
        }
        return true;
    });
    // The leaderboard is loaded by start-up, after the hooks are in.
    harness.addDumpSection("leaderboard", [&game] {
        return game.ld ? kit::leaderboard::leaderboardDump(*game.ld) : nlohmann::json();
    });
    // Fails while `ld` is null, whatever is wanted.
    harness.addCondition("leaderboard", [&game](const nlohmann::json& wanted) {
        return game.ld && kit::leaderboard::leaderboardMatches(*game.ld, wanted);
    });
}

}  // namespace skidline::app
