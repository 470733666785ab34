// The game in a real window, as a player runs it: each figure comes from a fresh process of
// this program (so peak memory belongs to one scene alone), on whatever display DISPLAY names
// (Xvfb for a machine without one; see run_window_bench.sh).
//
//   bench_window [--renderer auto|software|opengl] [--seconds S]
//
// - race: frames per wall second over S seconds of the race on track 4 with the autopilot
//   driving, CPU seconds per wall second (every thread of the process, the GL rasteriser's
//   included), the mean present time and peak memory.
// - first frame: from starting the process to the title's first frame shown.
// - scenes: peak memory after three seconds of each screen, entered from the title, with what
//   holds it: decoded images, their uploads on the renderer, and rotated copies.
// The baseline is an empty window cleared and presented for the same time with the same
// renderer: the race's CPU and memory over what any window costs here.

#include "engine/display/resources.h"
#include "engine/harness/platform_choice.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "race_run.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace skidline::race {
namespace {

double monotonicMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1000 + static_cast<double>(t.tv_nsec) / 1e6;
}

double cpuSeconds() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// A field of /proc/self/status in MiB (VmHWM: the peak resident memory).
double statusMiB(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stod(line.substr(field.size() + 1)) / 1024;
    return 0;
}

struct Choice {
    std::string renderer = "auto";
    double seconds = 10;
};

engine::harness::RendererKind rendererKind(const std::string& name) {
    return engine::harness::rendererKindNamed(name).value_or(engine::harness::RendererKind::Auto);
}

RaceRun::PlatformMaker windowMaker(const Choice& choice) {
    return [choice](engine::Log& log) {
        return engine::harness::openPlatform(
            log, {engine::harness::PlatformKind::Window, 1280, 720, rendererKind(choice.renderer)});
    };
}

engine::sdl::SdlPlatform* sdlPlatform(RaceRun& run) {
    return dynamic_cast<engine::sdl::SdlPlatform*>(&run.engine->platform());
}

// One line of "name=value" pairs for the parent to read.
void report(const std::map<std::string, double>& figures, const std::string& text = "") {
    std::cout << "figures";
    for (const auto& [name, value] : figures) std::cout << ' ' << name << '=' << value;
    if (!text.empty()) std::cout << " renderer=" << text;
    std::cout << std::endl;
}

std::string rendererLine(RaceRun& run) {
    for (const auto& line : run.log.lines())
        if (line.rfind("renderer:", 0) == 0) {
            std::string compact = line.substr(10);
            for (char& c : compact)
                if (c == ' ') c = '_';
            return compact;
        }
    return "?";
}

// Runs frames as the game's loop does (paced) for `seconds`; frames, CPU, present time.
std::map<std::string, double> runFor(RaceRun& run, double seconds) {
    auto* platform = sdlPlatform(run);
    const double startWall = monotonicMs(), startCpu = cpuSeconds();
    double presentMs = 0;
    int frames = 0;
    while (monotonicMs() - startWall < seconds * 1000) {
        run.engine->step();
        presentMs += platform ? platform->lastPresentMs() : 0;
        ++frames;
    }
    const double wall = (monotonicMs() - startWall) / 1000;
    return {{"fps", frames / wall},
            {"cpu_per_wall", (cpuSeconds() - startCpu) / wall},
            {"cpu_ms_per_frame", (cpuSeconds() - startCpu) * 1000 / frames},
            {"present_ms", presentMs / frames}};
}

// The game's sounds as the mixer holds them once loaded (decoded whole, at the output's
// format); the music is streamed and holds only its decoder. Zero without a sound output.
size_t decodedSoundBytes() {
    size_t bytes = 0;
    if (!Mix_QuerySpec(nullptr, nullptr, nullptr)) return 0;
    for (const char* sound : {"sounds/engine.mp3", "sounds/click.mp3"}) {
        const std::string path = std::string(SKIDLINE_BENCH_ASSETS) + "/" + sound;
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            bytes += chunk->alen;
            Mix_FreeChunk(chunk);
        }
    }
    return bytes;
}

// What holds memory: decoded images, their uploads on the renderer, rotated copies, decoded
// sounds (the music streams). `images_MiB` is what every image in use would take decoded.
void addHolders(RaceRun& run, std::map<std::string, double>& figures) {
    const auto images = run.engine->resources().imageUsage();
    figures["images"] = static_cast<double>(images.count);
    figures["images_MiB"] = static_cast<double>(images.allBytes) / 1048576.0;
    figures["images_decoded_MiB"] = static_cast<double>(images.bytes) / 1048576.0;
    if (auto* platform = sdlPlatform(run)) {
        const auto uploads = platform->renderer().uploads();
        figures["uploads"] = static_cast<double>(uploads.count);
        figures["images_on_renderer_MiB"] = static_cast<double>(uploads.bytes) / 1048576.0;
        const auto& rotated = platform->renderer().rotatedCopies();
        figures["rotated_MiB"] = static_cast<double>(rotated.bytes()) / 1048576.0;
        figures["rotated"] = static_cast<double>(rotated.count());
    }
    figures["sounds_MiB"] = static_cast<double>(decodedSoundBytes()) / 1048576.0;
}

