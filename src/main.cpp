// skidline: reads the command line, picks the platform, puts the app together (app::Runtime)
// with the game's modules and starts it, then runs a script through the harness or the frame
// loop until the app is asked to quit.
//
//   skidline [--window WxH] [--renderer auto|software|opengl] [--data-dir DIR] [--assets DIR]
//            [--seed N]
//   skidline --headless|--offscreen [--seed N] [--data-dir DIR] [--assets DIR]
//            [--script FILE] [--trace FILE] [--frames N]
//   skidline --version | --help

#include "app/runtime.h"
#include "engine/harness/harness.h"
#include "engine/harness/platform_choice.h"
#include "engine/harness/script.h"
#include "engine/system/log.h"
#include "engine/system/paths.h"
#include "race/module.h"
#include "screens/register_scenes.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace skidline;
using engine::harness::kAllStepsRan;
using engine::harness::kBadScript;
using engine::harness::kStepFailed;

struct Flags {
    bool headless = false, offscreen = false;
    std::string window = "1280x720";
    std::string renderer = "auto";
    std::optional<uint64_t> seed;
    std::string dataDir, assets, script, trace;
    std::optional<long> frames;

    bool virtualClock() const { return headless || offscreen; }
};

struct Size {
    int width = 0, height = 0;
};

std::optional<Size> parseSize(const std::string& text) {
    Size size;
    char x = 0, rest = 0;
    std::istringstream in(text);
    if (!(in >> size.width >> x >> size.height) || x != 'x' || in >> rest) return std::nullopt;
    if (size.width < 16 || size.height < 16 || size.width > 16384 || size.height > 16384)
        return std::nullopt;
    return size;
}

fs::path executableFolder(const char* argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) self = fs::absolute(argv0, error);
    return self.parent_path();
}

// The `assets` folder beside the executable, else the installed one.
std::optional<fs::path> defaultAssetRoot(const char* argv0) {
    const fs::path folder = executableFolder(argv0);
    for (const fs::path& candidate : {folder / "assets", folder / "../share/skidline/assets"}) {
        std::error_code error;
        if (fs::is_directory(candidate, error)) return fs::weakly_canonical(candidate, error);
    }
    return std::nullopt;
}

engine::harness::PlatformChoice platformChoice(const Flags& flags, Size size) {
    using engine::harness::PlatformKind;
    auto kind = flags.headless    ? PlatformKind::Headless
                : flags.offscreen ? PlatformKind::Offscreen
                                  : PlatformKind::Window;
    return {kind, size.width, size.height,
            engine::harness::rendererKindNamed(flags.renderer)
                .value_or(engine::harness::RendererKind::Auto)};
}

// Set by SIGINT/SIGTERM; the frame loop then ends the app as if its window were closed, so
// the profile is saved. (A signal handler can only reach a flag like this one.)
std::atomic<bool> stopRequested{false};

void requestStop(int) {
    stopRequested = true;
}

