/*
 * Turns layouts into finished levels and reports on them. A build reads the layout, lays the track
 * into a plan, adds walls, barriers and obstacles to that plan, composes the level from it and
 * finally measures what a car can reach. The order matters, because each stage works on what the
 * earlier ones left. Without a problem list the first fault ends the build with an exception; with
 * one, some faults are collected and the build goes on.
 */
#include "trackgen/generator.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "trackgen/asset_table.h"
#include "trackgen/layout.h"
#include "trackgen/level_writer.h"
#include "trackgen/outline.h"
#include "trackgen/scenery.h"
#include "trackgen/track_builder.h"
#include "trackgen/track_seal.h"

namespace skidline::trackgen {
namespace {

// Share of the loop, in percent from p1, at the loop point nearest to p.
double shareOf(const std::vector<Vec2>& loop, Vec2 p, double total) {
    // Projects p onto each segment and keeps the nearest hit; walked is the length of the segments
    // already passed. On a square loop with sides of 100, a point beside the middle of the second
    // side gives (100 + 0.5 * 100) / 400 = 37.5.
    double best = std::numeric_limits<double>::max(), share = 0, walked = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        Vec2 a = loop[i], b = loop[(i + 1) % loop.size()];
        double len = length(b - a);
        // Clamping makes a point beyond either end count as the corner itself. Neighbouring loop
        // points must differ, since their squared distance is the divisor.
        double t = std::clamp(dot(p - a, b - a) / (len * len), 0.0, 1.0);
        double d = length(p - (a + (b - a) * t));
        // The strict comparison keeps the first of equally near hits, so a point on p1 gives 0 and
        // not the 100 of the closing segment.
        if (d < best) best = d, share = (walked + t * len) / total * 100;
        walked += len;
    }
    return share;
}

void addWalls(TrackPlan& plan, const Layout& layout) {
    for (auto& w : layout.walls) {
        // A wall without an obstacle key becomes a bar that uses the axis; one with a key becomes
        // an obstacle that uses the rotation and takes its size from the asset table.
        if (w.obstacle.empty()) {
            plan.bars.push_back({w.at, w.axis, true});
            continue;
        }
        const AssetEntry& asset = findAsset(w.obstacle);
        // Rounds before wrapping, so 359.6 ends as 0 and not as 360.
        plan.obstacles.push_back(
            {asset.key, {w.at, wrapDegrees(std::round(w.rotation))}, asset.width, asset.height});
    }
}

}  // namespace

