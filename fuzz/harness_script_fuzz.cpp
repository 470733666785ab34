// The harness's script reader and step checks on any text: a script is either refused with
// the line at fault or every step is checked; the cheap steps are run. Nothing may crash or
// hang, and a step the checks pass must run without throwing.

#include "engine/engine.h"
#include "engine/harness/harness.h"
#include "engine/harness/script.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/system/log.h"
#include "engine/ui/dialogs.h"

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

using namespace skidline;
using engine::harness::Json;

struct Game {
    Game() {
        log.setEcho(false);
        engine = std::make_unique<engine::Engine>(
            log, std::make_unique<engine::HeadlessPlatform>(log), SKIDLINE_FUZZ_ASSETS);
        dialogs = std::make_unique<engine::ui::Dialogs>(*engine);
        harness = std::make_unique<engine::harness::Harness>(*engine, *dialogs);
    }
    engine::Log log;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::ui::Dialogs> dialogs;
    std::unique_ptr<engine::harness::Harness> harness;
};

// Steps that take no more than a few frames and write no files.
bool cheap(const Json& step) {
    for (const char* timed : {"frames", "wait", "within"})
        if (step.contains(timed) && step[timed].is_number() && step[timed].get<double>() > 100)
            return false;
    return !step.contains("screenshot");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    static Game game;
    auto parsed =
        engine::harness::parseScript(std::string_view(reinterpret_cast<const char*>(bytes), size));
    if (!parsed.script) {
        if (parsed.error.empty() || parsed.errorLine < 1) abort();  // refusals name the line
        return 0;
    }
    for (const auto& step : parsed.script->steps) {
        if (!game.harness->checkStep(step.step).empty() || !cheap(step.step)) continue;
        game.harness->runStep(step.step);
    }
    while (game.dialogs->dismissAlert()) {
    }
    return 0;
}
