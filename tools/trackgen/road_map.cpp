#include "trackgen/road_map.h"

#include <algorithm>
#include <cmath>

namespace skidline::trackgen {

RoadMap::RoadMap(const std::vector<PlacedItem>& road) : pieces_(roadpieces::makePieces()) {
    for (auto& item : road) {
        const roadpieces::Piece* piece = roadpieces::findPiece(pieces_, item.asset);
        double scale = std::max(item.pose.xScale, item.pose.yScale);
        double reach = std::hypot(piece->width, piece->height) / 2 * scale;
        laid_.push_back({piece, item.pose, reach});
    }
}

bool RoadMap::onRoad(Vec2 p) const {
    for (auto& l : laid_) {
        if (length(p - l.pose.centre) > l.reach) continue;
        Vec2 local = l.pose.toLocal(p);
        if (roadpieces::onAsphalt(*l.piece, {local.x, local.y})) return true;
    }
    return false;
}

}  // namespace skidline::trackgen
