/*
 * Goes through a level's requirements one by one and stops at the first that fails, so one problem
 * is reported at a time. The helpers share a convention: an empty string means the check passed,
 * other text is the problem, which firstLack hands on unchanged. whatARaceLacks then puts the
 * level's name in front. The level is only read.
 */
#include "tracks/race_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace skidline::tracks {

namespace {

constexpr int kLeastWaypoints = 3;
// Waypoints closer together than this, all of them, are no loop to drive round.
constexpr float kLeastWaypointSpread = 100;

// The object, with a body the cars pass through and that reports their contacts.
std::string passableLine(const Level& level, std::string_view layer, std::string_view name) {
    auto object = level.findLayerObject(layer, name);
    if (!object) return fmt::format("layer \"{}\" has no \"{}\"", layer, name);
    if (!object->body) return fmt::format("\"{}\" has no body", name);
    // The flag may sit on the body or on one of its fixtures; either counts.
    bool sensor = object->body->isSensor;
    for (const auto& fixture : object->body->fixtures) sensor = sensor || fixture.isSensor;
    if (!sensor) return fmt::format("\"{}\" is solid: the cars could not pass it", name);
    return {};
}

// Starts at layer 2, so the first layer may be empty or hold unnamed objects. Objects are numbered
// from 1 in the message.
std::string unnamedOrEmptyLayers(const Level& level) {
    for (int index = 2; index <= level.layerCount(); ++index) {
        const Layer& layer = *level.layer(index);
        if (layer.objects.empty()) return fmt::format("layer \"{}\" is empty", layer.name);
        for (size_t i = 0; i < layer.objects.size(); ++i)
            if (layer.objects[i]->name.empty())
                return fmt::format("object {} of layer \"{}\" has no name", i + 1, layer.name);
    }
    return {};
}

std::string waypoints(const Level& level) {
    const Layer* path = level.layer("path");
    // A missing "path" layer counts as 0 waypoints and gets the same message as a short one.
    const int count = path ? static_cast<int>(path->objects.size()) : 0;
    if (count < kLeastWaypoints)
        return fmt::format("{} waypoints, fewer than {}", count, kLeastWaypoints);
    float left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    // The opponent looks its waypoints up as "p1" to "pN".
    for (int k = 1; k <= count; ++k) {
        // The names must run without a gap: four objects named p1, p2, p3 and p5 fail at "p4".
        std::string name = fmt::format("p{}", k);
        if (auto problem = passableLine(level, "path", name); !problem.empty()) return problem;
        const auto& shown = *level.findLayerObject("path", name)->shown;
        left = std::min(left, shown.x);
        right = std::max(right, shown.x);
        top = std::min(top, shown.y);
        bottom = std::max(bottom, shown.y);
    }
    // Measures the longer side of the box round all waypoints: 99 wide and 50 high is refused, a
    // straight row 100 long passes.
    if (std::max(right - left, bottom - top) < kLeastWaypointSpread)
        return fmt::format("the {} waypoints are all at one spot", count);
    return {};
}

std::string firstLack(const Level& level) {
    if (level.layerCount() != 6) return "it does not have its six layers";
    if (level.world.gravityX != 0 || level.world.gravityY != 0)
        return fmt::format("its gravity is ({}, {}), not none", level.world.gravityX,
                           level.world.gravityY);
    if (auto problem = unnamedOrEmptyLayers(level); !problem.empty()) return problem;
    if (!level.findLayerObject("player", "player_coord"))
        return "layer \"player\" has no \"player_coord\"";
    if (!level.findLayerObject("enemy", "enemy")) return "layer \"enemy\" has no \"enemy\"";
    for (std::string_view line : {"finish", "unlock"})
        if (auto problem = passableLine(level, "objects", line); !problem.empty()) return problem;
    return waypoints(level);
}

}  // namespace

std::string whatARaceLacks(const Level& level) {
    std::string lack = firstLack(level);
    return lack.empty() ? lack : fmt::format("level {}: {}", level.name(), lack);
}

}  // namespace skidline::tracks
