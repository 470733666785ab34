/*
 * Puts up the two alerts about the profile file, each with a single OK button and no callback.
 */
#include "app/profile_notices.h"

#include "app/game.h"
#include "app/profile_store.h"
#include "engine/ui/dialogs.h"

#include <string>

namespace skidline::app {

void tellOfUnreadableProfile(Game& game) {
    // This test comes first because keptAs is also set when a readable file was copied before a
    // repair. The answer dates from the store's last open, so the profile has to be opened before
    // this call.
    if (!game.profile().wasUnreadable()) return;
    const auto& kept = game.profile().keptAs();
    std::string message =
        kept ? "Your saved progress could not be read; a copy was kept as " +
                   kept->filename().string()
             : std::string(
                   "Your saved progress could not be read; the file was left as it was "
                   "and will not be saved over");
    game.dialogs.showAlert("SAVED PROGRESS", std::move(message), {"OK"}, nullptr);
}

void tellOfFailedSave(Game& game) {
    // Not tied to a screen (the default): saves happen as screens change.
    game.dialogs.showAlert("NOT SAVED",
                           "Your progress could not be saved. The game will try again at the "
                           "next save.",
                           {"OK"}, nullptr);
}

}  // namespace skidline::app
