#pragma once
// A level as it is written: six layers of named objects in level units, every position and
// rotation a whole number.

#include <array>
#include <string>
#include <vector>

#include "trackgen/track_catalogue.h"
#include "trackgen/track_plan.h"

namespace skidline::trackgen {

struct LevelObject {
    std::string name;
    bool rectangle = false;  // the start marker; every other object is an image
    std::string asset;       // empty on the rectangle
    int width = 0, height = 0;
    int x = 0, y = 0;
    int rotation = 0;
    double xScale = 1, yScale = 1;
};

struct Level {
    const TrackEntry* track = nullptr;
    std::array<std::vector<LevelObject>, 6> layers;  // in the order of keys::kLayerOrder
};

// Names the plan's objects and adds the ones the race looks up, at the catalogue's places.
Level composeLevel(const TrackPlan& plan, const TrackEntry& track);

}  // namespace skidline::trackgen
