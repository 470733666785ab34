#pragma once
// The engine's key names for SDL keys and controller buttons (see input/input_events.h).

#include <SDL.h>

#include <string>

namespace skidline::engine::sdl {

// "" for keys the engine does not report.
std::string keyName(SDL_Keycode key);
// "gamepad:a", "gamepad:dpup", ...; "" for buttons the engine does not report.
std::string gamepadButtonName(Uint8 button);

}  // namespace skidline::engine::sdl
