/*
 * Helpers that build a screen's parts in its view and connect its buttons to actions and scene
 * changes.
 */
#include "screens/screen_parts.h"

#include "app/fader.h"

namespace skidline::screens {

std::shared_ptr<engine::Rect> addBackdrop(app::Game& game, engine::Group& view) {
    const app::ScreenMetrics& m = game.particles;
    auto backdrop = engine::Rect::make(m.screenWidth, m.screenHeight);
    backdrop->name = "backdrop";
    backdrop->fill = {0, 0, 0, 1};
    backdrop->x = m.centerX;
    backdrop->y = m.centerY;
    view.insert(backdrop);
    // Sent to the back explicitly, so it lies behind parts already in the view whenever it is
    // added.
    backdrop->toBack();
    return backdrop;
}

std::shared_ptr<engine::Image> addPicture(app::Game& game, engine::Group& view,
                                          const std::string& name, float x, float y) {
    auto picture = engine::Image::make(game.engine.resources().image("Images/" + name + ".png"));
    picture->name = name;
    picture->x = x;
    picture->y = y;
    view.insert(picture);
    return picture;
}

void setShown(engine::DisplayObject& object, bool shown) {
    object.alpha = shown ? 1 : 0;
}

void fadeToScene(app::Game& game, std::string scene) {
    // The change of scene runs after this function has returned, so the name is moved into the
    // callback. The game is held by reference and must outlive the fade.
    app::fadeOut(game, app::kFadeMs,
                 [&game, scene = std::move(scene)] { game.engine.scenes().gotoScene(scene); });
}

engine::Subscription onButtonTap(const engine::ObjectPtr& button, std::function<void()> action) {
    return button->onTap([action = std::move(action)](const engine::TapEvent&) {
        action();
        return true;
    });
}

}  // namespace skidline::screens
