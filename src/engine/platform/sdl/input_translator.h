#pragma once
// SDL input events as the engine's touches, keys and text. The mouse is touch 1 while its
// left button is held; real touches get ids from 2 up, the lowest free one first, so each
// finger keeps one small id for as long as it is down. Keys are reported by their engine names
// without auto-repeat; game controllers are opened when they appear and their buttons and axes
// reported as "gamepad:*" keys.

#include "engine/input/input_events.h"
#include "engine/platform/sdl/gamepad_keys.h"

#include <SDL.h>

#include <map>

namespace skidline::engine {
class Engine;
}

namespace skidline::engine::sdl {

// How window coordinates (mouse events, in points) map to drawable pixels. On high-DPI
// screens a point is more than one pixel.
struct WindowPixels {
    int windowWidth = 1, windowHeight = 1;
    int pixelWidth = 1, pixelHeight = 1;
};

class InputTranslator {
  public:
    InputTranslator() = default;
    ~InputTranslator();
    InputTranslator(const InputTranslator&) = delete;
    InputTranslator& operator=(const InputTranslator&) = delete;

    // Returns false for events that are not input.
    bool handle(const SDL_Event& event, Engine& engine, const WindowPixels& window, double now);

  private:
    void touch(Engine& engine, TouchPhase phase, int id, float px, float py, double now);
    void key(Engine& engine, const std::string& name, bool down);
    void keys(Engine& engine, const std::vector<KeyChange>& changes);
    void addController(int deviceIndex);
    void removeController(Engine& engine, SDL_JoystickID id);
    int fingerId(SDL_FingerID finger);

    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    struct Controller {
        SDL_GameController* handle = nullptr;
        GamepadKeys keys;
    };
    std::map<SDL_JoystickID, Controller> controllers_;
};

}  // namespace skidline::engine::sdl
