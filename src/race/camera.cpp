/*
 * Keeps the car centred by shifting the gathered level objects and the background by the car's
 * offset from the screen centre.
 */
#include "race/camera.h"

namespace skidline::race {

namespace {
constexpr int kFirstMovedLayer = 1, kLastMovedLayer = 5;  // "relative" to "path"
}

std::vector<engine::DisplayObject*> cameraMovedObjects(tracks::Level& level) {
    std::vector<engine::DisplayObject*> moved;
    for (int index = kFirstMovedLayer; index <= kLastMovedLayer; ++index)
        if (tracks::Layer* layer = level.layer(index))
            for (auto& object : layer->objects) moved.push_back(object->shown.get());
    return moved;
}

void centreCamera(const app::ScreenMetrics& screen, engine::DisplayObject& playerCar,
                  engine::DisplayObject& backgroundGroup,
                  const std::vector<engine::DisplayObject*>& moved) {
    // With the car at x 500 and the centre at 480, dx is 20 and everything else moves 20 to the
    // left.
    const float dx = playerCar.x - screen.centerX;
    const float dy = playerCar.y - screen.centerY;
    if (dx == 0 && dy == 0) return;
    // Assigned rather than reduced by dx, so rounding cannot leave the car slightly off centre.
    playerCar.x = screen.centerX;
    playerCar.y = screen.centerY;
    backgroundGroup.x -= dx;
    backgroundGroup.y -= dy;
    for (engine::DisplayObject* object : moved) {
        object->x -= dx;
        object->y -= dy;
    }
}

}  // namespace skidline::race
