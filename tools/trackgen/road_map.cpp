/*
 * Answers whether a point or a four-cornered outline is on asphalt, by asking each laid piece in
 * turn.
 */
#include "trackgen/road_map.h"

#include <algorithm>
#include <cmath>

namespace skidline::trackgen {

// laid_ keeps the pointers found for pieces_, so pieces_ must not change afterwards.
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

bool RoadMap::touches(const std::array<Vec2, 4>& o) const {
    for (size_t i = 0; i < o.size(); ++i) {
        Vec2 a = o[i], b = o[(i + 1) % o.size()];
        // An edge of 110 gets 4 samples, 27.5 apart. Its end is left to the next edge, so corners
        // must be in order.
        int steps = std::max(1, int(length(b - a) / 25));
        for (int k = 0; k < steps; ++k)
            if (onRoad(a + (b - a) * (double(k) / steps))) return true;
    }
    return onRoad((o[0] + o[2]) * 0.5);
}

}  // namespace skidline::trackgen
