/*
 * Hands the app the race's two registration functions as one module.
 */
#include "race/module.h"

#include "race/harness_hooks.h"
#include "race/race_scene.h"

namespace skidline::race {

app::Module module() {
    return {registerScenes, registerHarnessHooks};
}

}  // namespace skidline::race
