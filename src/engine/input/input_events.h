#pragma once

#include <string>

namespace skidline::engine {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Coordinates are content units.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    int id = 1;  // the mouse is touch 1
    float x = 0, y = 0;
    float xStart = 0, yStart = 0;     // where this touch began
    DisplayObject* target = nullptr;  // the object being offered the event, if any
};

struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

// Key names: "back" (Escape, the Android back key), letters by their lower-case letter ("s"),
// digits, "up", "down", "left", "right", "enter", "space", "backspace", "tab", "f11", "f12", and
// "gamepad:<button>" for controller buttons. Auto-repeat is not reported.
struct KeyEvent {
    std::string name;
    KeyPhase phase = KeyPhase::Down;
};

}  // namespace skidline::engine
