#pragma once
// The pieces every menu screen is built of: a black backdrop over the whole visible screen,
// pictures from "Images/" centred where the screen says, and a tap handler for a button.

#include "app/game.h"

#include <functional>
#include <memory>
#include <string>

namespace skidline::screens {

// A black rectangle as large as the visible screen, centred on the content, at the back of
// `view`.
std::shared_ptr<engine::Rect> addBackdrop(app::Game& game, engine::Group& view);

// "Images/<name>.png" centred at (x, y) on top of `view`. A missing file leaves an empty
// image (the resources say so on the console).
std::shared_ptr<engine::Image> addPicture(app::Game& game, engine::Group& view,
                                          const std::string& name, float x, float y);

// Hides a button so it cannot be tapped (alpha exactly 0), or shows it again.
void setShown(engine::DisplayObject& object, bool shown);

// Fades `fader` to black over 400 ms, then changes to `scene`. A screen shown meanwhile stops
// the fade, and the change is then dropped.
void fadeToScene(app::Game& game, std::string scene);

// A tap on `button` runs `action`; the tap goes no further.
engine::Subscription onButtonTap(const engine::ObjectPtr& button, std::function<void()> action);

}  // namespace skidline::screens
