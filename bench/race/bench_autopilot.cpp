// What the autopilot costs, in races opened as the app opens them:
//
// - AutopilotDrive: the autopilot's work of a frame over the frames of a race on track 4 with
//   car 1, fed what the race handed it in each frame, against the car model's driving step of
//   the same frames (the least a frame of driving costs).
//
// And its map of where the car can drive, on every track:
// - DriveMapBuild: making the map from the level's solids, against loading the level itself
//   (the race's own start-up work) measured in the same run. Counter: the map's bytes.
// - DriveRoute: planning the drive back to the road ahead from 450 units off the road beside
//   every seventh waypoint, against the same count of plain scans of the map's cells row by
//   row over the search's first window (the least any search of that window costs). The
//   search goes on as the autopilot runs it, a frame's share of cells at a time: counters
//   give the dearest search, the dearest frame's share and the most frames one took.

#include "engine/platform/headless/headless_platform.h"
#include "race/autopilot.h"
#include "race/drive_map.h"
#include "race/drive_route.h"
#include "race_run.h"
#include "thread_cpu.h"
#include "tracks/level_loader.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace skidline::race {
namespace {

constexpr int kCellsPerFrame = 1500;  // as the autopilot searches

double msSince(double start) {
    return threadCpuMs() - start;
}

std::vector<Point> loopOf(RaceScene& race) {
    std::vector<Point> loop = race.waypointLoop();
    const Point origin = loop[0];
    for (Point& p : loop) p = {p.x - origin.x, p.y - origin.y};
    return loop;
}

// What the race handed the autopilot in one frame.
struct FrameInput {
    double dt = 0;
    Pose pose;
    PlayerCar car{content::Ratings{}};
    std::vector<Point> loop;
};

struct RecordedRace {
    std::vector<FrameInput> frames;
    std::shared_ptr<const DriveMap> map;  // as the race hands it to the autopilot
};

RecordedRace recordRace(int frames) {
    RaceRun run([](engine::Log& log) { return std::make_unique<engine::HeadlessPlatform>(log); },
                {4, 1, 1});
    RecordedRace recorded;
    std::vector<FrameInput>& out = recorded.frames;
    run.startDriving();
    if (run.ready())
        recorded.map = std::make_shared<DriveMap>(
            driveMapOf(*run.game->myLevel, run.game->physics, run.race()->waypointLoop()[0]));
    while (run.ready() && static_cast<int>(out.size()) < frames) {
        RaceScene& race = *run.race();
        const engine::DisplayObject& shown = *race.playerCar();
        out.push_back({race.frameDelta() > 0 ? race.frameDelta() : 1000.0 / 60,
                       {shown.x, shown.y, shown.rotation},
                       race.car(),
                       race.waypointLoop()});
        run.engine->step();
    }
    return recorded;
}

void BM_AutopilotDrive(benchmark::State& state) {
    static const RecordedRace race = recordRace(3000);
    const std::vector<FrameInput>& frames = race.frames;
    if (frames.empty()) return state.SkipWithError("no race");
    double driveMs = 0, carMs = 0;
    for (auto _ : state) {
        Autopilot autopilot;
        autopilot.useMap(race.map, [] { return true; });
        PlayerCar held{content::Ratings{}};
        CarControls controls(held.flags);
        double start = threadCpuMs();
        for (const FrameInput& frame : frames)
            autopilot.drive(frame.dt, frame.pose, frame.car, frame.loop, controls);
        const double ms = msSince(start);
        driveMs += ms;
        start = threadCpuMs();
        for (const FrameInput& frame : frames) {
            PlayerCar car = frame.car;
            Pose pose = frame.pose;
            car.drive(frame.dt, true, false, pose);
            benchmark::DoNotOptimize(pose);
        }
        carMs += msSince(start);
        state.SetIterationTime(ms / 1000);
    }
    const double n = static_cast<double>(state.iterations() * frames.size());
    state.counters["drive_us"] = 1000 * driveMs / n;
    state.counters["car_us"] = 1000 * carMs / n;
    state.counters["ratio"] = driveMs / carMs;
}
BENCHMARK(BM_AutopilotDrive)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_DriveMapBuild(benchmark::State& state) {
    RaceRun run([](engine::Log& log) { return std::make_unique<engine::HeadlessPlatform>(log); },
                {static_cast<int>(state.range(0)), 1, 1});
    if (!run.ready()) return state.SkipWithError("no race");
    RaceScene& race = *run.race();
    const Point origin = race.waypointLoop()[0];
    double mapMs = 0, levelMs = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        double start = threadCpuMs();
        const DriveMap map = driveMapOf(*run.game->myLevel, run.game->physics, origin);
        mapMs += msSince(start);
        bytes = map.bytes();
        start = threadCpuMs();
        tracks::LevelLoader loader(run.game->engine, run.game->physics);
        auto scratch = engine::Group::make();
        tracks::OpenedLevel opened = loader.openLevel(run.game->myLevel->name(), scratch);
        levelMs += msSince(start);
        if (opened) opened.level->closeLevel();
        state.SetIterationTime(mapMs / 1000);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["map_ms"] = mapMs / n;
    state.counters["level_ms"] = levelMs / n;
    state.counters["ratio"] = mapMs / levelMs;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_DriveMapBuild)
    ->DenseRange(1, 5)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_DriveRoute(benchmark::State& state) {
    RaceRun run([](engine::Log& log) { return std::make_unique<engine::HeadlessPlatform>(log); },
                {static_cast<int>(state.range(0)), 1, 1});
    if (!run.ready()) return state.SkipWithError("no race");
    RaceScene& race = *run.race();
    const DriveMap map = driveMapOf(*run.game->myLevel, run.game->physics, race.waypointLoop()[0]);
    const std::vector<Point> loop = loopOf(race);
    std::vector<Point> spots;
    std::vector<std::vector<RouteGoal>> goals;
    for (size_t i = 0; i < loop.size(); i += 7) {
        const Point a = loop[i], b = loop[(i + 1) % loop.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        for (int side : {1, -1}) {
            spots.push_back(
                {a.x + side * 450 * (b.y - a.y) / length, a.y - side * 450 * (b.x - a.x) / length});
            std::vector<RouteGoal> ahead;
            double along = 0;
            for (size_t k = 1; k <= 4; ++k) {
                const Point w = loop[(i + k) % loop.size()];
                ahead.push_back({w, along});
                along += 600;
            }
            goals.push_back(ahead);
        }
    }
    double routeMs = 0, scanMs = 0, worstMs = 0, worstStepMs = 0;
    int found = 0, mostSteps = 0;
    volatile int sink = 0;
    for (auto _ : state) {
        found = 0;
        for (size_t s = 0; s < spots.size(); ++s) {
            double start = threadCpuMs();
            RouteSearch search(map, spots[s], goals[s], false);
            double ms = msSince(start);
            int steps = 0;
            while (search.state() == RouteSearch::State::Searching) {
                const double stepStart = threadCpuMs();
                search.advance(kCellsPerFrame);
                const double stepMs = msSince(stepStart);
                worstStepMs = std::max(worstStepMs, stepMs + (steps == 0 ? ms : 0));
                ms += stepMs;
                ++steps;
            }
            found += search.state() == RouteSearch::State::Found;
            mostSteps = std::max(mostSteps, steps);
            routeMs += ms;
            worstMs = std::max(worstMs, ms);
            start = threadCpuMs();
            // 120 cells either way round the spot: about the first window's size.
            const DriveMap::Cell c = map.cellOf(spots[s]);
            int open = 0;
            for (int r = c.row - 120; r <= c.row + 120; ++r)
                for (int col = c.column - 120; col <= c.column + 120; ++col)
                    open += map.drivable(DriveMap::Cell{col, r}, false);
            sink = sink + open;
            scanMs += msSince(start);
        }
        state.SetIterationTime(routeMs / 1000);
    }
    const double n = static_cast<double>(state.iterations() * spots.size());
    state.counters["route_ms"] = routeMs / n;
    state.counters["scan_ms"] = scanMs / n;
    state.counters["ratio"] = routeMs / scanMs;
    state.counters["worst_ms"] = worstMs;
    state.counters["worst_frame_ms"] = worstStepMs;
    state.counters["most_frames"] = mostSteps;
    state.counters["found"] = found;
    state.counters["spots"] = static_cast<double>(spots.size());
}
BENCHMARK(BM_DriveRoute)
    ->DenseRange(1, 5)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace skidline::race

BENCHMARK_MAIN();
