/*
 * Routes a released Back key to the current scene and gives screens two ways out: closing the app
 * or returning to the main menu. What Back means is left to the scene's onBack(); the handler just
 * decides whether the key gets that far.
 */
#include "app/back_key.h"

#include "app/fader.h"
#include "app/scene_names.h"
#include "engine/ui/dialogs.h"
#include "kit/ad.h"

namespace skidline::app {

void installBackKey(Game& game) {
    game.appHandlers += game.engine.input().onKey([&game](const engine::KeyEvent& key) {
        const bool up = key.phase == engine::KeyPhase::Up;
        game.log.say("key {} {}", up ? "up" : "down", key.name);
        if (key.name != "back" || !up || !game.overlaysIdle()) return false;
        // A shown interstitial closes itself on Back; the screen behind it stays.
        if (game.ad && game.ad->showing()) return false;
        if (engine::Scene* screen = game.engine.scenes().current()) screen->onBack();
        return true;
    });
}

void showExitAlert(Game& game) {
    game.dialogs.showAlert("EXIT?", "Do you want to exit the game?", {"CANCEL", "EXIT"},
                           [&game](engine::ui::AlertAnswer answer) {
                               if (answer == 1) closeApp(game);
                           },
                           {.life = engine::ui::AlertLife::Scene});
}

void backToMainMenu(Game& game) {
    fadeOut(game);
    // The change runs on a timer of its own, not on the fade's completion, so it comes after 400
    // ms even when there is no fader to animate.
    game.engine.animator().after(kFadeMs,
                                 [&game] { game.engine.scenes().gotoScene(scenes::kMainMenu); });
}

void closeApp(Game& game) {
    game.goingAway();
    game.engine.requestQuit();
}

}  // namespace skidline::app
