#pragma once
// The asphalt of a laid track: the union of its road pieces' drawn road.

#include <array>
#include <vector>

#include "common/road_pieces.h"
#include "trackgen/track_plan.h"

namespace skidline::trackgen {

class RoadMap {
  public:
    explicit RoadMap(const std::vector<PlacedItem>& road);

    bool onRoad(Vec2 p) const;
    // Whether any point along a closed outline, or its middle, is on the asphalt.
    bool touches(const std::array<Vec2, 4>& outline) const;

  private:
    struct Laid {
        const roadpieces::Piece* piece;
        Pose pose;
        double reach;  // no asphalt farther than this from the piece's centre
    };
    std::vector<roadpieces::Piece> pieces_;
    std::vector<Laid> laid_;
};

}  // namespace skidline::trackgen
