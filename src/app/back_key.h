#pragma once
// The global key handler: it writes every key event to the log and, on the release of the
// Back key (Escape on a desktop) while the leaderboard is idle, hands the key to the current
// screen's own onBack() and reports it handled:
//   menu2         the "EXIT?" alert
//   play          pauses the race whatever its state, with the "GAME PAUSED" alert
//   garage/tracks fades to black over 400 ms and shows menu2 400 ms after the key
//   menu          nothing here: the title screen's own handler closes the app
// Presses of Back and all other keys are passed on, and so is a release while an interstitial
// ad shows (the ad closes itself on it).

#include "app/game.h"

namespace skidline::app {

// Installs the handler for the life of the app (into game.appHandlers).
void installBackKey(Game& game);

// The "EXIT?" alert: "CANCEL" closes it, "EXIT" closes the app.
void showExitAlert(Game& game);

// Back from a menu screen: fades to black and changes to the main menu once the fade is over.
void backToMainMenu(Game& game);

// Asks the app to close, the way closing the window does: the going-away listeners run, the
// profile is saved, and the frame loop stops.
void closeApp(Game& game);

}  // namespace skidline::app
