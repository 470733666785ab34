/*
 * Shows the menu with two picture buttons, which fade to the track list or the garage, and a line
 * of text that opens the credits. The pictures and the credits' touch area are built in create and
 * kept until destroy. Taps, key focus and the credits text are set up in the later show phase and
 * taken down in hide, so each visit starts them afresh.
 */
#include "screens/main_menu_scene.h"

#include "app/fader.h"
#include "app/startup.h"
#include "engine/ui/dialogs.h"
#include "screens/press_animation.h"
#include "screens/screen_parts.h"

namespace skidline::screens {

namespace {

constexpr float kButtonOffset = 250;
constexpr float kCreditsWidth = 300, kCreditsHeight = 80;
constexpr float kCreditsAbove = 100;  // the credits' line above the screen's bottom
constexpr float kCreditsScale = 0.6f;
// Invisible, yet it takes taps: only an alpha of exactly 0 makes a thing untouchable.
constexpr float kTouchableAlpha = 0.01f;

}  // namespace

void MainMenuScene::create() {
    const app::ScreenMetrics& m = game_.particles;
    engine::Group& view = *this->view();
    backdrop_ = addBackdrop(game_, view);
    picture_ = addPicture(game_, view, "bg", m.centerX, m.centerY);
    raceButton_ = addPicture(game_, view, "race", m.centerX + kButtonOffset, m.centerY);
    garageButton_ = addPicture(game_, view, "garage", m.centerX - kButtonOffset, m.centerY);

    // The text itself takes no taps; this nearly transparent rectangle, centred on the same point,
    // does so for it.
    auto area = engine::Rect::make(kCreditsWidth, kCreditsHeight);
    area->name = "credits area";
    area->alpha = kTouchableAlpha;
    area->x = m.centerX;
    area->y = m.screenBottom - kCreditsAbove;
    view.insert(area);
    creditsArea_ = area;
}

void MainMenuScene::show(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        app::fadeIn(game_);
        return;
    }
    whileShown_ += onButtonTap(raceButton_, [this] { pressForScene(raceButton_, "tracks"); });
    whileShown_ += onButtonTap(garageButton_, [this] { pressForScene(garageButton_, "garage"); });
    whileShown_ += onButtonTap(creditsArea_, [this] { showCredits(); });
    // The credits area is among the buttons, so keys can reach it too; the race button has the
    // focus first.
    keyFocus_ = std::make_unique<KeyFocus>(
        game_, *view(), std::vector<engine::ObjectPtr>{raceButton_, garageButton_, creditsArea_},
        raceButton_);
    const app::ScreenMetrics& m = game_.particles;
    game_.text->displayText("credits", creditsLabel_, m.centerX, m.screenBottom - kCreditsAbove,
                            kCreditsScale, view(), text::Align::Center);
}

void MainMenuScene::pressForScene(const engine::ObjectPtr& button, const char* scene) {
    game_.playSound(game_.sndClick, app::kClickChannel, 0);
    // The fade starts at the tap and the press animation plays alongside it, with no action
    // waiting for the press to end.
    fadeToScene(game_, scene);
    pressAnimation(game_.engine.animator(), button);
}

void MainMenuScene::showCredits() {
    game_.playSound(game_.sndClick, app::kClickChannel, 0);
    game_.dialogs.showAlert("CREDITS", game_.edit.creditsDescription, {"OK"},
                            [](engine::ui::AlertAnswer) {});
}

void MainMenuScene::hide(engine::Phase phase) {
    if (phase == engine::Phase::Will) {
        whileShown_.clear();
        keyFocus_.reset();
        // The credits area is left out because its tap starts no press animation.
        for (const auto& button : {raceButton_, garageButton_})
            cancelPress(game_.engine.animator(), *button);
    }
    // Stands outside the phase check, so it runs in both phases.
    game_.text->removeText(creditsLabel_);
}

void MainMenuScene::destroy() {
    // The check lets this run even if some of the objects were never built.
    for (const auto& object : {backdrop_, picture_, raceButton_, garageButton_, creditsArea_})
        if (object) object->removeSelf();
}

}  // namespace skidline::screens
