// A soak of whole races: N two-lap races in one game, one process, on every track and tier in
// turn (and every car), the autopilot driving, on the headless platform. After each race the
// profile is checked against the reward rules (new best time: the time cut to tenths and 1000
// coins; first win of mission m: 5000 + 500 m coins and mission m + 1 unlocked; nothing
// else), and the process's memory is read.
//
//   bench_race_soak [RACES]    (15 by default: each track at each tier once)
//
// Prints one line per race and a summary; exits 1 when a race did not finish within ten
// minutes of race time or a reward was wrong.

#include "engine/platform/headless/headless_platform.h"
#include "race_run.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace skidline::race {
namespace {

constexpr double kMostRaceMs = 600000;  // far beyond two laps on any track

// The process's resident memory now and at its peak, in MB.
struct Memory {
    double now = 0, peak = 0;
};
Memory memory() {
    Memory m;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) m.now = std::stod(line.substr(6)) / 1024;
        if (line.rfind("VmHWM:", 0) == 0) m.peak = std::stod(line.substr(6)) / 1024;
    }
    return m;
}

struct Outcome {
    bool finished = false, won = false;
    double seconds = 0;  // the race time as the best-time rule cuts it
    std::string fault;   // empty when the rewards were right
};

// What the profile must hold after the race, from what it held before.
std::string checkRewards(const app::PlayerData& before, const app::PlayerData& after,
                         const Outcome& race, int track, int mission) {
    long long coins = before.coins;
    double best = before.best[static_cast<size_t>(track)];
    const size_t next = static_cast<size_t>(mission + 1);
    int unlocked = before.var[next];
    if (race.finished && race.seconds < best) {
        best = race.seconds;
        coins += 1000;
    }
    if (race.won) {
        if (unlocked == 0) coins += 5000 + 500 * mission;
        unlocked = 1;
    }
    std::string fault;
    if (after.coins != coins)
        fault += " coins " + std::to_string(after.coins) + " not " + std::to_string(coins) + ";";
    if (after.best[static_cast<size_t>(track)] != best) fault += " wrong best time;";
    if (after.var[next] != unlocked) fault += " wrong unlock;";
    return fault;
}

Outcome raceOnce(RaceRun& run, int track, int tier, int car) {
    app::Game& game = *run.game;
    app::PlayerData& p = game.playerData;
    p.trackchosen = track;
    p.difficulty = tier;
    p.chosen = car;
    if (!run.race()) game.engine.scenes().gotoScene("play");
    const app::PlayerData before = p;
    const int mission = game.edit.max_missions * (tier - 1) + track;

    Outcome outcome;
    if (!run.ready()) {
        outcome.fault = " the race did not open;";
        return outcome;
    }
    run.startDriving();
    const double start = run.engine->now();
    while (run.race() && !run.race()->rules()->raceOver && run.engine->now() - start < kMostRaceMs)
        run.engine->step();
    if (run.race() && run.race()->rules()->raceOver) {
        outcome.finished = true;
        outcome.won = !run.race()->rules()->enemyFinished;
        outcome.seconds = std::floor(run.race()->hud().raceTime / 100) / 10;
    }
    // Out of the race into track selection (3500 ms after the finish; by hand when stuck).
    if (!outcome.finished) game.engine.scenes().gotoScene("tracks");
    while (run.race()) run.engine->step();
    run.engine->step();
    // The rate prompt, when due, waits over track selection; answering it is not raced here.
    while (run.game->dialogs.dismissAlert()) {
    }
    outcome.fault = outcome.finished ? checkRewards(before, p, outcome, track, mission)
                                     : " not finished within ten minutes;";
    return outcome;
}

double wallMsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

}  // namespace
}  // namespace skidline::race

int main(int argc, char** argv) {
    using namespace skidline::race;
    const int races = argc > 1 ? std::atoi(argv[1]) : 15;
    if (races < 1) {
        std::fprintf(stderr, "bench_race_soak [RACES]: RACES is a positive count\n");
        return 2;
    }
    auto headless = [](skidline::engine::Log& log) {
        return std::make_unique<skidline::engine::HeadlessPlatform>(log);
    };
    RaceRun run(headless, {1, 1, 1});
    const Memory first = memory();
    int faults = 0, wins = 0;
    double raceSeconds = 0, wallMs = 0, firstAfter = 0, peak = 0;
    std::printf("race track tier car   result  time_s  wall_ms  rss_MB  peak_MB\n");
    for (int i = 0; i < races; ++i) {
        const int track = i % 5 + 1, tier = (i / 5) % 3 + 1, car = i % 11 + 1;
        const auto start = std::chrono::steady_clock::now();
        Outcome outcome = raceOnce(run, track, tier, car);
        const double ms = wallMsSince(start);
        const Memory m = memory();
        if (i == 0) firstAfter = m.now;
        peak = m.peak;
        wallMs += ms;
        raceSeconds += outcome.seconds;
        wins += outcome.won;
        faults += !outcome.fault.empty();
        std::printf("%4d %5d %4d %3d %8s %7.1f %8.0f %7.1f %8.1f%s\n", i + 1, track, tier, car,
                    !outcome.finished ? "STUCK"
                    : outcome.won     ? "won"
                                      : "lost",
                    outcome.seconds, ms, m.now, m.peak, outcome.fault.c_str());
    }
    const Memory last = memory();
    std::printf(
        "\n%d races, %d won, %d faults; race time %.0f s in %.1f s of wall time (%.0fx); "
        "memory %.1f MB before the first race, %.1f MB after it, %.1f MB after the last, "
        "peak %.1f MB\n",
        races, wins, faults, raceSeconds, wallMs / 1000, raceSeconds * 1000 / wallMs, first.now,
        firstAfter, last.now, peak);
    return faults == 0 ? 0 : 1;
}