BuiltTrack buildTrack(const std::filesystem::path& layoutsDir, int number,
                      std::vector<std::string>* problems) {
    // Track numbers count from 1, so the catalogue must hold track n at index n - 1. This lookup
    // stands outside the try block, so its error does not carry the layout's file name.
    const TrackEntry& track = kTracks.at(number - 1);
    auto file = layoutsDir / ("track" + std::to_string(number) + ".json");
    try {
        Layout layout = readLayout(file);
        BuiltTrack built;
        built.plan = layTrack(layout, track, problems);
        // The walls go in before barriers and obstacles, so both later steps receive a plan that
        // already holds them.
        addWalls(built.plan, layout);
        // In a strict build the exception passes through to the outer handler. In a draft its
        // message is noted and the next step still runs on the plan as the failed step left it.
        auto attempt = [&](auto&& work) {
            if (!problems) return work();
            try {
                work();
            } catch (const std::exception& e) {
                problems->push_back(e.what());
            }
        };
        attempt([&] { assignBarriers(built.plan, track, problems != nullptr); });
        attempt([&] { scatterObstacles(built.plan, layout, track); });
        // Not wrapped in attempt: if no level can be composed there is nothing to measure, so even
        // a draft ends here.
        built.level = composeLevel(built.plan, track);
        built.region = reach::reachRegion(sceneOf(built.level));
        for (auto& fault : sealFaults(built.region)) {
            // A strict build stops at the first fault, while a draft lists them all.
            if (!problems) throw std::runtime_error(fault);
            problems->push_back(fault);
        }
        return built;
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

std::map<std::string, std::string> levelFiles(const std::filesystem::path& layoutsDir) {
    std::map<std::string, std::string> files;
    // Every track is built without a problem list, so one bad layout throws and no files are
    // returned at all.
    files["assets.json"] = assetTableText();
    for (auto& track : kTracks)
        files[std::string(track.level) + ".json"] =
            levelText(buildTrack(layoutsDir, track.number).level);
    return files;
}

std::vector<std::string> describe(const BuiltTrack& built) {
    const TrackEntry& t = *built.level.track;
    std::vector<Vec2> loop;
    // Layer 4 holds the waypoints in driving order, so the first one is p1. Further down, layer 1
    // is counted as road and layer 2 as objects.
    for (auto& o : built.level.layers[4]) loop.push_back({double(o.x), double(o.y)});
    double total = 0, shortest = std::numeric_limits<double>::max(), longest = 0;
    size_t shortestAt = 0, longestAt = 0;
    for (size_t i = 0; i < loop.size(); ++i) {
        // The modulo adds the closing stretch back to p1. Positions are stored from 1, so with 20
        // waypoints "from p20" means the gap between p20 and p1.
        double d = length(loop[(i + 1) % loop.size()] - loop[i]);
        total += d;
        if (d < shortest) shortest = d, shortestAt = i + 1;
        if (d > longest) longest = d, longestAt = i + 1;
    }
    double inf = std::numeric_limits<double>::max();
    // Starts inside out, so the first outline point sets all four bounds. Outlines of the rotated
    // objects are used, not their centres, so the span includes their full extent.
    double left = inf, top = inf, right = -inf, bottom = -inf;
    for (auto& layer : built.level.layers)
        for (auto& o : layer)
            for (auto& p : outlineOf({double(o.x), double(o.y)}, o.rotation, o.width, o.height)) {
                left = std::min(left, p.x), right = std::max(right, p.x);
                top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            }
    auto spot = [](auto s) { return Vec2{double(s.x), double(s.y)}; };
    Vec2 start = spot(t.start);
    std::vector<std::string> lines;
    // The percentages are signed deviations from the catalogue: a loop of 2100 where 2000 is
    // wanted shows +5.0 %.
    lines.push_back(
        fmt::format("{}: {} waypoints (want {}), loop {:.0f} (want {:.0f}, {:+.1f} %), "
                    "neighbours {:.0f} (from p{}) to {:.0f} (from p{})",
                    t.level, loop.size(), t.waypoints, total, t.loopLength,
                    (total / t.loopLength - 1) * 100, shortest, shortestAt, longest, longestAt));
    lines.push_back(
        fmt::format("  span {:.0f} x {:.0f} (want {} x {}: {:+.1f} %, {:+.1f} %), box "
                    "{:.0f} {:.0f}, turning {:.0f}",
                    right - left, bottom - top, t.spanWidth, t.spanHeight,
                    ((right - left) / t.spanWidth - 1) * 100,
                    ((bottom - top) / t.spanHeight - 1) * 100, left, top, built.plan.turning));
    // Each measured share is followed by the catalogue's in brackets. The opponent's position is
    // stored relative to the start, hence the sum.
    lines.push_back(fmt::format(
        "  shares: unlock {:.1f} ({}), finish {:.1f} ({}), blockade {:.1f} ({}), start {:.1f} "
        "({}), "
        "opponent {:.1f} ({})",
        shareOf(loop, spot(t.unlock), total), t.shares.unlock, shareOf(loop, spot(t.finish), total),
        t.shares.finish, shareOf(loop, spot(t.blockade), total), t.shares.blockade,
        shareOf(loop, start, total), t.shares.start,
        shareOf(loop, start + spot(t.opponentOffset), total), t.shares.opponent));
    auto count = [&](const std::vector<LevelObject>& layer, std::string_view asset) {
        return std::count_if(layer.begin(), layer.end(), [&](auto& o) { return o.asset == asset; });
    };
    std::string road, objects;
    for (size_t i = 0; i < kRoadAssets.size(); ++i) {
        long n = count(built.level.layers[1], kRoadAssets[i]);
        // Lists just the assets whose number is off, as found/wanted: five placed where six are
        // wanted adds "5/6" after the key. The catalogue's counts must stand in the same order as
        // kRoadAssets.
        if (n != t.roadPieces[i])
            road += fmt::format(" {} {}/{}", kRoadAssets[i], n, t.roadPieces[i]);
    }
    for (size_t i = 0; i < kObstacleAssets.size(); ++i) {
        long n = count(built.level.layers[2], kObstacleAssets[i]);
        if (n != t.obstacles[i])
            objects += fmt::format(" {} {}/{}", kObstacleAssets[i], n, t.obstacles[i]);
    }
    lines.push_back(fmt::format("  road pieces {} (want {}){}, objects {} (want {}){}",
                                built.level.layers[1].size(), t.roadObjects, road,
                                built.level.layers[2].size(), t.obstacleObjects + 3, objects));
    const reach::Region& region = built.region;
    // The capitals mark the outcomes that need the author's attention: a finish line within reach
    // or a first waypoint that is not.
    lines.push_back(fmt::format(
        "  reach from the start: {:.2f} million square units, finish line {}, first waypoint {}, "
        "unlock bar after {:.0f} units ({:.0f} % of the loop)",
        region.area / 1e6, region.touchesFinish ? "TOUCHED" : "out of reach",
        region.holdsFirstWaypoint ? "reached" : "NOT REACHED", region.drivingToUnlock,
        region.drivingToUnlock / total * 100));
    return lines;
}

}  // namespace skidline::trackgen
