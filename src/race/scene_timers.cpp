#include "race/scene_timers.h"

#include <algorithm>

namespace skidline::race {

void SceneTimers::after(double ms, std::function<void()> action) {
    // Ids of timers that have fired are dropped here, so the list stays as short as the
    // timers still waiting.
    std::erase_if(pending_, [this](engine::TimerId id) { return !animator_.pending(id); });
    pending_.push_back(animator_.after(ms, std::move(action)));
}

void SceneTimers::cancelAll() {
    for (engine::TimerId id : pending_) animator_.cancelTimer(id);
    pending_.clear();
}

}  // namespace skidline::race
