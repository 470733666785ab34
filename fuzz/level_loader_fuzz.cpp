// The level loader on any level file: whatever bytes "level1.json" holds (beside the real
// asset table), loading either gives a clear error or a level; a level a race accepts is
// stepped for a few frames. Nothing may crash, trip the physics' checks or hang.

#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/system/log.h"
#include "tracks/level_loader.h"
#include "tracks/race_check.h"

#include <stdlib.h>

#include <cstddef>
#include "scratch_root.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace skidline;

using fuzz::scratchRoot;

struct World {
    World() {
        log.setEcho(false);
        std::string pattern = (scratchRoot() / "skidline-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) abort();
        levels = pattern;
        fs::copy_file(fs::path(SKIDLINE_FUZZ_ASSETS) / "levels/assets.json",
                      levels / "assets.json");
        engine = std::make_unique<engine::Engine>(
            log, std::make_unique<engine::HeadlessPlatform>(log), SKIDLINE_FUZZ_ASSETS);
        physics = std::make_unique<engine::physics::World>(log);
        physicsUpdates = engine->addService(*physics);
        physics->start();
    }
    ~World() {
        std::error_code ignored;
        fs::remove_all(levels, ignored);
    }
    engine::Log log;
    fs::path levels;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::physics::World> physics;
    engine::Subscription physicsUpdates;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static World world;
    std::ofstream(world.levels / "level1.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    tracks::LevelLoader loader(*world.engine, *world.physics, world.levels);
    tracks::OpenedLevel opened = loader.openLevel("level1");
    if (!opened) {
        if (opened.error.empty()) abort();  // a refusal always says why
        return 0;
    }
    if (tracks::whatARaceLacks(*opened.level).empty())
        for (int frame = 0; frame < 3; ++frame) world.engine->step();
    opened.level->closeLevel();
    world.engine->step();  // the removed bodies go
    return 0;
}
