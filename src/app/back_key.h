#pragma once
// The global key handler: it writes every key event to the log and acts on the release of
// the Back key (Escape on a desktop) while the leaderboard is idle, by the current screen:
//   menu2         the "EXIT?" alert
//   play          pauses the race whatever its state, with the "GAME PAUSED" alert
//   garage/tracks fades to black over 400 ms and shows menu2 400 ms after the key
//   menu          nothing here: the title screen's own handler closes the app
// It then reports the key as handled. Presses of Back and all other keys are passed on, and
// so is a release while an interstitial ad shows (the ad closes itself on it).

#include "app/game.h"

#include <functional>

namespace skidline::app {

// Installs the handler for the life of the app (into game.appHandlers).
void installBackKey(Game& game);

// The "EXIT?" alert: "CANCEL" closes it, "EXIT" closes the app.
void showExitAlert(Game& game);

// The Back key's pause of the race: `gameState` becomes "paused" and the "GAME PAUSED" alert
// opens. "RESUME" sets "playing"; "QUIT" starts the fade to black and changes to `tracks` at
// once. The race calls it too when the app goes away mid-race.
void pauseByBackKey(Game& game);

// The race's pause alert, "GAME PAUSED": "RESUME" sets `gameState` to "playing" and "QUIT"
// calls `quit`; any other dismissal leaves the race paused. The Back key and the race's pause
// button both use it (their QUITs differ). An answer that comes once the race has been left
// does nothing.
void showPauseAlert(Game& game, std::function<void()> quit);

// Asks the app to close, the way closing the window does: the going-away listeners run, the
// profile is saved, and the frame loop stops.
void closeApp(Game& game);

}  // namespace skidline::app
