#pragma once
// What a race needs of a loaded level before it can start: a start marker, the finish and
// unlock lines the cars can pass, an opponent, at least three waypoints spread over the
// track that the opponent can reach, no unnamed objects and no gravity pulling things off a
// track seen from above. A level without them would start a race that never ends.

#include "tracks/level.h"

#include <string>

namespace skidline::tracks {

// "" when a race can be run on the level; otherwise the first thing missing, as a short
// sentence naming the level, the object and the fault.
std::string whatARaceLacks(const Level& level);

}  // namespace skidline::tracks
