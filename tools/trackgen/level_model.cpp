/*
 * Builds the object list of one level out of a track plan and the track's catalogue entry. The
 * pictures go through image(), which looks up their asset, rounds positions and rotations to whole
 * numbers and works out the scales; the start marker has no asset and is filled in by hand. The
 * order of the pushes within a layer is the order levelText() later writes.
 */
#include "trackgen/level_model.h"

#include <cmath>

#include "trackgen/asset_table.h"
#include "tracks/level_keys.h"

namespace skidline::trackgen {
namespace {

namespace keys = tracks::keys;

// These values index Level::layers, so their order has to stay that of keys::kLayerOrder, which
// the writer uses to name the layers.
enum Layer { kRelative, kRoad, kObjects, kEnemy, kPath, kPlayer };

int whole(double v) {
    return int(std::lround(v));
}

LevelObject image(std::string name, const std::string& asset, Vec2 at, double rotation,
                  int width = 0, int height = 0) {
    const AssetEntry& entry = findAsset(asset);
    LevelObject o;
    o.name = std::move(name);
    o.asset = asset;
    // A size of 0 means the asset's natural size and so a scale of 1; a width of 300 for an asset
    // 200 wide gives an xScale of 1.5.
    o.width = width > 0 ? width : entry.width;
    o.height = height > 0 ? height : entry.height;
    o.xScale = double(o.width) / entry.width;
    o.yScale = double(o.height) / entry.height;
    o.x = whole(at.x);
    o.y = whole(at.y);
    // An angle of 359.6 rounds to 360, which the remainder turns into 0.
    o.rotation = whole(wrapDegrees(rotation)) % 360;
    return o;
}

Vec2 spot(Spot s) {
    return {double(s.x), double(s.y)};
}

}  // namespace

Level composeLevel(const TrackPlan& plan, const TrackEntry& track) {
    Level level;
    // Only the address is kept, so the catalogue entry must outlive the level.
    level.track = &track;
    // Road pieces and obstacles share this counter, so names never repeat between the two layers:
    // after 12 road pieces the first obstacle is number 13.
    int next = 1;
    auto pieceName = [&] { return std::string(keys::kPiecePrefix) + std::to_string(next++); };

    for (auto& item : plan.road)
        level.layers[kRoad].push_back(image(pieceName(), item.asset, item.pose.centre,
                                            item.pose.rotation, item.width, item.height));
    for (auto& item : plan.obstacles)
        level.layers[kObjects].push_back(image(pieceName(), item.asset, item.pose.centre,
                                               item.pose.rotation, item.width, item.height));

    auto bar = [&](std::string_view name, const std::string& asset, MarkerBar b, int w = 0,
                   int h = 0) {
        return image(std::string(name), asset, {double(b.x), double(b.y)}, b.rotation, w, h);
    };
    level.layers[kObjects].push_back(
        bar(keys::kFinishLine, std::string(kFinishAsset), track.finish));
    level.layers[kObjects].push_back(bar(keys::kBlockade, std::string(kBlockadeAsset),
                                         track.blockade, track.blockadeWidth,
                                         track.blockadeHeight));
    level.layers[kObjects].push_back(
        bar(keys::kUnlockBar, std::string(kUnlockAsset), track.unlock));

    Vec2 start = spot(track.start);
    level.layers[kEnemy].push_back(image(std::string(keys::kOpponent), std::string(kOpponentAsset),
                                         start + spot(track.opponentOffset), 0));
    // Waypoint names count from 1 in the order of the plan's list.
    for (size_t i = 0; i < plan.waypoints.size(); ++i)
        level.layers[kPath].push_back(
            image(std::string(keys::kWaypointPrefix) + std::to_string(i + 1),
                  std::string(kWaypointAsset), plan.waypoints[i], 0));

    LevelObject marker;
    marker.name = keys::kStartMarker;
    marker.rectangle = true;
    marker.width = track.startWidth;
    marker.height = track.startHeight;
    marker.x = track.start.x;
    marker.y = track.start.y;
    level.layers[kPlayer].push_back(marker);
    return level;
}

}  // namespace skidline::trackgen
