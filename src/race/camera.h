#pragma once
// The race's camera. The world is never seen through a view transform: every object lives in
// screen coordinates, and each frame the whole world is moved so that the player's car is back
// at the screen centre. The background moves as one group; the objects of level layers 1 to 5
// move one by one (their bodies follow). Layer 6, the hidden start marker, never moves, and
// neither do the controls and the texts.

#include "app/screen_metrics.h"
#include "engine/display/display_object.h"
#include "tracks/level.h"

#include <vector>

namespace skidline::race {

// The objects of the layers the camera moves, gathered once for a race: the layers keep their
// objects until the level is closed.
std::vector<engine::DisplayObject*> cameraMovedObjects(tracks::Level& level);

// `centreCamera`: moves the car to (centerX, centerY) and the background and the level's
// `moved` objects with it.
void centreCamera(const app::ScreenMetrics& screen, engine::DisplayObject& playerCar,
                  engine::DisplayObject& backgroundGroup,
                  const std::vector<engine::DisplayObject*>& moved);

}  // namespace skidline::race
