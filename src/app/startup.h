#pragma once
// Start-up: runs once at launch, after every module has registered its scenes. It measures
// the screen, loads the sounds, opens (or makes) the profile and saves it, sets the volumes,
// opens the title screen `menu`, installs the key handlers for the life of the app and starts
// the music. From then on everything happens in the scenes and the handlers.

#include "app/game.h"

namespace skidline::app {

inline constexpr int kClickChannel = 1;
inline constexpr int kEngineChannel = 5;
inline constexpr int kMusicChannel = 10;

void startUp(Game& game);

}  // namespace skidline::app
