#include "app/back_key.h"

#include "app/fader.h"
#include "engine/ui/dialogs.h"
#include "kit/ad.h"

namespace skidline::app {

namespace {

void backToMainMenu(Game& game) {
    fadeOut(game);
    game.engine.animator().after(kFadeMs, [&game] { game.engine.scenes().gotoScene("menu2"); });
}

void onBackReleased(Game& game) {
    const std::string screen = game.engine.scenes().currentName();
    if (screen == "menu2")
        showExitAlert(game);
    else if (screen == "play")
        pauseByBackKey(game);
    else if (screen == "garage" || screen == "tracks")
        backToMainMenu(game);
}

}  // namespace

void installBackKey(Game& game) {
    game.appHandlers += game.engine.input().onKey([&game](const engine::KeyEvent& key) {
        const bool up = key.phase == engine::KeyPhase::Up;
        game.log.say("key {} {}", up ? "up" : "down", key.name);
        if (key.name != "back" || !up || !game.overlaysIdle()) return false;
        // A shown interstitial closes itself on Back; the screen behind it stays.
        if (game.ad && game.ad->showing()) return false;
        onBackReleased(game);
        return true;
    });
}

void showExitAlert(Game& game) {
    game.dialogs.showAlert("EXIT?", "Do you want to exit the game?", {"CANCEL", "EXIT"},
                           [&game](engine::ui::AlertAnswer answer) {
                               if (answer == 1) closeApp(game);
                           });
}

void pauseByBackKey(Game& game) {
    game.gameState = "paused";
    showPauseAlert(game, [&game] {
        fadeOut(game);
        game.engine.scenes().gotoScene("tracks");
    });
}

void showPauseAlert(Game& game, std::function<void()> quit) {
    game.dialogs.showAlert("GAME PAUSED", "Game is paused. Resume or quit?", {"RESUME", "QUIT"},
                           [&game, quit = std::move(quit)](engine::ui::AlertAnswer answer) {
                               if (game.engine.scenes().currentName() != "play") return;
                               if (answer == 0)
                                   game.gameState = "playing";
                               else if (answer == 1)
                                   quit();
                           },
                           // Never dismissed by a stray tap, which would strand a frozen race;
                           // Back goes on racing.
                           {.modal = true, .backButton = 0});
}

void closeApp(Game& game) {
    game.goingAway();
    game.engine.requestQuit();
}

}  // namespace skidline::app