int childRace(const Choice& choice) {
    RaceRun run(windowMaker(choice), {4, 1, 1});
    if (!run.ready()) return std::cerr << "no window or no track 4\n", 1;
    run.startDriving();
    auto figures = runFor(run, choice.seconds);
    figures["peak_MiB"] = statusMiB("VmHWM");
    addHolders(run, figures);
    report(figures, rendererLine(run));
    return 0;
}

// An empty window: cleared and presented, paced the same way.
int childBaseline(const Choice& choice) {
    RaceRun run(windowMaker(choice), {0, 1, 1});
    if (!run.engine) return std::cerr << "no window\n", 1;
    run.engine->stage().root().isVisible = false;
    auto figures = runFor(run, choice.seconds);
    figures["peak_MiB"] = statusMiB("VmHWM");
    report(figures, rendererLine(run));
    return 0;
}

// Prints the time the title's first frame was shown, on the monotonic clock.
int childFirstFrame(const Choice& choice) {
    RaceRun run(windowMaker(choice), {0, 1, 1});
    if (!run.engine) return std::cerr << "no window\n", 1;
    run.engine->step();
    report({{"first_frame_at", monotonicMs()}});
    return 0;
}

int childScene(const Choice& choice, const std::string& scene) {
    RaceRun run(windowMaker(choice), {0, 1, 1});
    if (!run.engine) return std::cerr << "no window\n", 1;
    run.engine->scenes().gotoScene(scene);
    runFor(run, 3);
    std::map<std::string, double> figures{{"peak_MiB", statusMiB("VmHWM")},
                                          {"now_MiB", statusMiB("VmRSS")}};
    addHolders(run, figures);
    report(figures);
    return 0;
}

// Runs this program again as a child and reads its figures; empty when it failed.
std::map<std::string, double> spawnChild(const std::vector<std::string>& args, double& startedAt,
                                         std::string& renderer) {
    std::vector<std::string> all = {"/proc/self/exe"};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    pid_t child = 0;
    startedAt = monotonicMs();
    const bool spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    std::string output;
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    if (!spawned || waitpid(child, &status, 0) < 0 || status != 0) return {};
    std::map<std::string, double> figures;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("figures", 0) != 0) continue;
        std::istringstream pairs(line.substr(7));
        std::string pair;
        while (pairs >> pair) {
            auto eq = pair.find('=');
            if (eq == std::string::npos) continue;
            if (pair.substr(0, eq) == "renderer")
                renderer = pair.substr(eq + 1);
            else
                figures[pair.substr(0, eq)] = std::stod(pair.substr(eq + 1));
        }
    }
    return figures;
}

void printFigures(const std::string& title, const std::map<std::string, double>& figures) {
    std::printf("%-22s", title.c_str());
    for (const auto& [name, value] : figures) std::printf(" %s=%.3f", name.c_str(), value);
    std::printf("\n");
}

int parent(const Choice& choice) {
    const std::vector<std::string> common = {"--renderer", choice.renderer, "--seconds",
                                             std::to_string(choice.seconds)};
    auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), common.begin(), common.end());
        return args;
    };
    double started = 0;
    std::string renderer;
    auto race = spawnChild(with({"--child", "race"}), started, renderer);
    if (race.empty()) return std::cerr << "the race could not run in a window here\n", 1;
    std::printf("renderer: %s\n", renderer.c_str());
    auto baseline = spawnChild(with({"--child", "baseline"}), started, renderer);
    printFigures("race", race);
    printFigures("empty window", baseline);
    if (!baseline.empty())
        std::printf("%-22s cpu_ratio=%.3f\n", "race over empty",
                    race["cpu_per_wall"] / baseline["cpu_per_wall"]);
    auto first = spawnChild(with({"--child", "first-frame"}), started, renderer);
    if (!first.empty())
        std::printf("%-22s launch_to_first_frame_ms=%.1f\n", "title",
                    first["first_frame_at"] - started);
    for (const char* scene : {"menu", "menu2", "garage", "tracks"})
        printFigures(std::string("scene ") + scene,
                     spawnChild(with({"--child", "scene", "--scene", scene}), started, renderer));
    return 0;
}

}  // namespace
}  // namespace skidline::race

int main(int argc, char** argv) {
    using namespace skidline::race;
    Choice choice;
    std::string child, scene;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--renderer" && hasValue)
            choice.renderer = argv[++i];
        else if (arg == "--seconds" && hasValue)
            choice.seconds = std::stod(argv[++i]);
        else if (arg == "--child" && hasValue)
            child = argv[++i];
        else if (arg == "--scene" && hasValue)
            scene = argv[++i];
    }
    if (child.empty()) return parent(choice);
    if (child == "race") return childRace(choice);
    if (child == "baseline") return childBaseline(choice);
    if (child == "first-frame") return childFirstFrame(choice);
    if (child == "scene") return childScene(choice, scene);
    std::cerr << "bench_window: unknown --child " << child << '\n';
    return 2;
}
