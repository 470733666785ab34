/*
 * Exposes the race on screen to the harness through three callbacks. Each looks the race up afresh
 * when it runs, so they can be registered before a race exists and none keeps a pointer to a scene
 * that has since gone. The dump and the condition only read; the autopilot step is the one that
 * changes the race. They hold the game by reference, so it must outlive them.
 */
#include "race/harness_hooks.h"

#include "race/race_scene.h"

namespace skidline::race {

namespace {

using engine::harness::Json;
using engine::harness::StepResult;

Json carJson(const engine::DisplayObject& car, double speed) {
    return {{"x", car.x}, {"y", car.y}, {"rotation", car.rotation}, {"speed", speed}};
}

Json raceSection(app::Game& game) {
    RaceScene* race = currentRace(game);
    // A scene whose rules are null also gives null, as the reference below needs them; the
    // condition and the step ask only for the scene.
    if (!race || !race->rules()) return nullptr;
    const RaceRules& rules = *race->rules();
    Json section = {{"gameState", game.gameState},
                    {"raceTime", race->hud().raceTime},
                    {"raceOver", rules.raceOver},
                    {"enemyFinished", rules.enemyFinished},
                    {"playerFinishCount", rules.playerFinishCount},
                    {"enemyFinishCount", rules.enemyFinishCount},
                    {"enemyTarget", race->opponent().enemyTarget},
                    {"autopilot", race->autopilot()},
                    {"player", carJson(*race->playerCar(), race->car().playerSpeed)}};
    if (race->enemyCar())
        section["enemy"] = carJson(*race->enemyCar()->shown, race->opponent().enemySpeed);
    const RaceProgress& progress = race->progress();
    section["lapProgress"] = {{"player", progress.player().lapShare()}};
    if (progress.hasEnemy()) section["lapProgress"]["enemy"] = progress.enemy().lapShare();
    section["lap"] = race->lapHud().lap();
    section["position"] = race->lapHud().position();
    section["wrongWay"] = race->lapHud().wrongWay();
    section["minimap"] = race->minimap() && race->minimap()->shown();
    // Null stands for a hidden arrow, since 0 is a real direction: to the right.
    if (const GuideMarks* guides = race->guides()) {
        section["wayBack"] = guides->wayBackShown() ? Json(guides->wayBackDirection()) : Json();
        section["enemyMarker"] = guides->enemyMarkerShown();
    }
    return section;
}

}  // namespace

void registerHarnessHooks(app::Game& game, engine::harness::Harness& harness) {
    harness.addDumpSection("race", [&game] { return raceSection(game); });
    harness.addCondition("gameState", [&game](const Json& wanted) {
        return currentRace(game) && wanted.is_string() && game.gameState == wanted;
    });
    harness.addStep("autopilot", [&game](const Json& step) {
        const Json& on = step["autopilot"];
        // Checked before get<bool>() below, so that a 1 or a "true" fails the step with a message.
        if (!on.is_boolean()) return StepResult::failed("autopilot takes true or false");
        RaceScene* race = currentRace(game);
        if (!race) return StepResult::failed("autopilot: no race on screen");
        race->setAutopilot(on.get<bool>());
        return StepResult::passed();
    });
}

}  // namespace skidline::race
