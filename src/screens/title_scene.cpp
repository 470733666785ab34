#include "screens/title_scene.h"

#include "app/back_key.h"
#include "app/fader.h"
#include "screens/screen_parts.h"

namespace skidline::screens {

void TitleScene::create() {
    app::makeFader(game_);
    backdrop_ = addBackdrop(game_, *view());
    const app::ScreenMetrics& m = game_.particles;
    auto icon = addPicture(game_, *view(), "icon", m.centerX, 0);
    icon->y = m.screenTop + icon->height() / 2;
    icon_ = icon;
}

void TitleScene::show(engine::Phase phase) {
    if (phase != engine::Phase::Will) return;
    engine::Engine& engine = game_.engine;
    // The global handler leaves the title's Back key alone; here it closes the app.
    whileShown_ += engine.input().onKey([this](const engine::KeyEvent& key) {
        if (key.phase != engine::KeyPhase::Up) return false;
        if (key.name == "back") {
            app::closeApp(game_);
            return true;
        }
        // Enter, Space or the pad's A stand for the tap that starts the game.
        if (key.name == "enter" || key.name == "space" || key.name == "gamepad:a") {
            fadeToScene(game_, "menu2");
            return true;
        }
        return false;
    });
    // No click and no press here: any tap simply starts the change.
    whileShown_ += engine.input().onTap([&game = game_](const engine::TapEvent&) {
        fadeToScene(game, "menu2");
        return true;
    });
    const app::ScreenMetrics& m = game_.particles;
    game_.text->displayText("tap to play!", prompt_, m.centerX, m.screenBottom - 100, 1, nullptr,
                            text::Align::Center);
    // After the prompt, so the fader lies above it until the fade-in is done.
    app::fadeIn(game_);
}

void TitleScene::hide(engine::Phase phase) {
    if (phase != engine::Phase::Did) return;
    whileShown_.clear();
    game_.text->removeText(prompt_);
    // The title is among the hidden screens: it is never shown again.
    game_.engine.scenes().removeHidden();
}

void TitleScene::destroy() {
    if (icon_) icon_->removeSelf();
    if (backdrop_) backdrop_->removeSelf();
}

}  // namespace skidline::screens
