#include "race/camera.h"

namespace skidline::race {

namespace {
constexpr int kFirstMovedLayer = 1, kLastMovedLayer = 5;  // "relative" to "path"
}

void centreCamera(const app::ScreenMetrics& screen, engine::DisplayObject& playerCar,
                  engine::DisplayObject& backgroundGroup, tracks::Level& level) {
    const float dx = playerCar.x - screen.centerX;
    const float dy = playerCar.y - screen.centerY;
    if (dx == 0 && dy == 0) return;
    playerCar.x = screen.centerX;
    playerCar.y = screen.centerY;
    backgroundGroup.x -= dx;
    backgroundGroup.y -= dy;
    for (int index = kFirstMovedLayer; index <= kLastMovedLayer; ++index) {
        tracks::Layer* layer = level.layer(index);
        if (!layer) continue;
        for (auto& object : layer->objects) {
            object->shown->x -= dx;
            object->shown->y -= dy;
        }
    }
}

}  // namespace skidline::race
