/*
 * Maps SDL key and button codes to fixed engine names through plain lookups without state. An
 * empty string means the input has no name here, and InputTranslator and GamepadKeys drop such
 * events.
 */
#include "engine/platform/sdl/key_names.h"

namespace skidline::engine::sdl {

std::string keyName(SDL_Keycode key) {
    // SDL's codes for letters and digits are their ASCII characters, lowercase for letters, so the
    // cast gives the name itself. Shift does not alter the code: the A key is "a" either way.
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>(key));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>(key));
    switch (key) {
        // Escape and the Android back button share one name, so listeners handle both alike.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "back";
        case SDLK_UP:
            return "up";
        case SDLK_DOWN:
            return "down";
        case SDLK_LEFT:
            return "left";
        case SDLK_RIGHT:
            return "right";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_TAB:
            return "tab";
        case SDLK_F11:
            return "f11";
        case SDLK_F12:
            return "f12";
        default:
            return "";
    }
}

std::string gamepadButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return "gamepad:a";
        case SDL_CONTROLLER_BUTTON_B:
            return "gamepad:b";
        case SDL_CONTROLLER_BUTTON_X:
            return "gamepad:x";
        case SDL_CONTROLLER_BUTTON_Y:
            return "gamepad:y";
        case SDL_CONTROLLER_BUTTON_START:
            return "gamepad:start";
        // The prefix keeps this apart from the keyboard's "back", so a listener wanting both must
        // check both names.
        case SDL_CONTROLLER_BUTTON_BACK:
            return "gamepad:back";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "gamepad:dpup";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "gamepad:dpdown";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "gamepad:dpleft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "gamepad:dpright";
        default:
            return "";
    }
}

}  // namespace skidline::engine::sdl
