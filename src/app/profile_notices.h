#pragma once
// What the player is told about the profile file: that saved progress could not be read at
// start-up, and that a save failed. Everything else about the file is a console line.

namespace skidline::app {

class Game;

// At start-up, over the title: an alert when the stored profile could not be read and the
// player starts afresh. Does nothing otherwise.
void tellOfUnreadableProfile(Game& game);

// After a save that failed: an alert the first time, and again only once a later save has
// gone through. The profile stays in memory and the next save point tries again.
void tellOfFailedSave(Game& game);

}  // namespace skidline::app
