/*
 * Sorts SDL events by type and feeds them to the engine. Mouse and finger positions become
 * drawable pixels and go through touch(), which maps them to stage content; keyboard keys and
 * controller changes meet in key(). The mouse flag, the finger ids and the controllers' held keys
 * persist between events and decide whether a move or release is passed on. Controllers stay open
 * until they are removed or the translator is destroyed.
 */
#include "engine/platform/sdl/input_translator.h"

#include "engine/engine.h"
#include "engine/platform/sdl/key_names.h"

#include <algorithm>

namespace skidline::engine::sdl {

InputTranslator::~InputTranslator() {
    for (auto& [id, controller] : controllers_)
        if (controller.handle) SDL_GameControllerClose(controller.handle);
}

bool InputTranslator::handle(const SDL_Event& event, Engine& engine, const WindowPixels& window,
                             double now) {
    float toPixelX = static_cast<float>(window.pixelWidth) / window.windowWidth;
    float toPixelY = static_cast<float>(window.pixelHeight) / window.windowHeight;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto& b = event.button;
            // SDL can also report a finger as a mouse; those copies are dropped because the finger
            // events already deliver the same contact.
            if (b.which == SDL_TOUCH_MOUSEID || b.button != SDL_BUTTON_LEFT) return true;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A press while already down, or a release with no press seen, is dropped, so Began
            // and Ended for touch 1 alternate.
            if (down == mouseDown_) return true;
            mouseDown_ = down;
            touch(engine, down ? TouchPhase::Began : TouchPhase::Ended, 1, b.x * toPixelX,
                  b.y * toPixelY, now);
            return true;
        }
        case SDL_MOUSEMOTION: {
            const auto& m = event.motion;
            if (m.which != SDL_TOUCH_MOUSEID && mouseDown_)
                touch(engine, TouchPhase::Moved, 1, m.x * toPixelX, m.y * toPixelY, now);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const auto& f = event.tfinger;
            // The reverse case: touches SDL makes up from the mouse, which is already handled as
            // touch 1.
            if (f.touchId == SDL_MOUSE_TOUCHID) return true;
            // Finger positions are fractions of the window from 0 to 1, so they scale by the pixel
            // size directly, without the point-to-pixel factors: 0.5 of 1600 pixels is 800.
            float px = f.x * window.pixelWidth, py = f.y * window.pixelHeight;
            if (event.type == SDL_FINGERDOWN) {
                touch(engine, TouchPhase::Began, fingerId(f.fingerId), px, py, now);
            } else if (auto known = fingers_.find(f.fingerId); known != fingers_.end()) {
                // The id is copied out first, because erasing the entry invalidates the iterator
                // and Ended still needs the id.
                int id = known->second;
                if (event.type == SDL_FINGERUP) fingers_.erase(known);
                touch(engine, event.type == SDL_FINGERUP ? TouchPhase::Ended : TouchPhase::Moved,
                      id, px, py, now);
            }
            return true;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) return true;
            std::string name = keyName(event.key.keysym.sym);
            if (!name.empty()) key(engine, name, event.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_TEXTINPUT:
            engine.deliverTextInput(event.text.text);
            return true;
        case SDL_CONTROLLERDEVICEADDED:
            addController(event.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            removeController(engine, event.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Indexing creates an entry with a null handle if this controller was never opened
            // here, which is why closing code checks the handle.
            keys(engine, controllers_[event.cbutton.which].keys.button(
                             event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN));
            return true;
        case SDL_CONTROLLERAXISMOTION:
            keys(engine,
                 controllers_[event.caxis.which].keys.axis(event.caxis.axis, event.caxis.value));
            return true;
        default:
            return false;
    }
}

void InputTranslator::touch(Engine& engine, TouchPhase phase, int id, float px, float py,
                            double now) {
    float cx, cy;
    engine.stage().metrics().pixelToContent(px, py, cx, cy);
    engine.input().touch(phase, id, cx, cy, now);
}

void InputTranslator::key(Engine& engine, const std::string& name, bool down) {
    engine.input().key(KeyEvent{name, down ? KeyPhase::Down : KeyPhase::Up});
}

void InputTranslator::keys(Engine& engine, const std::vector<KeyChange>& changes) {
    for (const auto& change : changes) key(engine, change.name, change.down);
}

void InputTranslator::addController(int deviceIndex) {
    SDL_GameController* handle = SDL_GameControllerOpen(deviceIndex);
    if (!handle) return;
    // Added events carry a device index, while removal, button and axis events carry the instance
    // id, so the map is keyed by the latter.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle));
    auto& controller = controllers_[id];
    // Opening a controller that is already open adds a reference in SDL, so the earlier one is
    // given back. The entry's held keys survive.
    if (controller.handle) SDL_GameControllerClose(controller.handle);
    controller.handle = handle;
}

void InputTranslator::removeController(Engine& engine, SDL_JoystickID id) {
    auto found = controllers_.find(id);
    if (found == controllers_.end()) return;
    // Whatever it held comes up, or the car would keep its throttle down.
    keys(engine, found->second.keys.releaseAll());
    if (found->second.handle) SDL_GameControllerClose(found->second.handle);
    controllers_.erase(found);
}

int InputTranslator::fingerId(SDL_FingerID finger) {
    if (auto known = fingers_.find(finger); known != fingers_.end()) return known->second;
    // Id 1 belongs to the mouse. With 2 and 4 taken the search stops at 3, and the new entry
    // reserves it until the finger lifts.
    int id = 2;
    auto taken = [&](int candidate) {
        return std::any_of(fingers_.begin(), fingers_.end(),
                           [&](const auto& entry) { return entry.second == candidate; });
    };
    while (taken(id)) ++id;
    fingers_[finger] = id;
    return id;
}

}  // namespace skidline::engine::sdl
