#pragma once
// A key pressed and released between two frames, as a keyboard delivers it. The one meaning
// of its answer in every fixture: true when a listener handled the press or the release.

#include "engine/input/input_router.h"

#include <string>

namespace skidline::testing {

inline bool pressKey(engine::InputRouter& input, const std::string& name) {
    const bool press = input.key({name, engine::KeyPhase::Down});
    const bool release = input.key({name, engine::KeyPhase::Up});
    return press || release;
}

}  // namespace skidline::testing