// Without a script: the window until it closes; headless, --frames N frames, or else real-time
// paced frames until Ctrl+C (a virtual clock running flat out would only burn the CPU).
void runWithoutScript(app::Game& game, const Flags& flags) {
    engine::Engine& engine = game.engine;
    std::signal(SIGINT, requestStop);
    std::signal(SIGTERM, requestStop);
    auto stopIfAsked = [&engine] {
        if (stopRequested.exchange(false)) engine.requestQuit();
    };
    if (flags.frames) {
        for (long frame = 0; frame < *flags.frames && !engine.quitRequested(); ++frame) {
            stopIfAsked();
            engine.step();
        }
        game.goingAway();
        return;
    }
    if (flags.headless)
        engine.log().say(
            "skidline: running headless until interrupted (Ctrl+C); --script FILE or --frames N "
            "stop by themselves");
    while (!engine.quitRequested()) {
        stopIfAsked();
        engine.step();
        if (flags.headless) std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    game.goingAway();
}

int runScript(engine::harness::Harness& harness, const engine::harness::Script& script,
              const Flags& flags, engine::Log& log) {
    if (flags.trace.empty()) return harness.run(script, std::cout);
    std::ofstream trace(flags.trace, std::ios::trunc);
    if (!trace) {
        log.say("skidline: cannot write the trace {}", flags.trace);
        return kBadScript;
    }
    return harness.run(script, trace);
}

int run(const Flags& flags, const char* argv0) {
    engine::Log log;
    const auto size = parseSize(flags.window);
    if (!size) {
        log.say("skidline: --window takes WIDTHxHEIGHT in pixels, like 1280x720");
        return kBadScript;
    }
    // Read the whole script first: a bad line anywhere stops the run before it starts.
    std::optional<engine::harness::Script> script;
    if (!flags.script.empty()) {
        auto parsed = engine::harness::loadScript(flags.script);
        if (!parsed.script) {
            if (parsed.errorLine)
                log.say("script line {}: {}", parsed.errorLine, parsed.error);
            else
                log.say("skidline: {}", parsed.error);
            return kBadScript;
        }
        script = std::move(parsed.script);
    }
    std::optional<fs::path> assets =
        flags.assets.empty() ? defaultAssetRoot(argv0) : std::optional<fs::path>(flags.assets);
    if (!assets || !fs::is_directory(*assets)) {
        log.say("skidline: no asset folder {}; pass --assets DIR",
                assets ? assets->string() : "beside the executable");
        return kStepFailed;
    }
    auto dataFolder = engine::documentsFolder(
        log, flags.dataDir.empty() ? std::nullopt : std::optional<fs::path>(flags.dataDir));
    if (!dataFolder) return kStepFailed;

    auto platform = engine::harness::openPlatform(log, platformChoice(flags, *size));
    if (!platform) {
        log.say(
            "skidline: no display could be opened. To run without one: skidline --headless "
            "[--script FILE]");
        return kStepFailed;
    }
    // A fixed seed where runs must repeat; a fresh one for play.
    const uint64_t seed = flags.seed.value_or(flags.virtualClock() ? 1 : std::random_device{}());
    app::Runtime runtime(log, {.platform = std::move(platform),
                               .assets = *assets,
                               .documents = *dataFolder,
                               .seed = seed});
    // Every screen the game can be in; the engine's showcase stays reachable for scripts
    // ({"goto": "showcase"}).
    runtime.start({screens::module(), race::module(), app::showcaseModule()});
    if (script) return runScript(runtime.harness(), *script, flags, log);
    runWithoutScript(runtime.game(), flags);
    return kAllStepsRan;
}

}  // namespace

int main(int argc, char** argv) {
    Flags flags;
    CLI::App app{"Skidline, a top-down car racing game."};
    auto* headless =
        app.add_flag("--headless", flags.headless,
                     "no window and no sound, on a virtual clock of 60 frames a second");
    auto* offscreen = app.add_flag("--offscreen", flags.offscreen,
                                   "software rendering without a display, on the virtual clock");
    headless->excludes(offscreen);
    app.add_option("--window", flags.window, "window (or offscreen frame) size, WIDTHxHEIGHT");
    app.add_option("--renderer", flags.renderer,
                   "how the window draws: auto (OpenGL on a graphics card, else software), "
                   "software or opengl")
        ->check(CLI::IsMember({"auto", "software", "opengl"}));
    app.add_option("--seed", flags.seed, "random seed (1 by default with --headless/--offscreen)");
    app.add_option("--data-dir", flags.dataDir, "folder for the profile and other saved files");
    app.add_option("--assets", flags.assets, "the asset folder (Images/, sounds/, ...)");
    auto* script =
        app.add_option("--script", flags.script, "JSON Lines script of harness steps to run");
    app.add_option("--trace", flags.trace, "file for the script's trace (default: stdout)");
    app.add_option("--frames", flags.frames, "run this many frames, then close (as EXIT does)")
        ->check(CLI::PositiveNumber)
        ->excludes(script);
    app.set_version_flag("--version", "skidline " SKIDLINE_VERSION);
    app.footer(R"(Controls:
  accelerate      Up or W          gamepad: right trigger or A
  steer           Left/A, Right/D  gamepad: left stick or d-pad
  reverse gear    R                gamepad: X
  pause / back    Escape           gamepad: Start
  fullscreen      F11 or Alt+Enter
  screenshot      S or F12
A click is a touch; on a touch screen the on-screen pedal, arrows and buttons drive.

Your progress (playerData.txt), the leaderboard identity (dreamlo.txt) and screenshots are
kept in the per-user data folder (~/.local/share/skidline/ on Linux) or in --data-dir.)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help exits 0; anything else is bad usage.
        return app.exit(error) == 0 ? 0 : kBadScript;
    }
    return run(flags, argv[0]);
}
