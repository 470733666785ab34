/*
 * Sorts a level's bodies into the groups of a reach::Scene and words the faults of a
 * reach::Region. sceneOf takes each object through bodyShapes and files it by layer, name and
 * solidity. sealFaults comes after, once a region has been worked out, and needs nothing from the
 * level.
 */
#include "trackgen/track_seal.h"

#include <fmt/format.h>

#include "trackgen/asset_table.h"
#include "trackgen/outline.h"
#include "tracks/level_keys.h"

namespace skidline::trackgen {
namespace {

namespace keys = tracks::keys;

reach::Point point(Vec2 v) {
    return {v.x, v.y};
}

// One shape per fixture of the object's body, in level coordinates.
std::vector<reach::Shape> bodyShapes(const LevelObject& o) {
    const AssetEntry& asset = findAsset(o.asset);
    Pose pose{{double(o.x), double(o.y)}, double(o.rotation), o.xScale, o.yScale};
    std::vector<reach::Shape> shapes;
    for (auto& s : asset.physics.shapes) {
        reach::Shape shape;
        // A round body is scaled by xScale alone and stands on the object's centre.
        if (s.bodyShape == "Round") {
            shape.centre = point(pose.centre);
            shape.radius = s.radius * o.xScale;
        } else if (s.bodyShape == "Polygon") {
            for (size_t i = 0; i + 1 < s.vertices.size(); i += 2)
                shape.polygon.push_back(point(pose.toLevel({s.vertices[i], s.vertices[i + 1]})));
        } else {
            // Uses the object's width and height as they stand, without the scale.
            for (auto& p : outlineOf(pose.centre, o.rotation, o.width, o.height))
                shape.polygon.push_back(point(p));
        }
        shapes.push_back(shape);
    }
    return shapes;
}

void append(std::vector<reach::Shape>& to, std::vector<reach::Shape> from) {
    to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

reach::Scene sceneOf(const Level& level) {
    reach::Scene scene;
    scene.start = {double(level.track->start.x), double(level.track->start.y)};
    // The front of layer 4 is taken as the first waypoint, so the layer must not be empty.
    const auto& p1 = level.layers[4].front();
    scene.firstWaypoint = {double(p1.x), double(p1.y)};
    for (auto& o : level.layers[1]) append(scene.others, bodyShapes(o));
    for (auto& o : level.layers[2]) {
        const AssetEntry& asset = findAsset(o.asset);
        // The names are tested before solidity, so the unlock bar and the finish line never become
        // solids, while the blockade is one whatever its asset says.
        if (o.name == keys::kUnlockBar)
            append(scene.unlock, bodyShapes(o));
        else if (o.name == keys::kFinishLine)
            append(scene.finish, bodyShapes(o));
        else if (o.name == keys::kBlockade || isSolid(asset))
            append(scene.solids, bodyShapes(o));
        else
            append(scene.others, bodyShapes(o));
    }
    return scene;
}

// The two tests are independent, so both faults can be listed; an empty list means neither was
// found.
std::vector<std::string> sealFaults(const reach::Region& region) {
    std::vector<std::string> faults;
    if (region.touchesFinish)
        faults.push_back(fmt::format(
            "a car from the start reaches the finish line round the blockade, at ({:.0f}, {:.0f})",
            region.finishTouchedAt.x, region.finishTouchedAt.y));
    if (!region.holdsFirstWaypoint)
        faults.push_back("a car from the start cannot reach the first waypoint");
    return faults;
}

}  // namespace skidline::trackgen
