/*
 * Describes two showcase entries that share the game's achievements, filling their table on first
 * use.
 */
#include "app/showcase_entries.h"

#include "kit/achievements.h"

namespace skidline::app {

namespace {

kit::Achievements& showcaseAchievements(Game& game) {
    kit::Achievements& kit = game.loadAchievements();
    if (kit.table().empty())
        kit.init({{"First win", 500}, {"All five tracks", 1500}, {"Furious", 3000}});
    return kit;
}

}  // namespace

std::vector<engine::harness::ShowcaseEntry> showcaseEntries(Game& game) {
    // Achievements that have not been loaded count as not busy.
    auto busy = [&game] { return game.achievements && !game.achievements->ok(); };
    return {
        {"achievements", [&game] { showcaseAchievements(game).show(); }, busy},
        {"unlock",
         [&game] {
             kit::Achievements& kit = showcaseAchievements(game);
             for (size_t i = 0; i < kit.table().size(); ++i)
                 if (!kit.isUnlocked(kit.table()[i].name)) {
                     // The table counts from 0 and unlock from 1, so the first row is unlocked as
                     // 1. Returning here limits a press to one achievement; with all of them
                     // unlocked it does nothing.
                     kit.unlock(static_cast<int>(i) + 1);
                     return;
                 }
         },
         busy},
    };
}

}  // namespace skidline::app
