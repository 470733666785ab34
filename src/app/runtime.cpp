/*
 * Assembles the app from its options, registers what the modules bring, starts the game and, at
 * the end, shuts the scenes down ahead of the members they use.
 */
#include "app/runtime.h"

#include "app/harness_hooks.h"
#include "app/showcase_entries.h"
#include "app/startup.h"
#include "engine/harness/showcase_scene.h"

#include <utility>

namespace skidline::app {

namespace {

Settings adjusted(const std::function<void(Settings&)>& adjust) {
    Settings settings = loadSettings();
    // Calling an empty std::function throws, hence the test.
    if (adjust) adjust(settings);
    return settings;
}

}  // namespace

// `options` is taken apart field by field in member order. `localTime_` and the services are
// declared before `game_` because they are passed to its constructor.
Runtime::Runtime(engine::Log& log, RuntimeOptions options)
    : engine_(log, std::move(options.platform), std::move(options.assets)),
      physics_(log),
      physicsUpdates_(engine_.addService(physics_)),
      web_(options.webLimits),
      webUpdates_(engine_.addService(web_)),
      dialogs_(engine_),
      audio_(engine_.platform().audio(), log),
      random_(options.seed),
      urls_(log, std::move(options.openUrl)),
      game_(Services{log, engine_, dialogs_, physics_, audio_, web_, random_,
                     options.clock ? *options.clock : localTime_, urls_,
                     std::move(options.documents)},
            adjusted(options.adjustSettings)),
      harness_(engine_, dialogs_) {}

Runtime::~Runtime() {
    engine_.scenes().shutdown();
}

void Runtime::start(std::initializer_list<Module> modules) {
    if (started_) return;
    started_ = true;
    // A module may leave a function null, as showcaseModule does with its hooks. startUp comes
    // last because it enters the title, which has to be registered by then.
    for (const Module& module : modules)
        if (module.registerScenes) module.registerScenes(game_);
    registerHarnessHooks(game_, harness_);
    for (const Module& module : modules)
        if (module.registerHarnessHooks) module.registerHarnessHooks(game_, harness_);
    startUp(game_);
}

Module showcaseModule() {
    return {[](Game& game) {
                engine::harness::addShowcaseScene(game.engine, game.dialogs, game.random,
                                                  game.documents, showcaseEntries(game));
            },
            nullptr};
}

}  // namespace skidline::app
