#pragma once
// `particles`: the visible screen in content units, from the letterbox the platform reports.
// The origin is negative on the axis where the window shows extra room.

#include "engine/display/stage.h"

namespace skidline::app {

struct ScreenMetrics {
    float centerX = 640, centerY = 360;
    float screenLeft = 0, screenWidth = 1280, screenRight = 1280;
    float screenTop = 0, screenHeight = 720, screenBottom = 720;
};

// The eight values for the screen these content metrics describe.
ScreenMetrics measureScreen(const engine::ContentMetrics& content);

}  // namespace skidline::app
